#include "chart.h"

#include <cinttypes>

namespace {

// The rows below the tallest bar: the axis, the letters, a blank row, the
// legend, a blank row and the prompt.
constexpr int RowsBelowBars = 6;
// Narrower spacings and where they start to fit, widest first.
const struct {
    int letterSpacing;
    int columns;
} Spacings[] = {{3, 80}, {2, 56}, {1, 30}};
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

// A label of two digits starts one column further left, so that its last
// digit stands in the scale's column beside the axis.
void WriteScaleLabel(Console& console, int label, int row)
{
    MoveCursor(console, label < 10 ? ScaleColumn : ScaleColumn - 1, row);
    WriteText(console, "%d", label);
}

void DrawBar(Console& console, int column, std::int64_t units)
{
    for (int unit = 0; unit < units; ++unit) {
        int row = FirstBarRow - unit;
        WriteAt(console, column, row, "*");
        WriteScaleLabel(console, unit + 1, row);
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
    if (rows >= FewestRows && rows - RowsBelowBars < layout.tallestBar)
        layout.tallestBar = rows - RowsBelowBars;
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

void DrawChart(Console& console, ChartLayout layout, const LetterLabels& Letters, const LetterCounts& Counter)
{
    std::int64_t step = ScaleStep(LargestCount(Counter), layout.tallestBar);
    WriteAt(console, ScaleColumn, AxisRow, "-");
    WriteAt(console, AxisColumn, AxisRow, "+");
    WriteAt(console, AxisColumn, LetterRow, "|");
    for (int letter = 0; letter < AlphabetLength; ++letter) {
        int column = LetterColumn(layout, letter);
        MoveCursor(console, column, LetterRow);
        WriteText(console, "%c", Letters[letter]);
        WriteAt(console, column, AxisRow, "-");
        DrawBar(console, column, UnitsFor(Counter[letter], step));
    }
    if (step > 1) {
        MoveCursor(console, ScaleColumn, LegendRow);
        WriteText(console, "Each * stands for %" PRId64 " occurrences", step);
    }
}
