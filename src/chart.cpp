#include "chart.h"

#include <cinttypes>

namespace {

int LetterColumn(int letter)
{
    return FirstLetterColumn + LetterSpacing * letter;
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

std::int64_t ScaleStep(std::int64_t largestCount)
{
    static const std::int64_t multipliers[] = {1, 2, 5};
    for (std::int64_t decade = 1;; decade *= 10)
        for (std::int64_t multiplier : multipliers)
            if (UnitsFor(largestCount, multiplier * decade) <= TallestBar)
                return multiplier * decade;
}

void DrawChart(Console& console, const LetterLabels& Letters, const LetterCounts& Counter)
{
    std::int64_t step = ScaleStep(LargestCount(Counter));
    WriteAt(console, ScaleColumn, AxisRow, "-");
    WriteAt(console, AxisColumn, AxisRow, "+");
    WriteAt(console, AxisColumn, LetterRow, "|");
    for (int letter = 0; letter < LetterCount; ++letter) {
        int column = LetterColumn(letter);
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
