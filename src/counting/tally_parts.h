#pragma once

// The parts of a tally, for the tests and the benchmarks to take one at a
// time.

#include <cstdint>

#include "base/letters.h"
#include "blocks.h"
#include "chunks.h"
#include "counting/tally.h"
#include "kernels/kernels.h"
#include "platform/input_file.h"

// The tally of a file already open, which it closes.
TallyOutcome TallyOpenFile(InputFile file, CountingFunction countLetters, LetterCounts& Counter,
                           TallyProgress& progress);

// Reads the file as planned: a regular file whose first size bytes are
// known in chunks (chunks.h), and in turn where there is one thread, or
// where it cannot be read by position or in chunks for want of memory. The
// counts, published in progress as they grow, are those of reading it in
// turn, and so is the outcome.
TallyOutcome TallyOnThreads(const InputFileView& file, std::int64_t size, ReadingPlan plan,
                            CountingFunction countLetters, TallyProgress& progress);
// Reads the file in turn from where it stands, in blocks of up to the bytes
// given.
TallyOutcome TallyInTurn(const InputFileView& file, CountingFunction countLetters, TallyProgress& progress,
                         std::size_t blockBytes = TallyBlockBytes);
