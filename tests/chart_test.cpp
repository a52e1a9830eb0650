/*
 * Checks the chart as drawn on a console in memory, and the two calculations behind it. ChartTest
 * runs once for each entry of charts: DrawnScreen sets the counts, draws them in the entry's
 * layout and returns the screen as text, which has to equal the expected rows. FitLayoutTest and
 * ScaleStepTest call FitLayout and ScaleStep directly, with inputs on both sides of the points
 * where the result changes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "chart.h"
#include "fixtures.h"
#include "screens.h"

namespace {

// An aggregate with a base: the first inner braces of an entry fill NamedCase, and the members
// follow in the order declared here.
struct ChartCase : NamedCase {
    std::vector<Occurrences> counts;
    // The row of the topmost unit. With the axis on row 18, nine units start on row 9 and eighteen
    // on row 0, so a change to an entry's height changes this too.
    int firstRow;
    const char* rows;
    // Used by the entries that end after their rows.
    ChartLayout layout = FullLayout;
};

std::string DrawnScreen(const std::vector<Occurrences>& counts, ChartLayout layout)
{
    auto console = std::make_unique<Console>();
    OpenMemoryConsole(*console);
    LetterLabels Letters;
    LetterCounts Counter;
    // Has to come before SetCounts, as both tables are declared without values and an entry names
    // only some of the letters.
    PrepareLetterTables(Letters, Counter);
    SetCounts(counts, Counter);
    DrawChart(*console, layout, Letters, Counter);
    // The text is made before the console goes out of scope at the end of the function.
    return ScreenText(console->screen);
}

// Adds nothing to the GoogleTest base; TEST_P needs the class to get at the entry through
// GetParam.
class ChartTest : public testing::TestWithParam<ChartCase> {};

TEST_P(ChartTest, DrawsTheWholeScreen)
{
    const ChartCase& chart = GetParam();
    EXPECT_EQ(DrawnScreen(chart.counts, chart.layout), ExpectedScreen(chart.firstRow, chart.rows));
}

// A count that does not fill its last unit still gets it: with the step of 2 in FirstScaled, 19
// draws 10 units, 3 draws 2 and 1 draws 1. TwoDigitLabels has labels of both widths, with the bars
// in the same columns beside them. TwoColumnsApart and OneColumnApart draw the same counts in
// windows of 60 and 40 columns, so only the spacing of the letters differs between them.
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
    {{"ShortWindow"}, {{'E', 45}, {'T', 21}}, 9, FifteenRowChart, FitLayout(100, 15)},
};

// Makes one test of each entry, under the name from CaseName. Two entries of the same name would
// be refused by GoogleTest.
INSTANTIATE_TEST_SUITE_P(Charts, ChartTest, testing::ValuesIn(charts), CaseName<ChartCase>);

TEST(FitLayoutTest, FitsTheLettersAndTheBarsToTheWindow)
{
    // Six rows are kept for what is not a bar, so 23 rows leave 17 units and 12 leave 6, up to a
    // limit of 18. Below 40 columns it is seven, so 30 columns need 25 rows for the full 18. The
    // cases with 29 columns and with 11 rows lie below what is fitted and expect the full layout.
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
    // EXPECT_EQ goes on after a failure, so one run shows each size that is wrong.
    for (const auto& c : cases) {
        ChartLayout layout = FitLayout(c.columns, c.rows);
        EXPECT_EQ(layout.letterSpacing, c.letterSpacing) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.tallestBar, c.tallestBar) << c.columns << "x" << c.rows;
    }
}

TEST(ScaleStepTest, IsTheSmallestStepThatFitsTheTallestBar)
{
    // The pairs lie on either side of a change: 18 units of 2 hold 36, so 37 needs 5, and 18 units
    // of 5 hold 90, so 91 needs 10. INT64_MAX tries the upper end of the type, where the step has
    // 19 digits.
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

} // namespace
