#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "fixtures.h"
#include "spinning_disk.h"

namespace {

// A disk's queue, as below a root: 8:0 a disk whose "rotational" is given,
// 8:1 a partition of it, whose folder sits in the disk's, as in /sys.
struct DiskCase : NamedCase {
    const char* rotational;
    unsigned minor;
    bool spinning;
};

class SpinningDiskTest : public testing::TestWithParam<DiskCase> {};

TEST_P(SpinningDiskTest, TellsWhatTheDisksQueueSays)
{
    const DiskCase& c = GetParam();
    std::string name = std::string("disk_") + c.name;
    std::string queue = WriteFixture(name + "/sys/devices/sda/queue/rotational", c.rotational);
    std::string root = queue.substr(0, queue.size() - std::string("/sys/devices/sda/queue/rotational").size());
    WriteFixture(name + "/sys/devices/sda/sda1/partition", "1\n");
    // Each link stands where a fixture was written, to go with it.
    for (const auto& [device, target] : {std::pair{"8:0", "../../devices/sda"}, {"8:1", "../../devices/sda/sda1"}}) {
        std::string link = WriteFixture(name + "/sys/dev/block/" + device, "");
        ASSERT_EQ(unlink(link.c_str()), 0);
        ASSERT_EQ(symlink(target, link.c_str()), 0);
    }
    EXPECT_EQ(SpinningDiskAt(root.c_str(), 8, c.minor), c.spinning);
}

const DiskCase disks[] = {
    {{"Spinning"}, "1\n", 0, true},
    {{"Still"}, "0\n", 0, false},
    {{"PartitionOfASpinningDisk"}, "1\n", 1, true},
    {{"PartitionOfAStillDisk"}, "0\n", 1, false},
    {{"NoSuchDevice"}, "1\n", 7, false},
    {{"Unreadable"}, "", 0, false},
};

INSTANTIATE_TEST_SUITE_P(Disks, SpinningDiskTest, testing::ValuesIn(disks), CaseName<DiskCase>);

} // namespace
