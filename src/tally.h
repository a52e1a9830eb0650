#pragma once

#include <cstddef>

#include "kernels/kernels.h"
#include "letters.h"

enum class TallyResult { Complete, NotOpened, ReadFailed };

// The file is read in blocks of this size into one buffer.
constexpr std::size_t TallyBlockBytes = 256 * 1024;

// Adds the letters of the file at path to Counter, counting each block with
// countLetters. A byte 0x1A ends the data, as the end of the file does. A
// directory counts as a file that cannot be opened.
TallyResult TallyFile(const char* path, LetterCounter countLetters, LetterCounts& Counter);
