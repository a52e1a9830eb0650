#pragma once

#include <cstddef>

#include "letters.h"

// Kernels for x86 processors, each in a file of its own built for its
// instruction set; call one only where its check says the processor has it.
void CountLettersSsse3(const unsigned char* bytes, std::size_t length, LetterCounts& counts);
void CountLettersAvx2(const unsigned char* bytes, std::size_t length, LetterCounts& counts);
void CountLettersAvx512(const unsigned char* bytes, std::size_t length, LetterCounts& counts);
