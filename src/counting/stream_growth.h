#pragma once

// How many streams read a file that is not in the page cache. Each stream
// reads long runs of the file through a handle of its own, so that the
// system's read-ahead follows each; a disk's best number of streams is not
// known beforehand (a few may take all it gives, or a dozen may each wait
// on it), so the reading measures it: it starts with the streams that the
// plan gives and doubles them while each doubling brings more bytes in an
// interval than the streams before it did, and goes back to those where it
// brings no more. Below a few streams (sure), the growth goes to them at
// once, and they stand unless they bring clearly fewer bytes: from one
// stream, as on a disk said to spin, that first step tells whether seeks
// cost, and the read-ahead that a stream builds up makes a few streams
// look no faster than one or two over an interval, though they read the
// disk faster over the file.

#include <cstdint>

// An interval is at least this long, so that a rate is more than the
// latency of a read or two. After the streams change, one interval goes
// unmeasured: new streams start without the read-ahead that the others
// have built up.
constexpr std::int64_t StreamIntervalMicroseconds = 2500;

struct StreamGrowth {
    // The streams reading now, those before the last step, the most there
    // may be, and those that a step from fewer goes to, standing unless
    // slower.
    int streams;
    int before;
    int most;
    int sure;
    // Bytes a millisecond in the last interval; 0 before the first.
    std::int64_t lastRate;
    // Where the plan stops measuring: the streams stay as they are.
    bool settled;
};

StreamGrowth StartStreamGrowth(int first, int most, int sure);
// After an interval of the microseconds given that brought bytes at
// growth.streams streams: the streams for the next interval, or settled.
void NoteStreamInterval(StreamGrowth& growth, std::int64_t bytes, std::int64_t microseconds);
