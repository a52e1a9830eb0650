/*
 * Checks the letter chart by drawing it into consoles held in memory and comparing the text of the
 * screen with pictures written out below. Fixed counts pass through DrawnConsole and DrawnScreen
 * for the picture tests, while tables of numbers check the fit to a window and the choice of the
 * scale's step. A last sweep takes another path: it asks for the chart as plain text over many
 * window sizes and counts, splits it into lines and words, and gathers what does not fit as
 * strings, so that one case can report several faults.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "console/lines.h"
#include "fixtures.h"
#include "screens.h"

namespace {

// An aggregate with a base: the first inner braces of an entry, as in {"AllZero"}, fill NamedCase,
// and the rest follow in the order declared here. Reordering the fields would break the table.
struct ChartCase : NamedCase {
    std::vector<Occurrences> counts;
    // The screen row, counted from 0, where the picture starts. In each case the lowest unit of a
    // bar is on row 17, so this is 18 less the units of the tallest bar: 9 units start at row 9,
    // 18 units at row 0, and an empty chart has its axis at 18.
    int firstRow;
    const char* rows;
    // Last and with a default, so that a case for the full layout can leave it out.
    ChartLayout layout = FullLayout;
};

// A console in memory with the chart of the counts drawn in the layout;
// promptRow becomes the row where the prompt goes.
std::unique_ptr<Console> DrawnConsole(const std::vector<Occurrences>& counts, ChartLayout layout, int& promptRow)
{
    // The caller owns the console, and what was drawn can be read from it as long as the pointer
    // lives.
    auto console = std::make_unique<Console>();
    OpenMemoryConsole(*console);
    LetterLabels Letters;
    LetterCounts Counter;
    FillLetterLabels(Letters);
    // The cases name just the letters that they need, so the counts are cleared before SetCounts
    // puts those in.
    ClearLetterCounts(Counter);
    SetCounts(counts, Counter);
    promptRow = DrawChart(*console, layout, Letters, Counter);
    return console;
}

std::string DrawnScreen(const std::vector<Occurrences>& counts, ChartLayout layout)
{
    // DrawnConsole has to have somewhere to put the prompt's row, though the comparison of screens
    // has no use for it.
    int promptRow;
    // The console is a temporary that lives to the end of this whole expression, so its screen is
    // still there while ScreenText reads it.
    return ScreenText(MemoryScreen(*DrawnConsole(counts, layout, promptRow)));
}

// Each frame is drawn on a blank screen: where the step grows from 1 to 5,
// a bar that shrinks loses its old units, and the old scale's labels go.
TEST(FrameTest, DrawsEachFrameOnABlankScreen)
{
    // One console serves both frames, as the test is about what the first could leave behind for
    // the second.
    auto console = std::make_unique<Console>();
    OpenMemoryConsole(*console);
    LetterLabels Letters;
    FillLetterLabels(Letters);
    // With A at 12 the step is 1, and B's bar is 9 units high. With A at 60 the step is 5: A stays
    // at 12 units, while B's 9 occurrences shrink to 2 units, so seven old marks have to go.
    for (const std::vector<Occurrences>& counts :
         {std::vector<Occurrences>{{'A', 12}, {'B', 9}}, std::vector<Occurrences>{{'A', 60}, {'B', 9}}}) {
        LetterCounts Counter;
        ClearLetterCounts(Counter);
        SetCounts(counts, Counter);
        BeginFrame(*console);
        DrawChart(*console, FullLayout, Letters, Counter);
        EndFrame(*console);
    }
    // The expected screen comes from a new console on which nothing but the second chart was
    // drawn, so a mark or a label left from the first frame makes the two differ.
    EXPECT_EQ(ScreenText(MemoryScreen(*console)), DrawnScreen({{'A', 60}, {'B', 9}}, FullLayout));
}

class ChartTest : public testing::TestWithParam<ChartCase> {};

TEST_P(ChartTest, DrawsTheWholeScreen)
{
    const ChartCase& chart = GetParam();
    EXPECT_EQ(DrawnScreen(chart.counts, chart.layout), ExpectedScreen(chart.firstRow, chart.rows));
}

// The scaled cases show that units are rounded up. In FirstScaled the step is 2, so 19 gives 10
// units, 3 gives 2 and 1 gives 1. In VeryLarge a single X still has one unit beside a step of
// 100000000000. A picture may start on the line of its opening quote, as ShortWindow does, or on
// the line after it; the first row is given the same way for both.
const ChartCase charts[] = {
    {{"WorkedExample"}, {{'A', 1}, {'B', 2}}, 16, WorkedExampleRows},
    {{"AllZero"}, {}, 18, R"(
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z)"},
    {{"LargestNine"}, {{'Z', 9}, {'M', 1}}, 9, R"(
 9|                                                                            *
 8|                                                                            *
 7|                                                                            *
 6|                                                                            *
 5|                                                                            *
 4|                                                                            *
 3|                                                                            *
 2|                                                                            *
 1|                                     *                                      *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z)"},
    {{"TwoDigitLabels"}, {{'E', 12}, {'T', 10}}, 6, R"(
12|             *
11|             *
10|             *                                            *
 9|             *                                            *
 8|             *                                            *
 7|             *                                            *
 6|             *                                            *
 5|             *                                            *
 4|             *                                            *
 3|             *                                            *
 2|             *                                            *
 1|             *                                            *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z)"},
    {{"FullHeight"}, {{'Q', 18}}, 0, R"(
18|                                                 *
17|                                                 *
16|                                                 *
15|                                                 *
14|                                                 *
13|                                                 *
12|                                                 *
11|                                                 *
10|                                                 *
 9|                                                 *
 8|                                                 *
 7|                                                 *
 6|                                                 *
 5|                                                 *
 4|                                                 *
 3|                                                 *
 2|                                                 *
 1|                                                 *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z)"},
    {{"FirstScaled"}, {{'A', 19}, {'B', 18}, {'C', 1}, {'D', 2}, {'E', 3}}, 8, R"(
10| *
 9| *  *
 8| *  *
 7| *  *
 6| *  *
 5| *  *
 4| *  *
 3| *  *
 2| *  *        *
 1| *  *  *  *  *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z

 Each * stands for 2 occurrences)"},
    {{"VeryLarge"}, {{'E', 1000000000000}, {'X', 1}}, 8, R"(
10|             *
 9|             *
 8|             *
 7|             *
 6|             *
 5|             *
 4|             *
 3|             *
 2|             *
 1|             *                                                        *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z

 Each * stands for 100000000000 occurrences)"},
    {{"TwoColumnsApart"},
     {{'A', 1}, {'B', 2}, {'Z', 1}},
     16,
     R"(
 2|   *
 1| * *                                               *
 -+ - - - - - - - - - - - - - - - - - - - - - - - - - -
  | A B C D E F G H I J K L M N O P Q R S T U V W X Y Z)",
     FitLayout(60, 24)},
    {{"OneColumnApart"},
     {{'A', 1}, {'B', 2}, {'Z', 1}},
     16,
     R"(
 2|  *
 1| **                       *
 -+ --------------------------
  | ABCDEFGHIJKLMNOPQRSTUVWXYZ)",
     FitLayout(40, 24)},
    {{"ShortWindow"},
     {{'E', 45}, {'T', 21}},
     9,
     R"( 9|             *
 8|             *
 7|             *
 6|             *
 5|             *                                            *
 4|             *                                            *
 3|             *                                            *
 2|             *                                            *
 1|             *                                            *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z

 Each * stands for 5 occurrences)",
     FitLayout(100, 15)},
    // Eighteen units would fit the grid, not the window: a step of 2.
    {{"EighteenInAShortWindow"},
     {{'E', 18}},
     9,
     R"(
 9|             *
 8|             *
 7|             *
 6|             *
 5|             *
 4|             *
 3|             *
 2|             *
 1|             *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z

 Each * stands for 2 occurrences)",
     FitLayout(100, 15)},
    // Narrower than the legend: it goes on in the row below, and the bars
    // are lower by that row.
    {{"ThirtyColumns"},
     {{'E', 37}, {'X', 1}},
     10,
     R"(
 8|     *
 7|     *
 6|     *
 5|     *
 4|     *
 3|     *
 2|     *
 1|     *                  *
 -+ --------------------------
  | ABCDEFGHIJKLMNOPQRSTUVWXYZ

 Each * stands for 5
 occurrences)",
     FitLayout(30, 24)},
    {{"ThirtyNineColumnsTwelveRows"},
     {{'E', 45}, {'T', 1}},
     13,
     R"(
 5|     *
 4|     *
 3|     *
 2|     *
 1|     *              *
 -+ --------------------------
  | ABCDEFGHIJKLMNOPQRSTUVWXYZ

 Each * stands for 10 occurrences)",
     FitLayout(39, 12)},
    {{"ThirtyFiveColumnsFullHeight"},
     {{'Q', 17}},
     1,
     R"(
17|                 *
16|                 *
15|                 *
14|                 *
13|                 *
12|                 *
11|                 *
10|                 *
 9|                 *
 8|                 *
 7|                 *
 6|                 *
 5|                 *
 4|                 *
 3|                 *
 2|                 *
 1|                 *
 -+ --------------------------
  | ABCDEFGHIJKLMNOPQRSTUVWXYZ)",
     FitLayout(35, 24)},
};

// The last argument makes each test's name from its case. GoogleTest wants these names unique
// within the suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Charts, ChartTest, testing::ValuesIn(charts), CaseName<ChartCase>);

TEST(FitLayoutTest, FitsTheLettersAndTheBarsToTheWindow)
{
    // The expected spacing is 3 at 80 columns, 2 at 56 and 79, and 1 at 30 to 55. The tallest bar
    // is the window's rows less 6, at most 18: 23 rows give 17 and 15 give 9. Below 40 columns it
    // is the rows less 7, so 39x12 gives 5. A window 29 columns wide or 11 rows high gets the
    // values of 80x24 instead of a chart squeezed further.
    const struct {
        int columns;
        int rows;
        int letterSpacing;
        int tallestBar;
    } cases[] = {
        {80, 24, 3, 18},
        {200, 60, 3, 18},
        {79, 24, 2, 18},
        {56, 24, 2, 18},
        {55, 24, 1, 18},
        {40, 24, 1, 18},
        {29, 24, 3, 18},
        {80, 23, 3, 17},
        {100, 15, 3, 9},
        {80, 12, 3, 6},
        {80, 11, 3, 18},
        {40, 12, 1, 6},
        // Narrower than the prompt, which takes a second row.
        {39, 24, 1, 17},
        {30, 24, 1, 17},
        {30, 25, 1, 18},
        {39, 12, 1, 5},
    };
    for (const auto& c : cases) {
        ChartLayout layout = FitLayout(c.columns, c.rows);
        EXPECT_EQ(layout.letterSpacing, c.letterSpacing) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.tallestBar, c.tallestBar) << c.columns << "x" << c.rows;
    }
}

TEST(ScaleStepTest, IsTheSmallestStepThatFitsTheTallestBar)
{
    // Steps run 1, 2, 5, 10, 20 and so on, and most pairs here sit on either side of a change: 36
    // is 18 units of 2, and 37 needs 5. For INT64_MAX, 18 units of 5 * 10^17 reach only 9 * 10^18,
    // so the step is 10^18, and 18 times that no longer fits 64 bits.
    const struct {
        std::int64_t largest;
        std::int64_t step;
    } cases[] = {
        {0, 1},
        {18, 1},
        {19, 2},
        {36, 2},
        {37, 5},
        {90, 5},
        {91, 10},
        {180, 10},
        {181, 20},
        {1000000, 100000},
        {INT64_MAX, 1000000000000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleStep(c.largest), c.step) << "largest count " << c.largest;
}

// The prompt breaks after its last blank that fits the window's width.
TEST(WriteWithinColumnsTest, BreaksThePromptAtItsLastBlankThatFits)
{
    const std::string prompt = Prompt;
    // The widths run from ones where the prompt has to break up to one where it may stand on a
    // single row.
    for (int columns = 31; columns <= 40; ++columns) {
        auto console = std::make_unique<Console>();
        OpenMemoryConsole(*console);
        WriteWithinColumns(*console, FitLayout(columns, GridRows).columns, PromptColumn, 0, Prompt);
        // The search starts one place past the text that fits, since a blank there is dropped at
        // the break and needs no column. The prompt's size stands for no break at all.
        std::size_t blank = prompt.size() <= static_cast<std::size_t>(columns - PromptColumn)
                                ? prompt.size()
                                : prompt.rfind(' ', static_cast<std::size_t>(columns - PromptColumn));
        std::string rows = " " + prompt.substr(0, blank);
        // The second row starts after the blank, which is shown on neither row, and is indented
        // like the first.
        if (blank < prompt.size())
            rows += "\n " + prompt.substr(blank + 1);
        EXPECT_EQ(ScreenText(MemoryScreen(*console)), ExpectedScreen(0, rows.c_str())) << columns << " columns";
    }
}

// The lines that the chart of the counts and the prompt below it send out
// in a window of the size given.
std::vector<std::string> ChartLines(std::int64_t largest, int columns, int rows)
{
    // T gets a third of the largest count, so that the chart has a second, lower bar.
    LetterCounts counts = {};
    SetCounts({{'E', largest}, {'T', largest / 3}}, counts);
    // Reading by lines keeps the empty ones but adds none after a final line break, so the number
    // of lines is the number of rows sent.
    std::istringstream text(PlainTextOfChart(counts, columns, rows));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// The words of the lines from the first that is start on, joined by single
// blanks.
std::string WordsFrom(const std::vector<std::string>& lines, const std::string& start)
{
    // Splitting into words hides where a text was wrapped: a legend broken before "occurrences"
    // reads the same as one on a single row. The result is empty where the word start does not
    // occur.
    std::string words;
    bool started = false;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        for (std::string word; in >> word;) {
            // Once set, this stays set, so the words of all later lines are taken too, whatever
            // they are.
            started = started || word == start;
            if (started)
                words += (words.empty() ? "" : " ") + word;
        }
    }
    return words;
}

// Accepts any run of digits as the step, without checking its value; the words around it have to
// match exactly, with nothing after the prompt.
bool IsLegendThenPrompt(const std::string& words)
{
    const std::string start = "Each * stands for ", end = " occurrences " + std::string(Prompt);
    std::size_t digits = words.find_first_not_of("0123456789", start.size());
    return words.rfind(start, 0) == 0 && digits > start.size() && words.substr(digits) == end;
}

// What keeps the chart of the largest count in a window of the size given
// from fitting it, a line each; none where it fits.
std::vector<std::string> LayoutFaults(std::int64_t largest, int columns, int rows)
{
    std::vector<std::string> faults;
    std::vector<std::string> lines = ChartLines(largest, columns, rows);
    std::string legend = WordsFrom(lines, "Each");
    // No bar is taller than 18 units, so a count above 18 must have a legend. A count of 18 or
    // less may have one too: in 12 rows bars reach 6 units, so 18 needs a step of 5. Where a
    // legend is shown, it has to be right in either case.
    if ((largest > 18 || !legend.empty()) && !IsLegendThenPrompt(legend))
        faults.push_back("the legend and the prompt: " + legend);
    // Checked apart from the legend, because a chart at step 1 has none. Equality also rules out
    // words after the prompt.
    if (WordsFrom(lines, ".....") != Prompt)
        faults.push_back("the prompt: " + WordsFrom(lines, "....."));
    if (lines.size() > static_cast<std::size_t>(rows))
        faults.push_back(std::to_string(lines.size()) + " rows");
    // A row may fill the window's width exactly; each character is taken as one column.
    for (const std::string& line : lines)
        if (line.size() > static_cast<std::size_t>(columns))
            faults.push_back("a row too wide: " + line);
    return faults;
}

// At every step and every width that the layout fits, the legend and the
// prompt show whole below the chart, one after the other, and the whole
// fits the window. A fault shows in its first few cases, not in all.
TEST(ChartLayoutTest, FitsTheLegendAndThePromptAtEveryStepAndWidth)
{
    constexpr int CasesShown = 3;
    // Each count added in the loop is one more than 18 units of a step can hold, thus the smallest
    // that needs the next step: 19, 37, 91, 181 and so on. The bound on decade keeps the largest
    // product, 90 * decade, at no more than half of INT64_MAX.
    std::vector<std::int64_t> largest{18};
    for (std::int64_t decade = 1; decade <= INT64_MAX / 180; decade *= 10)
        for (std::int64_t multiplier : {1, 2, 5})
            largest.push_back(18 * decade * multiplier + 1);
    largest.push_back(INT64_MAX);
    int failing = 0;
    // The sweep starts at the narrowest width and the lowest height that FitLayout adapts to, 30
    // columns and 12 rows; below them it falls back to the full layout, which would not fit.
    for (int columns = 30; columns <= 80; ++columns) {
        for (int rows : {12, 13, 17, 24, 40}) {
            for (std::int64_t count : largest) {
                std::vector<std::string> faults = LayoutFaults(count, columns, rows);
                // The order matters: failing grows just where there are faults, and it goes on
                // counting after the third case, when reports stop.
                if (faults.empty() || ++failing > CasesShown)
                    continue;
                std::string shown;
                for (const std::string& fault : faults)
                    shown += "\n  " + fault;
                // This failure does not end the test, so the sweep runs on and the total below
                // covers all sizes.
                ADD_FAILURE() << columns << "x" << rows << ", largest count " << count << ":" << shown;
            }
        }
    }
    EXPECT_EQ(failing, 0) << "cases that do not fit, the first " << CasesShown << " shown above";
}

} // namespace
