#include <gtest/gtest.h>

#include <csignal>
#include <string>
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

// The data typed on the terminal itself, slowly, then Ctrl-D: nothing is
// drawn over what is typed, and the chart stands on a cleared screen.
TEST(DisturbedScreenTest, DrawsNothingWhileTheDataIsTyped)
{
    TerminalWindow window;
    window.fedOnTerminal = true;
    window.fed = {{"Pack my box\r", "Pack my box"},
                  {" with five dozen liquor jugs", "liquor jugs", 0, 0, "", 1, 700},
                  {"\x04\x04", "", 0, 0, "", 1, 700}};
    TerminalRun run = RunInTerminal({"-"}, window);
    for (const std::string& screen : run.screensBefore)
        EXPECT_EQ(screen.find("Counted"), std::string::npos) << screen;
    EXPECT_EQ(run.screen, FastRun("typed", "Pack my box\n with five dozen liquor jugs").screen);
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
