/*
 * Computes the next drawing time from elapsed time alone, keeping no state.
 */
#include "liveview/schedule.h"

long NextFrameDue(long elapsedMilliseconds)
{
    if (elapsedMilliseconds < FirstFrameAfterMilliseconds)
        return FirstFrameAfterMilliseconds;
    // The + 1 keeps the result later than elapsed: 749 gives 750, 750 gives 1000.
    long framesDue = (elapsedMilliseconds - FirstFrameAfterMilliseconds) / FrameEveryMilliseconds + 1;
    return FirstFrameAfterMilliseconds + framesDue * FrameEveryMilliseconds;
}
