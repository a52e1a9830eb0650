#include "chart/chart.h"

#include <cinttypes>
#include <cstdio>

#include "console/lines.h"

namespace {

// The rows below the tallest bar: the axis, the letters, a blank row, the
// legend's rows, a blank row where the legend takes one row only, and the
// prompt's rows. The legend's row is kept where there is no legend.
constexpr int RowsAboveLegend = 3;
constexpr int LegendAndGapRows = PromptRow - LegendRow;
// Narrower spacings and where they start to fit, widest first.
constexpr int FewestColumns = 30;
const struct {
    int letterSpacing;
    int columns;
} Spacings[] = {{3, 80}, {2, 56}, {1, FewestColumns}};
constexpr int FewestRows = 12;

int LetterColumn(ChartLayout layout, int letter)
{
    return FirstLetterColumn + layout.letterSpacing * letter;
}

std::int64_t UnitsFor(std::int64_t count, std::int64_t step)
{
    return count / step + (count % step != 0);
}

std::int64_t LargestCount(const LetterCounts& counts)
{
    std::int64_t largest = 0;
    for (std::int64_t count : counts)
        if (count > largest)
            largest = count;
    return largest;
}

void WriteAt(Console& console, int column, int row, const char* text)
{
    MoveCursor(console, column, row);
    WriteText(console, "%s", text);
}

// "Each * stands for STEP occurrences", whatever the step.
struct Legend {
    char text[sizeof "Each * stands for  occurrences" + 20];
};

Legend LegendFor(std::int64_t step)
{
    Legend legend;
    std::snprintf(legend.text, sizeof legend.text, "Each * stands for %" PRId64 " occurrences", step);
    return legend;
}

int RowsBelowBars(ChartLayout layout, int legendRows)
{
    int legendAndGap = legendRows > LegendAndGapRows ? legendRows : LegendAndGapRows;
    return RowsAboveLegend + legendAndGap + RowsWithinColumns(layout.columns, PromptColumn, Prompt);
}

// The bars' room where the layout must fit rows, once the legend's rows are
// known: rows - rowsBelowBars at most.
int TallestBarFitting(ChartLayout layout, int rowsBelowBars)
{
    if (layout.rows == 0 || layout.rows - rowsBelowBars >= layout.tallestBar)
        return layout.tallestBar;
    return layout.rows - rowsBelowBars;
}

// The step of the counts in the layout and the rows of its legend (0 for
// none). A legend of several rows leaves the bars less room, which may call
// for a larger step, whose legend may take more rows: each turn lowers the
// bars, so the turns end.
std::int64_t FitScale(ChartLayout& layout, std::int64_t largestCount, int& legendRows)
{
    for (;;) {
        std::int64_t step = ScaleStep(largestCount, layout.tallestBar);
        legendRows = step > 1 ? RowsWithinColumns(layout.columns, ScaleColumn, LegendFor(step).text) : 0;
        int tallestBar = TallestBarFitting(layout, RowsBelowBars(layout, legendRows));
        if (tallestBar == layout.tallestBar)
            return step;
        layout.tallestBar = tallestBar;
    }
}

// The scale's labels, 1 up to the highest bar's room, made once for every
// chart.
struct ScaleLabels {
    char text[FullLayout.tallestBar][sizeof "18"];
};

constexpr ScaleLabels MakeScaleLabels()
{
    ScaleLabels labels{};
    for (int unit = 0; unit < FullLayout.tallestBar; ++unit) {
        int label = unit + 1, digit = 0;
        if (label >= 10)
            labels.text[unit][digit++] = static_cast<char>('0' + label / 10);
        labels.text[unit][digit] = static_cast<char>('0' + label % 10);
    }
    return labels;
}

constexpr ScaleLabels Labels = MakeScaleLabels();

// A label of two digits starts one column further left, so that its last
// digit stands in the scale's column beside the axis.
void WriteScaleLabel(Console& console, int unit, int row)
{
    WriteAt(console, unit + 1 < 10 ? ScaleColumn : ScaleColumn - 1, row, Labels.text[unit]);
}

// The units of a bar, from the axis up.
void DrawBar(Console& console, int column, std::int64_t units)
{
    for (int unit = 0; unit < units; ++unit) {
        int row = FirstBarRow - unit;
        WriteAt(console, column, row, "*");
        WriteScaleLabel(console, unit, row);
        WriteAt(console, AxisColumn, row, "|");
    }
}

} // namespace

ChartLayout FitLayout(int columns, int rows)
{
    ChartLayout layout = FullLayout;
    for (const auto& spacing : Spacings) {
        if (columns >= spacing.columns) {
            layout.letterSpacing = spacing.letterSpacing;
            break;
        }
    }
    if (columns >= FewestColumns && columns < FullLayout.columns)
        layout.columns = columns;
    layout.rows = rows >= FewestRows ? rows : 0;
    layout.tallestBar = TallestBarFitting(layout, RowsBelowBars(layout, 1));
    return layout;
}

std::int64_t ScaleStep(std::int64_t largestCount, int tallestBar)
{
    static const std::int64_t multipliers[] = {1, 2, 5};
    for (std::int64_t decade = 1;; decade *= 10)
        for (std::int64_t multiplier : multipliers)
            if (UnitsFor(largestCount, multiplier * decade) <= tallestBar)
                return multiplier * decade;
}

ChartBars BarsFor(ChartLayout layout, const LetterCounts& Counter)
{
    ChartBars bars;
    bars.step = FitScale(layout, LargestCount(Counter), bars.legendRows);
    bars.layout = layout;
    for (int letter = 0; letter < AlphabetLength; ++letter)
        bars.units[letter] = UnitsFor(Counter[letter], bars.step);
    return bars;
}

int DrawBars(Console& console, const ChartBars& bars, const LetterLabels& Letters)
{
    WriteAt(console, ScaleColumn, AxisRow, "-");
    WriteAt(console, AxisColumn, AxisRow, "+");
    WriteAt(console, AxisColumn, LetterRow, "|");
    for (int letter = 0; letter < AlphabetLength; ++letter) {
        int column = LetterColumn(bars.layout, letter);
        MoveCursor(console, column, LetterRow);
        WriteText(console, "%c", Letters[letter]);
        WriteAt(console, column, AxisRow, "-");
        DrawBar(console, column, bars.units[letter]);
    }
    if (bars.legendRows > 0)
        WriteWithinColumns(console, bars.layout.columns, ScaleColumn, LegendRow, LegendFor(bars.step).text);
    return bars.legendRows > LegendAndGapRows ? LegendRow + bars.legendRows : PromptRow;
}

int DrawChart(Console& console, ChartLayout layout, const LetterLabels& Letters, const LetterCounts& Counter)
{
    return DrawBars(console, BarsFor(layout, Counter), Letters);
}
