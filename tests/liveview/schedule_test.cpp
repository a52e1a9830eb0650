#include <gtest/gtest.h>

#include "liveview/schedule.h"

namespace {

// Half a second after the start, then every quarter of a second, on times
// counted from the start, whenever the last drawing ended.
TEST(ScheduleTest, DrawsHalfASecondInThenEveryQuarter)
{
    const struct {
        long elapsed;
        long due;
    } cases[] = {
        {0, 500},
        {1, 500},
        {499, 500},
        {500, 750},
        {501, 750},
        {749, 750},
        {750, 1000},
        {760, 1000},
        {2999, 3000},
        {3000, 3250},
        // A drawing held up for a second skips the times it missed.
        {1900, 2000},
        {4321, 4500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextFrameDue(c.elapsed), c.due) << c.elapsed << " ms in";
}

// A 3 s count, its clock looked at every millisecond, draws at 500, 750,
// ... 2750 ms: ten times.
TEST(ScheduleTest, DrawsTenTimesInAThreeSecondCount)
{
    int drawings = 0;
    for (long elapsed = 0, due = NextFrameDue(0); elapsed < 3000; ++elapsed) {
        if (elapsed < due)
            continue;
        ++drawings;
        due = NextFrameDue(elapsed);
    }
    EXPECT_EQ(drawings, 10);
}

} // namespace
