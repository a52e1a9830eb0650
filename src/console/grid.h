#pragma once

// The grid that the program draws on, in cells counted from 0 at the
// top-left: a terminal of 80 columns and 24 rows, and where the chart and
// the prompt stand on it.
constexpr int GridColumns = 80;
constexpr int GridRows = 24;

constexpr int LetterRow = 19;
constexpr int AxisRow = 18;
// A bar's first unit stands on this row, each further unit one row higher,
// up to row 0.
constexpr int FirstBarRow = 17;
constexpr int TallestBar = FirstBarRow + 1;
constexpr int LegendRow = 21;
constexpr int PromptRow = 23;

constexpr int ScaleColumn = 1;
constexpr int AxisColumn = 2;
constexpr int PromptColumn = 1;
// Letter k stands in column FirstLetterColumn + LetterSpacing * k.
constexpr int FirstLetterColumn = 4;
constexpr int LetterSpacing = 3;
