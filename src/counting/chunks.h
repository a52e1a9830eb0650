#pragma once

// A regular file read in chunks, as its plan says (reading_plan.h): each
// reader takes the next chunks of its kind from a shared counter as soon as
// it is done with its last, and reads them by position into a block of its
// own. The counts of the chunks are kept apart and added up in order, up to
// the first that met a 0x1A.

#include "counting/tally.h"
#include "kernels/kernels.h"
#include "platform/input_file.h"
#include "reading_plan.h"

// Reads the file's first plan.size bytes in chunks as planned, the last
// chunk reading on to the end of the file, and publishes in progress, chunk
// by chunk, what comes before the first 0x1A; the outcome becomes Counted
// or Failed. Fewer readers run where the system refuses them threads or
// memory. False where nothing was added, and the file stands where it did:
// it cannot be read by position, or not even one reader's memory could be
// had.
bool TallyInChunks(const InputFileView& file, const ReadingPlan& plan, CountingFunction countLetters,
                   TallyProgress& progress, TallyOutcome& outcome);
