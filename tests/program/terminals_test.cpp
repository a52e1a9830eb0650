// The program on a terminal: the chart drawn in place or as plain text,
// the prompt and the key that ends the run, and input from the terminal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases.h"
#include "fixtures.h"
#include "screens.h"
#include "terminal.h"

namespace {

TerminalWindow WithoutSize()
{
    TerminalWindow window;
    window.reportsSize = false;
    return window;
}

TerminalWindow NonBlocking(TerminalWindow window)
{
    window.nonBlocking = true;
    return window;
}

// A terminal of the grid's size or larger that takes cursor moves gets the
// chart drawn in place, the prompt on the last row.
class DrawnTerminalTest : public testing::TestWithParam<WindowCase> {};

TEST_P(DrawnTerminalTest, DrawsTheChartAndWaitsForEnter)
{
    TerminalRun run = RunInTerminal({WriteFixture("worked", "Bab")}, GetParam().window);
    EXPECT_EQ(run.screen, WorkedExampleScreen(GetParam().window.rows));
    // Erasing the scrollback would take the user's history away.
    EXPECT_EQ(run.output.find("\x1b[3J"), std::string::npos);
    EXPECT_TRUE(run.waitedAtPrompt);
    EXPECT_LT(run.cpuSecondsWaiting, MostCpuSecondsWaiting);
    EXPECT_EQ(run.status, 0);
}

const WindowCase drawnTerminals[] = {
    {{"GridSized"}, Window(80, 24)},
    {{"SizeUnknown"}, WithoutSize()},
    {{"OverEarlierText"}, WithEarlierText(Window(80, 24))},
    {{"LargerOverEarlierText"}, WithEarlierText(Window(100, 30))},
    {{"NonBlocking"}, NonBlocking(Window(80, 24))},
};

INSTANTIATE_TEST_SUITE_P(Windows, DrawnTerminalTest, testing::ValuesIn(drawnTerminals), CaseName<WindowCase>);

// The plain text that a redirected run writes, as a terminal receives it,
// then the prompt on a line of its own after the chart's empty rows.
std::string PlainChartWithPrompt()
{
    std::string text;
    for (const char* c = WorkedExampleRows; *c != '\0'; ++c)
        text += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
    return text + "\r\n\r\n\r\n" + Prompt;
}

// A terminal that takes no cursor moves, or is too small for the grid, gets
// plain text and not a single escape byte, and still the prompt and the wait.
class PlainTerminalTest : public testing::TestWithParam<WindowCase> {};

TEST_P(PlainTerminalTest, WritesThePlainChartThenWaitsForEnter)
{
    TerminalRun run = RunInTerminal({WriteFixture("plain", "Bab")}, GetParam().window);
    EXPECT_EQ(run.output, PlainChartWithPrompt());
    EXPECT_LT(run.cpuSecondsWaiting, MostCpuSecondsWaiting);
    EXPECT_EQ(run.status, 0);
}

const WindowCase plainTerminals[] = {
    {{"Dumb"}, Window(80, 24, "dumb")},  {{"NoTerm"}, Window(80, 24, nullptr)},
    {{"EmptyTerm"}, Window(80, 24, "")}, {{"OneRowShort"}, Window(80, 23)},
    {{"TooShortToFit"}, Window(80, 11)}, {{"NonBlockingPlain"}, NonBlocking(Window(80, 24, "dumb"))},
};

INSTANTIATE_TEST_SUITE_P(Windows, PlainTerminalTest, testing::ValuesIn(plainTerminals), CaseName<WindowCase>);

// Ctrl-D at the prompt, or input at its end, leaves the cursor at the start
// of the line below the prompt, where the shell's prompt goes.
class EndOfInputTest : public testing::TestWithParam<WindowCase> {};

TEST_P(EndOfInputTest, EndsThePromptsLine)
{
    TerminalRun run = RunInTerminal({WriteFixture("end_of_input", "Bab")}, GetParam().window);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.finalColumn, 0);
    ASSERT_GT(run.finalRow, 0);
    std::vector<std::string> rows = Rows(run.finalScreen);
    // The prompt, and what was typed after it.
    EXPECT_EQ(rows[run.finalRow - 1].rfind(Prompt, 0), 0u) << rows[run.finalRow - 1];
}

TerminalWindow Answering(TerminalWindow window, const char* answer)
{
    window.answer = answer;
    return window;
}

TerminalWindow InputAtEnd()
{
    TerminalWindow window;
    window.inputAtEnd = true;
    window.answer = "";
    return window;
}

TerminalWindow KeyFromAPipe()
{
    TerminalWindow window;
    window.pipedInput = "y\n";
    window.answer = "";
    return window;
}

const WindowCase endsOfInput[] = {
    {{"CtrlD"}, Answering(Window(80, 24), "\x04")},
    {{"CtrlDOnAPlainTerminal"}, Answering(Window(80, 24, "dumb"), "\x04")},
    {{"KeyThenCtrlD"}, Answering(Window(80, 24), "x\x04")},
    {{"KeyThenCtrlDOnAPlainTerminal"}, Answering(Window(80, 24, "dumb"), "x\x04")},
    // The terminal echoes Enter: the line needs no other end.
    {{"KeyThenEnter"}, Answering(Window(80, 24), "y\r")},
    {{"KeyThenEnterOnAPlainTerminal"}, Answering(Window(80, 24, "dumb"), "y\r")},
    {{"InputAtItsEnd"}, InputAtEnd()},
    {{"KeyFromAPipe"}, KeyFromAPipe()},
};

INSTANTIATE_TEST_SUITE_P(Answers, EndOfInputTest, testing::ValuesIn(endsOfInput), CaseName<WindowCase>);

// Where nobody can answer a prompt (no controlling terminal to read the key
// from), there is none, and the cursor ends on a blank line below the chart,
// where the shell's prompt goes.
class NobodyToAnswerTest : public testing::TestWithParam<WindowCase> {};

TEST_P(NobodyToAnswerTest, EndsBelowTheChartWithoutAPrompt)
{
    TerminalWindow window = GetParam().window;
    window.pipedInput = "Bab";
    window.noControllingTerminal = true;
    TerminalRun run = RunInTerminal({"-"}, window);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.finalScreen.find(Prompt), std::string::npos);
    std::vector<std::string> rows = Rows(run.finalScreen);
    EXPECT_EQ(run.finalColumn, 0);
    ASSERT_LT(run.finalRow, static_cast<int>(rows.size()));
    EXPECT_EQ(rows[run.finalRow], "");
    int letterRow = 0;
    while (letterRow < run.finalRow && rows[letterRow].find(" A  B  C") == std::string::npos)
        ++letterRow;
    EXPECT_LT(letterRow, run.finalRow) << run.finalScreen;
}

const WindowCase nobodyToAnswer[] = {
    {{"Drawn"}, Window(80, 24)},
    {{"Plain"}, Window(80, 24, "dumb")},
};

INSTANTIATE_TEST_SUITE_P(Windows, NobodyToAnswerTest, testing::ValuesIn(nobodyToAnswer), CaseName<WindowCase>);

// Ctrl-D after a line of any length typed at the prompt ends the run at
// once, also where the line fills the program's reads exactly.
TEST(TerminalTest, EndsAtCtrlDWhateverTheLengthTyped)
{
    for (std::size_t length : {255, 256, 257, 512}) {
        std::string answer = std::string(length, 'y') + "\x04";
        TerminalWindow window;
        window.answer = answer.c_str();
        TerminalRun run = RunInTerminal({WriteFixture("ctrl_d_after_line", "Bab")}, window);
        EXPECT_EQ(run.status, 0) << length << " typed";
        EXPECT_EQ(run.finalColumn, 0) << length << " typed";
    }
}

// With standard input closed, - names no file, even on a terminal that
// the key then comes from.
TEST(TerminalTest, SaysStandardInputIsNotThereWhenItIsClosed)
{
    TerminalWindow window;
    window.inputClosed = true;
    window.typed = "Bab\n\x04";
    TerminalRun run = RunInTerminal({"-"}, window);
    EXPECT_EQ(run.finalScreen.rfind("ERROR (No. 2): File (-) Not Found\n", 0), 0u) << run.finalScreen;
    EXPECT_EQ(run.status, 1);
}

// A message where nobody can answer (the data on standard input, and no
// controlling terminal for the key): no prompt, and the cursor on the line
// below the message.
TEST(TerminalTest, LeavesTheCursorBelowAMessageWithNobodyToAnswer)
{
    TerminalWindow window;
    window.noControllingTerminal = true;
    window.inputClosed = true;
    TerminalRun run = RunInTerminal({"-"}, window);
    EXPECT_EQ(run.finalScreen, ExpectedScreen(0, "ERROR (No. 2): File (-) Not Found"));
    EXPECT_EQ(run.finalRow, 1);
    EXPECT_EQ(run.finalColumn, 0);
    EXPECT_EQ(run.status, 1);
}

// A key piped in longer than a read takes: the whole line goes, and the
// next command gets nothing of it.
TEST(TerminalTest, TakesTheWholeLineOfAPipedKey)
{
    static const std::string longLine = std::string(300, 'y') + "\n";
    TerminalWindow window;
    window.pipedInput = longLine.c_str();
    window.answer = "";
    window.showLeftOver = true;
    TerminalRun run = RunInTerminal({WriteFixture("long_piped_key", "Bab")}, window);
    EXPECT_NE(run.finalScreen.find("left over: 0 bytes"), std::string::npos) << run.finalScreen;
    EXPECT_EQ(run.status, 0);
}

TEST(TerminalTest, TakesTheWholeLineTypedAtThePrompt)
{
    static const std::string longLine = std::string(300, 'y') + "\r";
    TerminalWindow window;
    window.answer = longLine.c_str();
    window.showLeftOver = true;
    TerminalRun run = RunInTerminal({WriteFixture("long_line", "Bab")}, window);
    EXPECT_NE(run.finalScreen.find("left over: 0 bytes"), std::string::npos) << run.finalScreen;
    EXPECT_EQ(run.status, 0);
}

// With the data on standard input, the key comes from the controlling
// terminal: the chart of the data, then a wait for the user.
class StandardInputOnATerminalTest : public testing::TestWithParam<WindowCase> {};

TEST_P(StandardInputOnATerminalTest, ChartsTheDataThenWaitsForTheTerminal)
{
    TerminalRun run = RunInTerminal({"-"}, GetParam().window);
    EXPECT_EQ(run.screen, WorkedExampleScreen());
    EXPECT_TRUE(run.waitedAtPrompt);
    EXPECT_EQ(run.status, 0);
}

TerminalWindow PipedData()
{
    TerminalWindow window;
    window.pipedInput = "Bab";
    return window;
}

// Typed at the terminal up to Ctrl-D, which ends the data.
TerminalWindow TypedData()
{
    TerminalWindow window;
    window.typed = "Ba\nb\n\x04";
    return window;
}

const WindowCase standardInputs[] = {
    {{"DataFromAPipe"}, PipedData()},
    {{"DataTypedAtTheTerminal"}, TypedData()},
};

INSTANTIATE_TEST_SUITE_P(Inputs, StandardInputOnATerminalTest, testing::ValuesIn(standardInputs), CaseName<WindowCase>);

} // namespace
