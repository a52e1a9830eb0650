#pragma once

#include <cstdint>

#include "console/console.h"
#include "letters.h"

// How many occurrences one asterisk stands for: 1 while the largest count
// fits the bar's room, else the smallest of 2, 5, 10, 20, 50, ... that fits it.
std::int64_t ScaleStep(std::int64_t largestCount);

// Draws the chart of the counts: the letters on row 19, the axis on row 18,
// the bars above it and the scale at the left.
void DrawChart(Console& console, const LetterLabels& Letters, const LetterCounts& Counter);
