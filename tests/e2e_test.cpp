#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "program.h"
#include "screens.h"

namespace {

const char WorkedExampleRows[] = R"(
 2|    *
 1| *  *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z
)";

const std::string Prompt = " ..... Press 'ANY' Key To Continue .....";

// Names a case in test output instead of dumping its bytes.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

struct WindowCase {
    const char* name;
    TerminalWindow window;
};

void PrintTo(const WindowCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

TerminalWindow Window(int columns, int rows, const char* kind = "xterm-256color")
{
    TerminalWindow window;
    window.columns = columns;
    window.rows = rows;
    window.kind = kind;
    return window;
}

TerminalWindow WithoutSize()
{
    TerminalWindow window;
    window.reportsSize = false;
    return window;
}

// A terminal of the grid's size or larger that takes cursor moves gets the
// chart drawn in place, the prompt on the last row.
class DrawnTerminalTest : public testing::TestWithParam<WindowCase> {};

TEST_P(DrawnTerminalTest, DrawsTheChartAndWaitsForEnter)
{
    TerminalRun run = RunInTerminal({WriteFixture("worked", "Bab")}, GetParam().window);
    EXPECT_EQ(run.screen, ExpectedScreen(16, (std::string(WorkedExampleRows + 1) + "\n\n\n" + Prompt).c_str()));
    // Erasing the scrollback would take the user's history away.
    EXPECT_EQ(run.output.find("\x1b[3J"), std::string::npos);
    EXPECT_EQ(run.status, 0);
}

const WindowCase drawnTerminals[] = {
    {"GridSized", Window(80, 24)},
    {"SizeUnknown", WithoutSize()},
};

INSTANTIATE_TEST_SUITE_P(Windows, DrawnTerminalTest, testing::ValuesIn(drawnTerminals), CaseName<WindowCase>);

// The plain text that a redirected run writes, as a terminal receives it,
// then the prompt on a line of its own after the chart's empty rows.
std::string PlainChartWithPrompt()
{
    std::string text;
    for (const char* c = WorkedExampleRows + 1; *c != '\0'; ++c)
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
    EXPECT_EQ(run.status, 0);
}

const WindowCase plainTerminals[] = {
    {"Dumb", Window(80, 24, "dumb")},
    {"NoTerm", Window(80, 24, nullptr)},
    {"EmptyTerm", Window(80, 24, "")},
    {"OneColumnShort", Window(79, 24)},
    {"OneRowShort", Window(80, 23)},
    {"Small", Window(40, 12)},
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
    std::vector<std::string> rows;
    std::istringstream lines(run.finalScreen);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    EXPECT_EQ(rows[run.finalRow - 1], Prompt);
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

const WindowCase endsOfInput[] = {
    {"CtrlD", Answering(Window(80, 24), "\x04")},
    {"CtrlDOnAPlainTerminal", Answering(Window(80, 24, "dumb"), "\x04")},
    {"InputAtItsEnd", InputAtEnd()},
};

INSTANTIATE_TEST_SUITE_P(Answers, EndOfInputTest, testing::ValuesIn(endsOfInput), CaseName<WindowCase>);

TEST(TerminalTest, ShowsAnErrorAtTheTopLeftOfACleanScreen)
{
    TerminalRun run = RunInTerminal({});
    EXPECT_EQ(run.screen, ExpectedScreen(0, "ERROR (No. 1): Two (2) Command Line Parameters Required..."));
    EXPECT_EQ(run.status, 1);
}

TEST(RedirectedTest, WritesThePlainChartWithoutPromptOrWait)
{
    RedirectedRun run = RunRedirected({WriteFixture("worked", "Bab")});
    EXPECT_EQ(run.output, WorkedExampleRows + 1);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
}

TEST(RedirectedTest, ScalesALargeCountAndSaysSo)
{
    RedirectedRun run = RunRedirected({WriteFixture("scaled", std::string(37, 'e') + "x")});
    EXPECT_EQ(run.output, R"( 8|             *
 7|             *
 6|             *
 5|             *
 4|             *
 3|             *
 2|             *
 1|             *                                                        *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z

 Each * stands for 5 occurrences
)");
    EXPECT_EQ(run.status, 0);
}

TEST(RedirectedTest, RunsInASmallStack)
{
    Redirection redirection;
    redirection.stackBytes = 512 * 1024;
    RedirectedRun run = RunRedirected({WriteFixture("small_stack", "Bab")}, redirection);
    EXPECT_EQ(run.output, WorkedExampleRows + 1);
    EXPECT_EQ(run.status, 0);
}

TEST(RedirectedTest, WaitsWhileANonBlockingPipeIsFull)
{
    // A message far longer than a pipe holds.
    std::string path = "/nonexistent/" + std::string(100000, 'n');
    Redirection redirection;
    redirection.nonBlocking = true;
    redirection.readDelay = std::chrono::milliseconds(200);
    RedirectedRun run = RunRedirected({path}, redirection);
    EXPECT_EQ(run.output, "ERROR (No. 2): File (" + path + ") Not Found\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 1);
}

TEST(RedirectedTest, AFailedWriteEndsWithStatusOne)
{
    Redirection redirection;
    redirection.outputPath = "/dev/full";
    RedirectedRun run = RunRedirected({WriteFixture("full", "Bab")}, redirection);
    EXPECT_EQ(run.errors, "letterchart: write error: No space left on device\n");
    EXPECT_EQ(run.status, 1);
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const ErrorCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class ErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTest, WritesTheNumberedMessageAndEndsWithStatusOne)
{
    RedirectedRun run = RunRedirected(GetParam().arguments);
    EXPECT_EQ(run.output, GetParam().message);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 1);
}

const std::string Usage = "ERROR (No. 1): Two (2) Command Line Parameters Required...\n";

std::string NotFound(const std::string& shownPath)
{
    return "ERROR (No. 2): File (" + shownPath + ") Not Found\n";
}

const std::string LongPath = "/nonexistent/" + std::string(20000, 'n');
// The message fills a row of the grid exactly.
const std::string RowWidePath = "/nonexistent/" + std::string(GridColumns - 32 - 13, 'r');

const ErrorCase errors[] = {
    {"NoArgument", {}, Usage},
    {"TwoArguments", {"a.txt", "b.txt"}, Usage},
    {"MissingFile", {"/nonexistent/book.txt"}, NotFound("/nonexistent/book.txt")},
    {"Directory", {"/"}, NotFound("/")},
    {"ControlBytesInName", {"/nonexistent/\x1b[2J\t\x7f.txt"}, NotFound("/nonexistent/\\x1B[2J\\x09\\x7F.txt")},
    {"C1ControlsInName", {"/nonexistent/\x9b" "2J\xc2\x9b" "2J\xc2\x85.txt"},
     NotFound("/nonexistent/\\x9B2J\\xC2\\x9B2J\\xC2\\x85.txt")},
    {"Utf8NameAsItIs", {"/nonexistent/\xc3\xa9t\xc3\xa9 \xce\xa9 \xe2\x82\xac \xf0\x9f\x98\x80.txt"},
     NotFound("/nonexistent/\xc3\xa9t\xc3\xa9 \xce\xa9 \xe2\x82\xac \xf0\x9f\x98\x80.txt")},
    {"BrokenUtf8InName", {"/nonexistent/\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82.txt \xa9 \xc3"},
     NotFound("/nonexistent/\\xC0\\xAF \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80 \\xE2\\x82.txt \\xA9 \\xC3")},
    {"LongName", {LongPath}, NotFound(LongPath)},
    {"NameFillsTheRow", {RowWidePath}, NotFound(RowWidePath)},
    {"ReadFails", {"/proc/self/mem"}, "ERROR (No. 3): File (/proc/self/mem) Could Not Be Read\n"},
};

INSTANTIATE_TEST_SUITE_P(Errors, ErrorTest, testing::ValuesIn(errors), CaseName<ErrorCase>);

} // namespace
