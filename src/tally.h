#pragma once

#include <cstddef>
#include <cstdint>

#include "input_file.h"
#include "kernels/kernels.h"
#include "letters.h"

enum class TallyResult { Complete, NotOpened, ReadFailed };

// A file is read in blocks of up to this size, each thread into its own.
constexpr std::size_t TallyBlockBytes = 256 * 1024;
// A regular file is read in contiguous slices, one thread each, up to one
// slice per CPU; below this size a slice costs more in starting its thread
// than it saves.
constexpr std::int64_t MinimumSliceBytes = std::int64_t{4} << 20;
// At most this many slices, which hold their blocks all at once.
constexpr int MaximumSlices = 64;

// Adds the letters of the file at path to Counter, counting each block with
// countLetters. A byte 0x1A ends the data, as the end of the file does. A
// directory counts as a file that cannot be opened.
TallyResult TallyFile(const char* path, LetterCounter countLetters, LetterCounts& Counter);
// The same for standard input, read from where it stands.
TallyResult TallyStandardInput(LetterCounter countLetters, LetterCounts& Counter);
// The same for a file already open, which it closes.
TallyResult TallyOpenFile(InputFile& file, LetterCounter countLetters, LetterCounts& Counter);

// How many slices a regular file of size bytes is read in, with cpus CPUs
// to run on: 1 means one thread reading the file in turn.
int SliceCount(std::int64_t size, int cpus);

// Reads the file in slices of its first size bytes, the last slice reading
// on to the end of the file, and adds what comes before its first 0x1A to
// Counter: the counts are those of reading the file in turn.
TallyResult TallySlices(const InputFile& file, std::int64_t size, int slices, LetterCounter countLetters,
                        LetterCounts& Counter);
