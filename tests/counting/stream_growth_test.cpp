#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures.h"
#include "stream_growth.h"

namespace {

// The bytes each interval of 10 ms brings, in turn, and the streams after
// each: those asked for at the start, as far as there may be so many,
// straight to four from fewer, standing while they bring no less by a
// sixteenth, then doubling while a doubling brings more by a sixteenth,
// back to the streams before where it does not.
struct GrowthCase : NamedCase {
    int most;
    int asked;
    int first;
    std::vector<std::int64_t> bytes;
    std::vector<int> streams;
    bool settled;
};

class StreamGrowthTest : public testing::TestWithParam<GrowthCase> {};

TEST_P(StreamGrowthTest, DoublesWhileADoublingPays)
{
    const GrowthCase& c = GetParam();
    StreamGrowth growth = StartStreamGrowth(c.asked, c.most, 4);
    EXPECT_EQ(growth.streams, c.first);
    for (std::size_t interval = 0; interval < c.bytes.size(); ++interval) {
        NoteStreamInterval(growth, c.bytes[interval], 10000);
        EXPECT_EQ(growth.streams, c.streams[interval]) << "after interval " << interval;
    }
    EXPECT_EQ(growth.settled, c.settled);
}

const GrowthCase growths[] = {
    {{"OneThread"}, 1, 4, 1, {100, 1000}, {1, 1}, true},
    {{"FewerThanTheFirst"}, 3, 4, 3, {100, 1000}, {3, 3}, true},
    {{"AsManyAsTheFirst"}, 4, 4, 4, {100}, {4}, true},
    {{"EachDoublingPays"}, 16, 4, 4, {100, 200, 400}, {8, 16, 16}, true},
    {{"StillMeasuringAtTheMost"}, 16, 4, 4, {100, 200}, {8, 16}, false},
    {{"TheFirstDoublingBringsNothing"}, 16, 4, 4, {100, 100}, {8, 4}, true},
    {{"TheSecondBringsLess"}, 16, 4, 4, {100, 200, 150, 1000}, {8, 16, 8, 8}, true},
    {{"TheMostIsNoPowerOfTwo"}, 12, 4, 4, {1000, 2000, 4000, 3000}, {8, 12, 12, 12}, true},
    {{"SlowerAtTheMost"}, 12, 4, 4, {1000, 2000, 1000}, {8, 12, 8}, true},
    {{"JustOverASixteenthMore"}, 16, 4, 4, {16000000, 17000100}, {8, 16}, false},
    {{"JustASixteenthMore"}, 16, 4, 4, {16000000, 17000000}, {8, 4}, true},
    {{"NothingInTheFirstInterval"}, 16, 4, 4, {0, 100, 100}, {8, 16, 8}, true},
    {{"FromOneStreamStraightToFour"}, 16, 1, 1, {100000, 100000, 200000, 400000}, {4, 8, 16, 16}, true},
    {{"SeeksMakeFourFromOneSlower"}, 16, 1, 1, {100000, 90000}, {4, 1}, true},
    {{"FourFromOneNoSlowerStand"}, 16, 1, 1, {100000, 96000, 100000}, {4, 8, 4}, true},
    {{"FromTwoStraightToFour"}, 16, 2, 2, {100000, 100000}, {4, 8}, false},
    {{"FewerThanFourFromOne"}, 3, 1, 1, {100000, 100000}, {3, 3}, true},
    {{"MoreAskedThanThereMayBe"}, 2, 4, 2, {100}, {2}, true},
};

INSTANTIATE_TEST_SUITE_P(Growths, StreamGrowthTest, testing::ValuesIn(growths), CaseName<GrowthCase>);

// An interval's rate is its bytes over its time, however long it lasted.
TEST(StreamGrowthTest, ComparesRatesOfIntervalsOfAnyLength)
{
    StreamGrowth growth = StartStreamGrowth(4, 16, 4);
    NoteStreamInterval(growth, 1000, 5000);
    NoteStreamInterval(growth, 1900, 10000);
    EXPECT_EQ(growth.streams, 4);
    EXPECT_TRUE(growth.settled);
}

} // namespace
