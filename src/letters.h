#pragma once

#include <cstdint>

// The two tables of a run: element k stands for the letter with code 0x41 + k.
constexpr int LetterCount = 26;
using LetterLabels = char[LetterCount];
using LetterCounts = std::int64_t[LetterCount];

// Fills the labels with the capitals A to Z and sets every count to 0.
void PrepareLetterTables(LetterLabels& Letters, LetterCounts& Counter);
