#include "chart.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// The rows below the tallest bar: the axis, the letters, a blank row, the
// legend, a blank row and the prompt; the prompt takes one more where it
// does not fit the window's width (a legend that does not fit takes the
// blank row above the prompt).
constexpr int RowsBelowBars = 6;
constexpr int PromptColumns = PromptColumn + sizeof Prompt - 1;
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

// Where a text that starts in the column breaks to fit the layout: after its
// last blank within the columns, or, where there is none, at their edge.
std::size_t LineLength(ChartLayout layout, int column, const char* text)
{
    std::size_t room = layout.columns > column ? static_cast<std::size_t>(layout.columns - column) : 1;
    std::size_t length = std::strlen(text);
    if (length <= room)
        return length;
    for (std::size_t blank = room; blank > 0; --blank)
        if (text[blank] == ' ')
            return blank;
    return room;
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
    if (columns >= FewestColumns && columns < FullLayout.columns)
        layout.columns = columns;
    int rowsBelowBars = RowsBelowBars + (layout.columns < PromptColumns);
    if (rows >= FewestRows && rows - rowsBelowBars < layout.tallestBar)
        layout.tallestBar = rows - rowsBelowBars;
    return layout;
}

void WriteWithinColumns(Console& console, ChartLayout layout, int column, int row, const char* text)
{
    MoveCursor(console, column, row);
    for (;;) {
        std::size_t length = LineLength(layout, column, text);
        WriteText(console, "%.*s", static_cast<int>(length), text);
        text += length;
        if (*text == ' ')
            ++text;
        if (*text == '\0')
            return;
        WriteText(console, "\n%*s", column, "");
    }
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
        char legend[64];
        std::snprintf(legend, sizeof legend, "Each * stands for %" PRId64 " occurrences", step);
        WriteWithinColumns(console, layout, ScaleColumn, LegendRow, legend);
    }
}
