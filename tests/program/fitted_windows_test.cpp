// The program in windows too small for the grid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases.h"
#include "fixtures.h"
#include "screens.h"
#include "terminal.h"

namespace {

// A window too narrow or too short for the grid gets the plain text laid
// out to fit it, as the chart draws it for that window (the layouts' own
// screens are the chart's tests), and the prompt, all on the screen at
// once.
struct FittedCase : NamedCase {
    TerminalWindow window;
    std::string bytes;
};

class FittedChartTest : public testing::TestWithParam<FittedCase> {};

TEST_P(FittedChartTest, ShowsTheWholeChartWithinTheWindow)
{
    const FittedCase& fitted = GetParam();
    std::vector<unsigned char> bytes(fitted.bytes.begin(), fitted.bytes.end());
    LetterCounts counts = {};
    CountBeforeEnd(bytes, counts);
    std::string plain = PlainTextOfChart(counts, fitted.window.columns, fitted.window.rows);
    TerminalRun run = RunInTerminal({WriteFixture(fitted.name, fitted.bytes)}, fitted.window);
    EXPECT_EQ(run.screen, ExpectedScreen(0, plain.c_str(), fitted.window.rows));
    EXPECT_TRUE(run.waitedAtPrompt);
    EXPECT_EQ(run.status, 0);
}

const FittedCase fittedCharts[] = {
    {{"SixtyColumns"}, Window(60, 24), "Babz"},
    {{"FortyColumns"}, Window(40, 24), "Babz"},
    {{"FifteenRows"}, Window(100, 15), std::string(45, 'e') + std::string(21, 't')},
    {{"EighteenInFifteenRows"}, Window(100, 15), std::string(18, 'e')},
    {{"ThirtyColumns"}, Window(30, 24), std::string(37, 'e') + "x"},
    {{"ThirtyNineColumnsTwelveRows"}, Window(39, 12), std::string(45, 'e') + "t"},
    {{"ThirtyFiveColumnsFullHeight"}, Window(35, 24), std::string(17, 'q')},
};

INSTANTIATE_TEST_SUITE_P(Windows, FittedChartTest, testing::ValuesIn(fittedCharts), CaseName<FittedCase>);

} // namespace
