#include "stream_growth.h"

namespace {

// A doubling must bring this much more, by a sixteenth, to stand: less is
// within what intervals of the same streams differ by. Up to the sure
// streams, a step must not bring less by as much.
bool ClearlyFaster(std::int64_t rate, std::int64_t before)
{
    return rate > before + before / 16;
}

bool ClearlySlower(std::int64_t rate, std::int64_t before)
{
    return rate < before - before / 16;
}

} // namespace

StreamGrowth StartStreamGrowth(int first, int most, int sure)
{
    if (most < 1)
        most = 1;
    if (first < 1 || first > most)
        first = most;
    return {first, first, most, sure, 0, most == first};
}

void NoteStreamInterval(StreamGrowth& growth, std::int64_t bytes, std::int64_t microseconds)
{
    if (growth.settled)
        return;
    std::int64_t rate = bytes * 1000 / (microseconds > 0 ? microseconds : 1);
    bool stands =
        growth.streams <= growth.sure ? !ClearlySlower(rate, growth.lastRate) : ClearlyFaster(rate, growth.lastRate);
    if (growth.lastRate > 0 && !stands) {
        growth.streams = growth.before;
        growth.settled = true;
        return;
    }
    if (growth.streams == growth.most) {
        growth.settled = true;
        return;
    }
    growth.before = growth.streams;
    growth.lastRate = rate;
    int next = growth.streams * 2 < growth.sure ? growth.sure : growth.streams * 2;
    growth.streams = next < growth.most ? next : growth.most;
}
