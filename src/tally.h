#pragma once

#include <cstdint>

#include "kernels/kernels.h"
#include "letters.h"
#include "platform/input_file.h"

// Adds the letters of the file at path to Counter, counting each block with
// countLetters. A byte 0x1A ends the data, as the end of the file does. A
// directory counts as a file that cannot be opened. Read, NotOpened,
// Failed or OutOfMemory; the counts are added only where it is Read.
ReadOutcome TallyFile(const char* path, CountingFunction countLetters, LetterCounts& Counter);
// The same for standard input, read from where it stands.
ReadOutcome TallyStandardInput(CountingFunction countLetters, LetterCounts& Counter);
// The same for a file already open, which it closes.
ReadOutcome TallyOpenFile(InputFile file, CountingFunction countLetters, LetterCounts& Counter);

// Reads the file on the threads given: a regular file whose first size
// bytes are known in chunks (chunks.h), and in turn where there is one
// thread, or where it cannot be read by position or in chunks for want of
// memory. The counts are those of reading it in turn, and so is the outcome.
ReadOutcome TallyOnThreads(const InputFileView& file, std::int64_t size, int threads, CountingFunction countLetters,
                           LetterCounts& Counter);
// Reads the file in turn from where it stands.
ReadOutcome TallyInTurn(const InputFileView& file, CountingFunction countLetters, LetterCounts& Counter);
