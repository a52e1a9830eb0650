#pragma once

#include <cstddef>

#include "letters.h"

// Adds to counts the number of each letter A to Z, capital and small
// together, in the bytes; every other byte is skipped.
void CountLetters(const unsigned char* bytes, std::size_t length, LetterCounts& counts);
