#pragma once

#include <cstdint>

// The two tables of a run: element k stands for the letter with code 0x41 + k.
constexpr int AlphabetLength = 26;
using LetterLabels = char[AlphabetLength];
using LetterCounts = std::int64_t[AlphabetLength];

// Fills the labels with the capitals A to Z.
void FillLetterLabels(LetterLabels& Letters);
// Sets every count to 0.
void ClearLetterCounts(LetterCounts& Counter);
