#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <string>
#include <vector>

#include "base/sizes.h"
#include "cases.h"
#include "fixtures.h"
#include "process.h"
#include "screens.h"
#include "terminal.h"

// A long count shows its work: the chart of the counts so far and how far
// it has got, until the final chart, which is a fast run's.

namespace {

// Whether the text has the pattern's form: '#' stands for a number (digits
// and points), '@' for a word (a unit such as KiB or s), any other character
// for itself.
bool HasForm(const char* text, const char* pattern)
{
    if (*pattern == '\0')
        return *text == '\0';
    if (*pattern != '#' && *pattern != '@')
        return *text == *pattern && HasForm(text + 1, pattern + 1);
    auto belongs = [pattern](char c) {
        unsigned char byte = static_cast<unsigned char>(c);
        return *pattern == '#' ? std::isdigit(byte) || c == '.' : std::isalpha(byte);
    };
    for (const char* end = text; *end != '\0' && belongs(*end);)
        if (HasForm(++end, pattern + 1))
            return true;
    return false;
}

// Whether a screen shown before the prompt has a figure of the form on the
// prompt's row. The one where the figure first shows may hold part of it:
// the terminal may read a drawing in parts.
bool ShowsFigureOfForm(const TerminalRun& run, const char* form)
{
    for (const std::string& screen : run.screensBefore) {
        std::vector<std::string> rows = Rows(screen);
        if (rows.size() > PromptRowOnTheGrid && HasForm(rows[PromptRowOnTheGrid].c_str(), form))
            return true;
    }
    return false;
}

// Each screen that shows the text, in the order shown.
std::vector<std::string> ScreensShowing(const TerminalRun& run, const std::string& text)
{
    std::vector<std::string> screens;
    for (const std::string& screen : run.screensBefore)
        if (screen.find(text) != std::string::npos)
            screens.push_back(screen);
    return screens;
}

// The first screen shown before the prompt that holds the text, or "".
std::string ScreenShowing(const TerminalRun& run, const std::string& text)
{
    std::vector<std::string> screens = ScreensShowing(run, text);
    return screens.empty() ? "" : screens.front();
}

TerminalWindow FedInTwoParts(TerminalWindow window = {})
{
    window.fed = {{ThreeThousand, "Counted 2.9 KiB"}, {ThreeThousand, "Counted 5.9 KiB"}};
    return window;
}

TerminalWindow Dumb()
{
    TerminalWindow window;
    window.kind = "dumb";
    return window;
}

// A plain window resized before anything is drawn, the program told
// nothing of it (it started with SIGWINCH ignored), ends with the chart of
// its new size.
TEST(ProgressTest, FitsAPlainTerminalResizedBeforeTheFirstDrawing)
{
    TerminalWindow window = Window(60, GridRows, "dumb");
    window.ignoredSignals = {SIGWINCH};
    FedPart resize{"", "Counted", 40, GridRows};
    resize.whenAsleep = true;
    window.fed = {resize, {ThreeThousand, "Counted 2.9 KiB"}, {ThreeThousand, "Counted 5.9 KiB"}};
    TerminalRun run = RunInTerminal({"-"}, window);
    EXPECT_EQ(run.screen,
              FastRun("narrowed_plain", ThreeThousand + ThreeThousand, Window(40, GridRows, "dumb")).screen);
    EXPECT_EQ(run.status, 0);
}

// The first part stays on the screen for three drawings, the later ones
// with the same bars and a new figure.
TEST(ProgressTest, DrawsTheChartSoFarWhileAPipeIsSlow)
{
    TerminalWindow window;
    window.fed = {{ThreeThousand, "Counted 2.9 KiB", 0, 0, "", 3}, {ThreeThousand, "Counted 5.9 KiB"}};
    TerminalRun run = RunInTerminal({"-"}, window);
    std::vector<std::string> firstPart = ScreensShowing(run, " Counted 2.9 KiB at ");
    ASSERT_GE(firstPart.size(), 3u) << "the figure of the first part was not drawn three times";
    std::string chart = WithoutRow(FastRun("half", ThreeThousand).screen, PromptRowOnTheGrid);
    for (std::size_t drawing = 0; drawing < 3; ++drawing)
        EXPECT_EQ(WithoutRow(firstPart[drawing], PromptRowOnTheGrid), chart) << "drawing " << drawing;
    EXPECT_TRUE(ShowsFigureOfForm(run, " Counted 2.9 KiB at # @/s")) << firstPart[0];
    EXPECT_NE(ScreenShowing(run, " Counted 5.9 KiB at "), "") << "the figure did not grow";
    EXPECT_EQ(run.screen, FastRun("whole", ThreeThousand + ThreeThousand).screen);
    EXPECT_EQ(run.status, 0);
}

TEST(ProgressTest, ShowsOneLineOnAPlainTerminalAndErasesIt)
{
    TerminalRun run = RunInTerminal({"-"}, FedInTwoParts(Dumb()));
    std::string shown = ScreenShowing(run, "Counted 2.9 KiB at ");
    ASSERT_NE(shown, "");
    EXPECT_EQ(Rows(shown).size(), static_cast<std::size_t>(GridRows));
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.screen, FastRun("plain_whole", ThreeThousand + ThreeThousand, Dumb()).screen);
    EXPECT_EQ(run.status, 0);
}

// A window made small while counting gets the chart of its new size.
TEST(ProgressTest, LaysTheChartOutForTheWindowAsItIs)
{
    TerminalWindow window;
    window.fed = {{ThreeThousand, "Counted 2.9 KiB"}, {ThreeThousand, "Counted 5.9 KiB", 40, 15}};
    TerminalRun run = RunInTerminal({"-"}, window);
    TerminalWindow small;
    small.columns = 40;
    small.rows = 15;
    EXPECT_EQ(run.screen, FastRun("small_whole", ThreeThousand + ThreeThousand, small).screen);
    EXPECT_EQ(run.status, 0);
}

// A signal that ends the run by default, while the count is shown or at
// the prompt, ends it by that same signal, the cursor at the start of the
// line below everything shown, where the shell's prompt goes.
struct EndingSignalCase : NamedCase {
    const char* kind;
    int columns;
    int rows;
    // Typed while counting (Ctrl-C), or sent then, or sent at the prompt.
    const char* typed;
    int signal;
    bool atPrompt;
    // The text on the row above the cursor.
    const char* lastShown;
};

class EndingSignalTest : public testing::TestWithParam<EndingSignalCase> {};

TEST_P(EndingSignalTest, LeavesTheCursorBelowWhatWasShown)
{
    const EndingSignalCase& c = GetParam();
    TerminalWindow window = Window(c.columns, c.rows, c.kind);
    if (c.atPrompt && *c.typed != '\0') {
        window.answer = c.typed;
    } else if (c.atPrompt) {
        window.signalAtPrompt = c.signal;
    } else {
        FedPart signalled{"", "", 0, 0, c.typed};
        signalled.signal = *c.typed == '\0' ? c.signal : 0;
        window.fed = {{ThreeThousand, "Counted 2.9 KiB"}, signalled};
        window.fedPipeHeldOpen = true;
    }
    TerminalRun run = c.atPrompt ? FastRun("signalled_at_prompt", ThreeThousand, window) : RunInTerminal({"-"}, window);
    EXPECT_EQ(run.signal, c.signal) << "status " << run.status;
    std::vector<std::string> rows = Rows(run.finalScreen);
    EXPECT_EQ(run.finalColumn, 0);
    ASSERT_GT(run.finalRow, 0);
    for (int row = run.finalRow; row < static_cast<int>(rows.size()); ++row)
        EXPECT_EQ(rows[row], "") << "row " << row << " of\n" << run.finalScreen;
    EXPECT_NE(rows[run.finalRow - 1].find(c.lastShown), std::string::npos) << run.finalScreen;
}

const EndingSignalCase endingSignals[] = {
    {{"CtrlC"}, "xterm-256color", 80, 24, "\x03", SIGINT, false, "Counted 2.9 KiB"},
    {{"CtrlCOnAPlainTerminal"}, "dumb", 80, 24, "\x03", SIGINT, false, "Counted 2.9 KiB"},
    {{"Term"}, "xterm-256color", 80, 24, "", SIGTERM, false, "Counted 2.9 KiB"},
    {{"Quit"}, "xterm-256color", 80, 24, "", SIGQUIT, false, "Counted 2.9 KiB"},
    {{"HangUp"}, "xterm-256color", 80, 24, "", SIGHUP, false, "Counted 2.9 KiB"},
    {{"User1"}, "xterm-256color", 80, 24, "", SIGUSR1, false, "Counted 2.9 KiB"},
    {{"User2"}, "xterm-256color", 80, 24, "", SIGUSR2, false, "Counted 2.9 KiB"},
    {{"Alarm"}, "xterm-256color", 80, 24, "", SIGALRM, false, "Counted 2.9 KiB"},
    {{"TermOnAPlainTerminal"}, "dumb", 80, 24, "", SIGTERM, false, "Counted 2.9 KiB"},
    {{"TermAtThePrompt"}, "xterm-256color", 80, 24, "", SIGTERM, true, "Press 'ANY' Key"},
    {{"CtrlCAtThePrompt"}, "xterm-256color", 80, 24, "\x03", SIGINT, true, "Press 'ANY' Key"},
    {{"TermAtThePromptOfAPlainTerminal"}, "dumb", 80, 24, "", SIGTERM, true, "Press 'ANY' Key"},
    {{"CtrlCAtThePromptOfAPlainTerminal"}, "dumb", 80, 24, "\x03", SIGINT, true, "Press 'ANY' Key"},
    {{"HangUpAtThePromptOfASmallWindow"}, "xterm-256color", 60, 20, "", SIGHUP, true, "Press 'ANY' Key"},
};

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, testing::ValuesIn(endingSignals), CaseName<EndingSignalCase>);

// A signal that the program was started with ignored (as under nohup)
// stays ignored while the count is shown: the run goes on to its chart.
TEST(EndingSignalTest, LeavesASignalIgnoredAtStartIgnored)
{
    TerminalWindow window;
    window.ignoredSignals = {SIGINT, SIGTERM};
    FedPart signalled{"", "Counted 2.9 KiB", 0, 0, "\x03", 2};
    signalled.signal = SIGTERM;
    window.fed = {{ThreeThousand, "Counted 2.9 KiB"}, signalled, {ThreeThousand, "Counted 5.9 KiB"}};
    TerminalRun run = RunInTerminal({"-"}, window);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.screen, FastRun("ignored_whole", ThreeThousand + ThreeThousand).screen);
}

// A signal that ends the run, sent just before the data ends: the run ends
// by it, below what was shown, with no final chart and no prompt.
TEST(EndingSignalTest, EndsBeforeTheChartWhereItCameAsTheDataEnded)
{
    TerminalWindow window;
    FedPart last{ThreeThousand, ""};
    last.signal = SIGTERM;
    last.endsTheData = true;
    window.fed = {{ThreeThousand, "Counted 2.9 KiB"}, last};
    TerminalRun run = RunInTerminal({"-"}, window);
    EXPECT_EQ(run.signal, SIGTERM) << "status " << run.status;
    EXPECT_FALSE(run.waitedAtPrompt);
    EXPECT_EQ(run.finalScreen.find(Prompt), std::string::npos) << run.finalScreen;
}

// The first drawing comes no sooner than half a second after the start,
// though the first bytes come at once.
TEST(ProgressTest, DrawsNothingForHalfASecond)
{
    TerminalWindow window;
    window.fed = {{ThreeThousand, "Counted 2.9 KiB"}, {ThreeThousand, "Counted 5.9 KiB"}};
    TerminalRun run = RunInTerminal({"-"}, window);
    std::size_t first = 0;
    while (first < run.screensBefore.size() && run.screensBefore[first].find("Counted") == std::string::npos)
        ++first;
    ASSERT_LT(first, run.screensBefore.size()) << "nothing shown while counting";
    EXPECT_GE(run.secondsBefore[first], 0.5) << run.screensBefore[first];
}

// A plain window resized to another plain size while counting ends with
// the chart of its new size.
TEST(ProgressTest, FitsAPlainTerminalResizedWhileCounting)
{
    TerminalWindow window = Dumb();
    window.fed = {{ThreeThousand, "Counted 2.9 KiB"}, {ThreeThousand, "Counted 5.9 KiB", 40, GridRows}};
    TerminalRun run = RunInTerminal({"-"}, window);
    TerminalWindow narrow = Dumb();
    narrow.columns = 40;
    EXPECT_EQ(run.screen, FastRun("narrow_plain_whole", ThreeThousand + ThreeThousand, narrow).screen);
    EXPECT_EQ(run.status, 0);
}

// A scale that changes between two drawings redraws the bars: the step of
// 2 with A 15 and B 1 units, then the step of 5 with A 15 and B 2, each
// drawing as the chart of its counts.
TEST(ProgressTest, RedrawsTheBarsWhereTheScaleChanged)
{
    std::string first = std::string(30, 'a') + std::string(2, 'b');
    std::string second = std::string(45, 'a') + std::string(8, 'b');
    TerminalWindow window;
    window.fed = {{first, "Counted 32 B"}, {second, "Counted 85 B"}};
    TerminalRun run = RunInTerminal({"-"}, window);
    for (const auto& [shown, counted] : {std::pair{"Counted 32 B", first}, std::pair{"Counted 85 B", first + second}}) {
        std::string screen = ScreenShowing(run, shown);
        ASSERT_NE(screen, "") << shown;
        EXPECT_EQ(WithoutRow(screen, PromptRowOnTheGrid),
                  WithoutRow(FastRun("rescaled", counted).screen, PromptRowOnTheGrid));
    }
}

class SlowFileTest : public ReadShimmedTest {};

// A file read slowly by several threads, its data ending at 30 %, its
// letters A before the end and Z after it: the share grows, and no chunk
// after the end ever shows.
TEST_F(SlowFileTest, ShowsTheShareCountedAndNothingPastTheEnd)
{
    std::size_t size = 16_MiB, end = size * 3 / 10;
    std::string bytes = std::string(end, 'a') + '\x1a' + std::string(size - end - 1, 'z');
    TerminalWindow window;
    window.environment = ReadFault("LETTERCHART_FAULT_DELAY=150");
    TerminalRun run = RunInTerminal({WriteFixture("slow_end", bytes)}, window);
    std::string shown = ScreenShowing(run, " of 16.0 MiB (");
    ASSERT_NE(shown, "") << "no share shown";
    EXPECT_TRUE(ShowsFigureOfForm(run, " Counted # @ of 16.0 MiB (# %) at # @/s, # @ left")) << shown;
    constexpr int ColumnOfZ = 79;
    for (const std::string& screen : run.screensBefore)
        for (const std::string& row : Rows(screen))
            ASSERT_FALSE(row.size() > ColumnOfZ && row[ColumnOfZ] == '*' && row.find('|') == 2) << screen;
    EXPECT_EQ(run.screen, FastRun("fast_end", bytes).screen);
    EXPECT_EQ(run.status, 0);
}

// Standard input that stands in the middle of its file: the figure's size
// is what is left of it.
TEST_F(SlowFileTest, ShowsTheSizeLeftOfAFileStandingMidway)
{
    std::string path = WriteFixture("slow_midway", std::string(16_MiB, 'e'));
    TerminalWindow window;
    window.environment = ReadFault("LETTERCHART_FAULT_DELAY=100");
    window.inputPath = path.c_str();
    window.inputOffset = static_cast<long>(6_MiB);
    TerminalRun run = RunInTerminal({"-"}, window);
    EXPECT_NE(ScreenShowing(run, " of 10.0 MiB ("), "") << "no size of 10.0 MiB shown";
    EXPECT_EQ(run.status, 0);
}

// A read that fails after the count was shown: the message on a cleared
// screen, as after a fast run of the same fault (where a long path wraps
// the message, it wraps alike). The fault stands in the ninth chunk, which
// no reader starts before two slow rounds of chunks.
TEST_F(SlowFileTest, ClearsWhatWasShownForAMessage)
{
    std::string path = WriteFixture("slow_fault", std::string(16_MiB, 'e'));
    TerminalWindow window;
    window.environment = ReadFault("LETTERCHART_FAULT_AT=" + std::to_string(8_MiB + 1));
    TerminalRun fast = RunInTerminal({path}, window);
    window.environment.push_back("LETTERCHART_FAULT_DELAY=100");
    TerminalRun run = RunInTerminal({path}, window);
    ASSERT_NE(ScreenShowing(run, " of 16.0 MiB ("), "") << "nothing shown while counting";
    EXPECT_NE(fast.finalScreen.find("ERROR (No. 3): File ("), std::string::npos) << fast.finalScreen;
    EXPECT_EQ(run.finalScreen, fast.finalScreen);
    EXPECT_EQ(run.status, 1);
}

} // namespace
