#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures.h"
#include "stream_growth.h"

namespace {

// The bytes each interval of 10 ms brings, in turn, and the streams after
// each: doubling while a doubling brings more by a sixteenth, back to the
// streams before where it does not.
struct GrowthCase : NamedCase {
    int most;
    std::vector<std::int64_t> bytes;
    std::vector<int> streams;
    bool settled;
};

class StreamGrowthTest : public testing::TestWithParam<GrowthCase> {};

TEST_P(StreamGrowthTest, DoublesWhileADoublingPays)
{
    const GrowthCase& c = GetParam();
    StreamGrowth growth = StartStreamGrowth(c.most);
    EXPECT_EQ(growth.streams, 1);
    for (std::size_t interval = 0; interval < c.bytes.size(); ++interval) {
        NoteStreamInterval(growth, c.bytes[interval], 10000);
        EXPECT_EQ(growth.streams, c.streams[interval]) << "after interval " << interval;
    }
    EXPECT_EQ(growth.settled, c.settled);
}

const GrowthCase growths[] = {
    {{"OneThread"}, 1, {100, 1000}, {1, 1}, true},
    {{"EachDoublingPays"}, 8, {100, 200, 400, 800}, {2, 4, 8, 8}, true},
    {{"StillMeasuringAtTheMost"}, 8, {100, 200, 400}, {2, 4, 8}, false},
    {{"TheFirstDoublingBringsNothing"}, 8, {100, 100}, {2, 1}, true},
    {{"TheSecondBringsLess"}, 8, {100, 200, 150, 1000}, {2, 4, 2, 2}, true},
    {{"TheMostIsNoPowerOfTwo"}, 30, {1, 2, 4, 8, 16, 32, 31}, {2, 4, 8, 16, 30, 30, 30}, true},
    {{"SlowerAtTheMost"}, 30, {1, 2, 4, 8, 16, 15}, {2, 4, 8, 16, 30, 16}, true},
    {{"JustOverASixteenthMore"}, 8, {16000000, 17000100}, {2, 4}, false},
    {{"JustASixteenthMore"}, 8, {16000000, 17000000}, {2, 1}, true},
    {{"NothingInTheFirstInterval"}, 8, {0, 100, 100}, {2, 4, 2}, true},
};

INSTANTIATE_TEST_SUITE_P(Growths, StreamGrowthTest, testing::ValuesIn(growths), CaseName<GrowthCase>);

// An interval's rate is its bytes over its time, however long it lasted.
TEST(StreamGrowthTest, ComparesRatesOfIntervalsOfAnyLength)
{
    StreamGrowth growth = StartStreamGrowth(8);
    NoteStreamInterval(growth, 1000, 5000);
    NoteStreamInterval(growth, 1900, 10000);
    EXPECT_EQ(growth.streams, 1);
    EXPECT_TRUE(growth.settled);
}

} // namespace
