#pragma once

#include <cstdint>

#include "base/letters.h"
#include "console/console.h"

// Where the chart stands on the grid: the letters on row 19, the axis on
// row 18, and each bar's first unit on row 17, each further unit one row
// higher; the scale's labels end in column 1, beside the axis in column 2.
constexpr int LetterRow = 19;
constexpr int AxisRow = 18;
constexpr int FirstBarRow = 17;
constexpr int LegendRow = 21;
// The prompt that waits for the key, below the chart.
constexpr int PromptColumn = 1;
constexpr int PromptRow = 23;
constexpr char Prompt[] = "..... Press 'ANY' Key To Continue .....";
constexpr int ScaleColumn = 1;
constexpr int AxisColumn = 2;
// Letter k stands in column FirstLetterColumn + letterSpacing * k.
constexpr int FirstLetterColumn = 4;

// How the chart fits its window: the columns between two letters, the most
// units a bar may have, the columns that the legend and the prompt may take
// before they go on in the row below, and the rows that the whole chart and
// the prompt must fit in (0 where they need not fit: a window too short).
struct ChartLayout {
    int letterSpacing;
    int tallestBar;
    int columns;
    int rows;
};

// The 80x24 layout: letters three columns apart, bars up to row 0.
constexpr ChartLayout FullLayout = {3, FirstBarRow + 1, GridColumns, GridRows};

// The layout for a window of the size given: the letters closer together
// in a narrow one and the bars lower in a short one, so that the chart and
// the prompt below it show whole, with no line wider than the window; the
// full layout where the window is too small for either. A legend that needs
// more rows than one lowers the bars further when the chart is drawn.
ChartLayout FitLayout(int columns, int rows);

// How many occurrences one asterisk stands for: 1 while the largest count
// fits the bar's room, else the smallest of 2, 5, 10, 20, 50, ... that fits it.
std::int64_t ScaleStep(std::int64_t largestCount, int tallestBar = FullLayout.tallestBar);

// What the chart of some counts shows: the layout as the legend leaves it,
// the scale's step, the rows of its legend (0 for none) and each letter's
// units.
struct ChartBars {
    ChartLayout layout;
    std::int64_t step;
    int legendRows;
    std::int64_t units[AlphabetLength];
};

ChartBars BarsFor(ChartLayout layout, const LetterCounts& Counter);

// Draws the chart of the bars: the letters on row 19, the axis on row 18,
// the bars above it, the scale at the left and the legend below. Returns
// the row where the prompt goes: PromptRow, or one further down where the
// legend takes it.
int DrawBars(Console& console, const ChartBars& bars, const LetterLabels& Letters);
// The chart of the counts in the layout.
int DrawChart(Console& console, ChartLayout layout, const LetterLabels& Letters, const LetterCounts& Counter);
