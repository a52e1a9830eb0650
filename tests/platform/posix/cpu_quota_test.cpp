/*
 * Checks how many CPUs CpuQuotaCpus reports from Linux control group files, without touching the
 * machine's own settings. Each case lists the files of a made-up system, which the test writes
 * through WriteFixture under one root before passing that root to CpuQuotaCpus. The cases cover
 * both control group versions, limits set higher up the tree, and absent or malformed text.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cpu_quota.h"
#include "fixtures.h"

namespace {

// A system's files, as paths below a root and their text.
using Files = std::vector<std::pair<std::string, std::string>>;

struct QuotaCase : NamedCase {
    // Each path starts with a slash, so that cutting it off leaves a root without one at its end.
    // A case needs at least one file, even an empty one, or the root stays an empty string.
    Files files;
    // A part of a CPU counts as a whole one: 250000 us in each 100000 us is 2.5 CPUs, expected as
    // 3. 0 stands for no limit found, be it unset or unreadable.
    int cpus;
};

class CpuQuotaTest : public testing::TestWithParam<QuotaCase> {};

TEST_P(CpuQuotaTest, CountsTheCpusThatTheQuotaAllows)
{
    const QuotaCase& c = GetParam();
    std::string root;
    for (const auto& [path, text] : c.files) {
        std::string written = WriteFixture(std::string("quota_") + c.name + path, text);
        // Every file of a case gives the same root:
        // ".../letterchart_42_quota_V2TwoCpus/proc/self/cgroup" less its last 17 characters is
        // ".../letterchart_42_quota_V2TwoCpus".
        root = written.substr(0, written.size() - path.size());
    }
    EXPECT_EQ(CpuQuotaCpus(root.c_str()), c.cpus);
}

const std::string V2Mount = "30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
// The controllers stand in the last field, so only the second line is the CPU controller's mount;
// a group /docker/c1 then has its files in /sys/fs/cgroup/cpu,cpuacct/docker/c1.
const std::string V1Mounts = "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
                             "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n"
                             "40 36 0:36 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n";

// Built at startup from V2Mount and V1Mounts, which must stay above it in this file to be
// initialised first. V2LargestQuota holds the largest 64-bit value: adding to it to round up would
// overflow, and its quotient, about 92 trillion, does not fit an int, so 4096 is expected.
const QuotaCase quotas[] = {
    {{"V2TwoCpus"},
     {{"/proc/self/cgroup", "0::/\n"},
      {"/proc/self/mountinfo", V2Mount},
      {"/sys/fs/cgroup/cpu.max", "200000 100000\n"}},
     2},
    {{"V2NoQuota"},
     {{"/proc/self/cgroup", "0::/\n"}, {"/proc/self/mountinfo", V2Mount}, {"/sys/fs/cgroup/cpu.max", "max 100000\n"}},
     0},
    {{"V2LargestQuota"},
     {{"/proc/self/cgroup", "0::/\n"},
      {"/proc/self/mountinfo", V2Mount},
      {"/sys/fs/cgroup/cpu.max", "9223372036854775807 100000\n"}},
     4096},
    {{"V2BelowOneCpu"},
     {{"/proc/self/cgroup", "0::/\n"}, {"/proc/self/mountinfo", V2Mount}, {"/sys/fs/cgroup/cpu.max", "50000 100000\n"}},
     1},
    // The group's own folder sets no limit; the one above it does, 1.5 CPUs.
    {{"V2LimitAboveTheGroup"},
     {{"/proc/self/cgroup", "0::/kubepods/pod1/app\n"},
      {"/proc/self/mountinfo", V2Mount},
      {"/sys/fs/cgroup/kubepods/pod1/app/cpu.max", "max 100000\n"},
      {"/sys/fs/cgroup/kubepods/pod1/cpu.max", "150000 100000\n"},
      {"/sys/fs/cgroup/kubepods/cpu.max", "max 100000\n"}},
     2},
    {{"V2LeastOfTwoLimits"},
     {{"/proc/self/cgroup", "0::/a/b\n"},
      {"/proc/self/mountinfo", V2Mount},
      {"/sys/fs/cgroup/a/b/cpu.max", "400000 100000\n"},
      {"/sys/fs/cgroup/a/cpu.max", "300000 100000\n"}},
     3},
    {{"V1ThreeCpus"},
     {{"/proc/self/cgroup", "4:memory:/docker/c1\n3:cpu,cpuacct:/docker/c1\n0::/\n"},
      {"/proc/self/mountinfo", V1Mounts},
      {"/sys/fs/cgroup/cpu,cpuacct/docker/c1/cpu.cfs_quota_us", "250000\n"},
      {"/sys/fs/cgroup/cpu,cpuacct/docker/c1/cpu.cfs_period_us", "100000\n"}},
     3},
    {{"V1NoQuota"},
     {{"/proc/self/cgroup", "3:cpu,cpuacct:/\n"},
      {"/proc/self/mountinfo", V1Mounts},
      {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
      {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
     0},
    // A container that sees its own group as the mount's root.
    {{"V1GroupAtTheMountsRoot"},
     {{"/proc/self/cgroup", "3:cpu,cpuacct:/docker/c1\n"},
      {"/proc/self/mountinfo", "37 36 0:33 /docker/c1 /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu,cpuacct\n"},
      {"/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "100000\n"},
      {"/sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"}},
     1},
    // Both versions mounted, the CPU controller in version 1's.
    {{"HybridWithTheQuotaInV1"},
     {{"/proc/self/cgroup", "3:cpu,cpuacct:/job\n0::/job\n"},
      {"/proc/self/mountinfo", V1Mounts + "46 36 0:42 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n"},
      {"/sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_quota_us", "200000\n"},
      {"/sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
     2},
    {{"MalformedQuota"},
     {{"/proc/self/cgroup", "0::/\n"}, {"/proc/self/mountinfo", V2Mount}, {"/sys/fs/cgroup/cpu.max", "lots\n"}},
     0},
    {{"MalformedGroups"},
     {{"/proc/self/cgroup", "no colons here\n"},
      {"/proc/self/mountinfo", V2Mount},
      {"/sys/fs/cgroup/cpu.max", "100000 100000\n"}},
     0},
    // A line longer than any mount's is passed over, not read in parts.
    {{"LongLineBeforeTheMount"},
     {{"/proc/self/cgroup", "0::/\n"},
      {"/proc/self/mountinfo",
       "20 1 0:20 / / rw - overlay overlay rw,lowerdir=" + std::string(3000, 'l') + " - cgroup2 x y\n" + V2Mount},
      {"/sys/fs/cgroup/cpu.max", "300000 100000\n"}},
     3},
    {{"NoControlGroups"}, {{"/proc/self/cgroup", ""}, {"/proc/self/mountinfo", ""}}, 0},
};

// GoogleTest wants each case's name unique within the suite; the name is also part of the case's
// root, so a repeated one would mix two cases' files.
INSTANTIATE_TEST_SUITE_P(Quotas, CpuQuotaTest, testing::ValuesIn(quotas), CaseName<QuotaCase>);

} // namespace
