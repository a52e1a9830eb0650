#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fixtures.h"
#include "liveview/figure.h"

namespace {

struct FigureCase : NamedCase {
    std::int64_t bytesCounted;
    std::int64_t size;
    double seconds;
    const char* figure;
};

class FigureTest : public testing::TestWithParam<FigureCase> {};

TEST_P(FigureTest, SaysHowFarTheCountHasGot)
{
    const FigureCase& c = GetParam();
    EXPECT_EQ(std::string(DescribeProgress(c.bytesCounted, c.size, c.seconds).text), c.figure);
}

constexpr std::int64_t KiB = 1024, MiB = 1024 * KiB, GiB = 1024 * MiB;

const FigureCase figures[] = {
    // The units, at each boundary: bytes below 1 KiB as they are, then the
    // largest unit that leaves at least 1.0 once rounded.
    {{"NothingYet"}, 0, -1, 1, "Counted 0 B at 0 B/s"},
    {{"BytesBelowAKiB"}, 1023, -1, 1, "Counted 1023 B at 1023 B/s"},
    {{"OneKiB"}, KiB, -1, 1, "Counted 1.0 KiB at 1.0 KiB/s"},
    {{"ByteBelowAMiB"}, MiB - 1, -1, 1, "Counted 1.0 MiB at 1.0 MiB/s"},
    {{"JustBelowWhereAKiBRoundsUp"}, 1023 * KiB + 972, -1, 1, "Counted 1023.9 KiB at 1023.9 KiB/s"},
    {{"GiB"}, 3 * GiB + GiB / 2, -1, 7, "Counted 3.5 GiB at 512.0 MiB/s"},
    {{"LargestSize"}, INT64_MAX, -1, 1, "Counted 8.0 EiB at 8.0 EiB/s"},
    // A rate below a byte a second, and a count that has run no time yet.
    {{"SlowRate"}, 1, -1, 4, "Counted 1 B at 0 B/s"},
    {{"NoTimeYet"}, 100, -1, 0, "Counted 100 B at 0 B/s"},
    // A known size: the share and the time left, which a size of 0 (as the
    // system says of /proc files) has not.
    {{"SizeZero"}, 100, 0, 1, "Counted 100 B at 100 B/s"},
    {{"Share"}, 3 * MiB, 10 * MiB, 2, "Counted 3.0 MiB of 10.0 MiB (30 %) at 1.5 MiB/s, 5 s left"},
    {{"Done"}, 10 * MiB, 10 * MiB, 2, "Counted 10.0 MiB of 10.0 MiB (100 %) at 5.0 MiB/s"},
    {{"FileThatGrew"}, 12 * MiB, 10 * MiB, 2, "Counted 12.0 MiB of 10.0 MiB (100 %) at 6.0 MiB/s"},
    {{"ShareRoundsDown"}, 999, 1000, 999, "Counted 999 B of 1000 B (99 %) at 1 B/s, 1 s left"},
    // The time left, rounded up to whole seconds, at each boundary.
    {{"PartOfASecondLeftCountsWhole"}, 100, 150, 100.5, "Counted 100 B of 150 B (66 %) at 1 B/s, 51 s left"},
    {{"FiftyNineSeconds"}, 100, 159, 100, "Counted 100 B of 159 B (62 %) at 1 B/s, 59 s left"},
    {{"SixtySeconds"}, 100, 160, 100, "Counted 100 B of 160 B (62 %) at 1 B/s, 1 min 0 s left"},
    {{"HundredNineteenSeconds"}, 100, 219, 100, "Counted 100 B of 219 B (45 %) at 1 B/s, 1 min 59 s left"},
    {{"HundredTwentySeconds"}, 100, 220, 100, "Counted 100 B of 220 B (45 %) at 1 B/s, 2 min 0 s left"},
    {{"AnHour"}, 100, 3700, 100, "Counted 100 B of 3.6 KiB (2 %) at 1 B/s, 1 h 0 min left"},
    {{"LargestSizeAtAByteASecond"},
     1,
     INT64_MAX,
     1,
     "Counted 1 B of 8.0 EiB (0 %) at 1 B/s, 277777777777 h 46 min left"},
};

INSTANTIATE_TEST_SUITE_P(Figures, FigureTest, testing::ValuesIn(figures), CaseName<FigureCase>);

} // namespace
