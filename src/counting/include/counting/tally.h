#pragma once

#include "base/letters.h"
#include "kernels/kernels.h"

// How a tally of a file ended, which main turns into its message.
enum class TallyOutcome {
    // Every letter before the end of the data is counted.
    Counted,
    // No such file, or a directory.
    NotOpened,
    // A read failed, as the system reported it.
    Failed,
    // Not even the smallest block could be had.
    OutOfMemory,
};

// Adds the letters of the file at path to Counter, counting each block with
// countLetters. A byte 0x1A ends the data, as the end of the file does. A
// directory counts as a file that cannot be opened. The counts are added
// only where it is Counted.
TallyOutcome TallyFile(const char* path, CountingFunction countLetters, LetterCounts& Counter);
// The same for standard input, read from where it stands.
TallyOutcome TallyStandardInput(CountingFunction countLetters, LetterCounts& Counter);
