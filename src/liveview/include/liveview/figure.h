#pragma once

#include <cstdint>

// The figure of how far a count has got: the bytes counted so far and the
// rate, in binary units, and, where the size is known, the whole, the share
// of it and the time left, as in
// "Counted 3.2 MiB of 10.0 MiB (32 %) at 1.1 MiB/s, 6 s left".
struct ProgressLine {
    char text[128];
};

// size is -1 where it is unknown, and 0 where the system does not know it
// (as under /proc); seconds, how long the count has run.
ProgressLine DescribeProgress(std::int64_t bytesCounted, std::int64_t size, double seconds);
