#pragma once

// The parts of a tally, for the tests and the benchmarks to take one at a
// time.

#include <cstdint>

#include "base/letters.h"
#include "counting/tally.h"
#include "kernels/kernels.h"
#include "platform/input_file.h"
#include "reading_plan.h"

// The tally of a file already open, which it closes.
TallyOutcome TallyOpenFile(InputFile file, CountingFunction countLetters, LetterCounts& Counter,
                           TallyProgress& progress);

// Reads the file as planned: in chunks (chunks.h), and in turn where the
// plan says so, or where the file cannot be read by position or in chunks
// for want of memory. The counts, published in progress as they grow, are
// those of reading it in turn, and so is the outcome.
TallyOutcome TallyAsPlanned(const InputFileView& file, const ReadingPlan& plan, CountingFunction countLetters,
                            TallyProgress& progress);
// Reads the file in turn from where it stands, in blocks of up to
// TallyBlockBytes, fewer where memory is short.
TallyOutcome TallyInTurn(const InputFileView& file, CountingFunction countLetters, TallyProgress& progress);
