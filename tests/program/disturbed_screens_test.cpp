#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "cases.h"
#include "fixtures.h"
#include "screens.h"
#include "terminal.h"

// While a long count is shown, other things write to the terminal: a shell
// while the program is stopped, the echo of what is typed, a window that
// shrinks and grows back. The final screen is a fast run's all the same,
// and each drawing after a stop or a resize is whole.

namespace {

const std::string SixThousand = ThreeThousand + ThreeThousand;

// What bash writes while a job that was stopped by Ctrl-Z waits, and as it
// goes on after fg.
const char ShellAfterCtrlZ[] = "^Z\r\n[1]+  Stopped                 letterchart -\r\n$ fg\r\nletterchart -\r\n";

// Ctrl-Z while counting, then fg: what the shell wrote goes, the next
// drawing is whole, and so is the final chart.
TEST(DisturbedScreenTest, RepaintsWhatAShellWroteWhileTheProgramWasStopped)
{
    TerminalWindow window;
    window.fed = {{ThreeThousand, "Counted 2.9 KiB"},
                  {"", "Counted 2.9 KiB", 0, 0, "", 2, 0, ShellAfterCtrlZ},
                  {ThreeThousand, "Counted 5.9 KiB"}};
    TerminalRun run = RunInTerminal({"-"}, window);
    std::string chart = WithoutRow(FastRun("stopped_half", ThreeThousand).screen, PromptRowOnTheGrid);
    std::vector<std::string> drawnAfterTheStop;
    for (const std::string& screen : run.screensBefore)
        if (screen.find("letterchart -") != std::string::npos || !drawnAfterTheStop.empty())
            drawnAfterTheStop.push_back(screen);
    ASSERT_FALSE(drawnAfterTheStop.empty()) << "the shell's text never showed";
    bool repainted = false;
    for (const std::string& screen : drawnAfterTheStop)
        repainted = repainted || (screen.find("Counted 2.9 KiB") != std::string::npos &&
                                  WithoutRow(screen, PromptRowOnTheGrid) == chart);
    EXPECT_TRUE(repainted) << "no whole drawing after the stop; the last:\n" << drawnAfterTheStop.back();
    EXPECT_EQ(run.screen, FastRun("stopped_whole", SixThousand).screen);
    EXPECT_EQ(run.status, 0);
}

// The data typed on the terminal itself, slowly, then Ctrl-D, whether it is
// named - or by a name of the terminal: nothing is drawn over what is typed,
// and the chart stands on a cleared screen.
class TypedDataTest : public testing::TestWithParam<NamedCase> {};

TEST_P(TypedDataTest, DrawsNothingWhileTheDataIsTyped)
{
    TerminalWindow window;
    window.fedOnTerminal = true;
    window.fed = {{"Pack my box\r", "Pack my box"},
                  {" with five dozen liquor jugs", "liquor jugs", 0, 0, "", 1, 700},
                  {"\x04\x04", "", 0, 0, "", 1, 700}};
    TerminalRun run = RunInTerminal({GetParam().name}, window);
    for (const std::string& screen : run.screensBefore)
        EXPECT_EQ(screen.find("Counted"), std::string::npos) << screen;
    EXPECT_EQ(run.screen, FastRun("typed", "Pack my box\n with five dozen liquor jugs").screen);
    EXPECT_EQ(run.status, 0);
}

// The names are those of the data's file; gtest names the cases apart.
std::string TypedDataName(const testing::TestParamInfo<NamedCase>& info)
{
    const char* names[] = {"StandardInput", "DevStdin", "DevTty"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Names, TypedDataTest,
                         testing::Values(NamedCase{"-"}, NamedCase{"/dev/stdin"}, NamedCase{"/dev/tty"}),
                         TypedDataName);

// A line typed while a file is counted, where the key is not read from the
// terminal (standard input is /dev/null): the drawings after its echo are
// whole all the same.
TEST(DisturbedScreenTest, RepaintsAfterALineTypedWhereTheKeyIsNotTheTerminal)
{
    TerminalWindow window;
    window.inputAtEnd = true;
    window.fedThroughDescriptor = true;
    window.fed = {{ThreeThousand, "Counted 2.9 KiB"},
                  {"", "Counted 2.9 KiB", 0, 0, "typed\r", 2},
                  {ThreeThousand, "Counted 5.9 KiB"}};
    TerminalRun run = RunInTerminal({FedDescriptorPath}, window);
    std::string last;
    for (const std::string& screen : run.screensBefore)
        if (screen.find("Counted 5.9 KiB") != std::string::npos)
            last = screen;
    ASSERT_NE(last, "") << "the figure did not grow";
    EXPECT_EQ(WithoutRow(last, PromptRowOnTheGrid),
              WithoutRow(FastRun("typed_beside_whole", SixThousand).screen, PromptRowOnTheGrid));
    EXPECT_EQ(run.status, 0);
}

// Enter typed while a slow input is counted: its echo goes with the
// drawing, and the prompt takes it, as a key typed ahead; the cursor ends
// on a line of its own below the chart, as after Enter at the prompt.
TEST(DisturbedScreenTest, EndsAsAfterEnterWhereEnterWasTypedAhead)
{
    TerminalWindow window;
    window.answer = "";
    window.fed = {{ThreeThousand, "Counted 2.9 KiB"}, {"", "", 0, 0, "\r"}, {ThreeThousand, "Counted 5.9 KiB"}};
    TerminalRun run = RunInTerminal({"-"}, window);
    TerminalRun fast = FastRun("typed_ahead_whole", SixThousand);
    EXPECT_EQ(run.finalScreen, fast.finalScreen);
    EXPECT_EQ(run.finalRow, fast.finalRow);
    EXPECT_EQ(run.finalColumn, 0);
    EXPECT_EQ(run.status, 0);
}

// A window shrunk and grown back to its old size before the next drawing:
// the terminal dropped what it clipped, and the next drawing is whole.
TEST(DisturbedScreenTest, RepaintsAfterTheWindowShrankAndGrewBack)
{
    TerminalWindow window;
    window.fed = {{ThreeThousand, "Counted 2.9 KiB"},
                  {"", "", 40, 12},
                  {"", "Counted 2.9 KiB", GridColumns, GridRows, "", 2},
                  {ThreeThousand, "Counted 5.9 KiB"}};
    TerminalRun run = RunInTerminal({"-"}, window);
    std::string chart = WithoutRow(FastRun("resized_half", ThreeThousand).screen, PromptRowOnTheGrid);
    ASSERT_FALSE(run.screensBefore.empty());
    std::string last;
    for (const std::string& screen : run.screensBefore)
        if (Rows(screen).size() == GridRows && screen.find("Counted 2.9 KiB") != std::string::npos)
            last = screen;
    EXPECT_EQ(WithoutRow(last, PromptRowOnTheGrid), chart);
    EXPECT_EQ(run.screen, FastRun("resized_whole", SixThousand).screen);
    EXPECT_EQ(run.status, 0);
}

// A storm of resizes while counting, each one column wider or back: the
// final chart is a fast run's (and, under ThreadSanitizer, no access to what
// the signals' handler notes races with it).
TEST(DisturbedScreenTest, EndsOnAFastRunsScreenAfterAStormOfResizes)
{
    TerminalWindow window;
    FedPart storm{ThreeThousand, "Counted 5.9 KiB"};
    storm.resizesBefore = 60;
    window.fed = {{ThreeThousand, "Counted 2.9 KiB"}, storm};
    TerminalRun run = RunInTerminal({"-"}, window);
    EXPECT_EQ(run.screen, FastRun("storm_whole", SixThousand).screen);
    EXPECT_EQ(run.status, 0);
}

// Ctrl-Z at the prompt, then fg: the chart and the prompt again, whole.
TEST(DisturbedScreenTest, RepaintsThePromptsScreenAfterAStop)
{
    TerminalWindow window;
    window.shellWhileStoppedAtPrompt = ShellAfterCtrlZ;
    TerminalRun run = FastRun("stopped_at_prompt", ThreeThousand, window);
    EXPECT_EQ(run.screen, FastRun("not_stopped", ThreeThousand).screen);
    EXPECT_EQ(run.status, 0);
}

// Another program writes while the prompt waits, then the window changes
// size and back: the chart and the prompt again, whole.
TEST(DisturbedScreenTest, RepaintsThePromptsScreenAfterAResize)
{
    TerminalWindow window;
    window.writtenAtPrompt = "\x1b[5;1Hanother program's text\x1b[20;30H* *";
    TerminalRun run = FastRun("resized_at_prompt", ThreeThousand, window);
    EXPECT_EQ(run.screen, FastRun("not_resized", ThreeThousand).screen);
    EXPECT_EQ(run.status, 0);
}

} // namespace

namespace {

// Ctrl-D at the prompt after the window changed size, once or in a burst:
// the run ends at once, the cursor below the prompt.
struct ResizesCase : NamedCase {
    std::vector<std::pair<int, int>> sizes;
    // The terminal holds the output back, so that the resize back comes
    // while the chart for the first is still going out.
    bool held = false;
};

std::vector<std::pair<int, int>> Burst(int count)
{
    std::vector<std::pair<int, int>> sizes;
    for (int resize = 0; resize < count; ++resize)
        sizes.emplace_back(resize % 2 == 0 ? GridColumns + 1 : GridColumns, GridRows);
    return sizes;
}

class ResizedPromptTest : public testing::TestWithParam<ResizesCase> {};

TEST_P(ResizedPromptTest, EndsAtCtrlD)
{
    TerminalWindow window;
    window.resizedAtPrompt = GetParam().sizes;
    window.outputHeldAtPrompt = GetParam().held;
    window.answer = "\x04";
    TerminalRun run = FastRun("ctrl_d_after_resizes", ThreeThousand, window);
    EXPECT_EQ(run.signal, 0) << "the run did not end at Ctrl-D:\n" << run.finalScreen;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.finalColumn, 0);
    ASSERT_GT(run.finalRow, 0);
    EXPECT_EQ(Rows(run.finalScreen)[run.finalRow - 1].rfind(Prompt, 0), 0u) << run.finalScreen;
}

const ResizesCase resizes[] = {
    {{"OneResizeAndBack"}, {{GridColumns + 1, GridRows}, {GridColumns, GridRows}}},
    {{"BackWhileTheChartGoesOut"}, {{GridColumns + 1, GridRows}, {GridColumns, GridRows}}, true},
    {{"BurstOfFifty"}, Burst(50)},
};

INSTANTIATE_TEST_SUITE_P(Resizes, ResizedPromptTest, testing::ValuesIn(resizes), CaseName<ResizesCase>);

// A resize at the prompt lays the chart out for the window as it is, as a
// fast run in that window draws it; a resize back gives the grid's again.
TEST_P(ResizedPromptTest, ShowsTheChartOfTheWindowAsItIs)
{
    const auto& [columns, rows] = GetParam().sizes.back();
    TerminalWindow window;
    window.resizedAtPrompt = GetParam().sizes;
    TerminalRun run = FastRun("resized_prompt", ThreeThousand, window);
    EXPECT_EQ(run.screen, FastRun("fast_in_window", ThreeThousand, Window(columns, rows)).screen);
    EXPECT_EQ(run.status, 0);
}

const ResizesCase laidOut[] = {
    {{"Smaller"}, {{60, 16}}},
    {{"SmallerAndBack"}, {{60, 16}, {GridColumns, GridRows}}},
    {{"Larger"}, {{100, 30}}},
};

INSTANTIATE_TEST_SUITE_P(Windows, ResizedPromptTest, testing::ValuesIn(laidOut), CaseName<ResizesCase>);

// The terminal drains slowly: the chart is still going out when the program
// is stopped while a shell writes, or when the window takes another size.
// The prompt then waits on the screen of a fast run in that window.
struct HeldOutputCase : NamedCase {
    const char* shell;
    int columns;
    int rows;
};

class HeldOutputTest : public testing::TestWithParam<HeldOutputCase> {};

TEST_P(HeldOutputTest, RepaintsWhatChangedWhileTheChartWentOut)
{
    const HeldOutputCase& c = GetParam();
    TerminalWindow window;
    window.outputHeld = true;
    window.shellWhileHeld = c.shell;
    window.heldResizeColumns = c.columns;
    window.heldResizeRows = c.rows;
    TerminalRun run = FastRun("held", ThreeThousand, window);
    int columns = c.columns > 0 ? c.columns : GridColumns, rows = c.rows > 0 ? c.rows : GridRows;
    EXPECT_EQ(run.screen, FastRun("not_held", ThreeThousand, Window(columns, rows)).screen);
    EXPECT_EQ(run.status, 0);
}

const HeldOutputCase heldOutputs[] = {
    {{"Stopped"}, ShellAfterCtrlZ, 0, 0},
    {{"MadeSmaller"}, nullptr, 60, 16},
    {{"MadeLarger"}, nullptr, 100, 30},
};

INSTANTIATE_TEST_SUITE_P(Disturbances, HeldOutputTest, testing::ValuesIn(heldOutputs), CaseName<HeldOutputCase>);

} // namespace
