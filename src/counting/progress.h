#pragma once

// How the readers publish what they have counted, block by block, for the
// thread that shows it.

#include <cstddef>

#include "base/letters.h"
#include "counting/tally.h"

// A stretch's counts so far, after one more of its blocks, bytes long.
void PublishBlock(CountedStretch& stretch, const LetterCounts& counts, std::size_t bytes);
// The stretch's state, once its counts are all published.
void EndStretch(CountedStretch& stretch, StretchState state);
