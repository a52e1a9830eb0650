#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "program.h"
#include "screens.h"

namespace {

const std::string Prompt = PromptRow;

// The worked example on the grid, and the prompt on its row, in a window
// of so many rows.
std::string WorkedExampleScreen(int rows = GridRows)
{
    return ExpectedScreen(16, (std::string(WorkedExampleRows) + "\n\n\n" + Prompt).c_str(), rows);
}

struct WindowCase : NamedCase {
    TerminalWindow window;
};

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

TerminalWindow WithEarlierText(TerminalWindow window)
{
    window.earlier = EarlierText;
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
    EXPECT_EQ(run.status, 0);
}

const WindowCase drawnTerminals[] = {
    {{"GridSized"}, Window(80, 24)},
    {{"SizeUnknown"}, WithoutSize()},
    {{"OverEarlierText"}, WithEarlierText(Window(80, 24))},
    {{"LargerOverEarlierText"}, WithEarlierText(Window(100, 30))},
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
    EXPECT_EQ(run.status, 0);
}

const WindowCase plainTerminals[] = {
    {{"Dumb"}, Window(80, 24, "dumb")},
    {{"NoTerm"}, Window(80, 24, nullptr)},
    {{"EmptyTerm"}, Window(80, 24, "")},
    {{"OneRowShort"}, Window(80, 23)},
    {{"TooShortToFit"}, Window(80, 11)},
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
    {{"InputAtItsEnd"}, InputAtEnd()},
    {{"KeyFromAPipe"}, KeyFromAPipe()},
};

INSTANTIATE_TEST_SUITE_P(Answers, EndOfInputTest, testing::ValuesIn(endsOfInput), CaseName<WindowCase>);

// A window too narrow or too short for the grid gets the plain text laid
// out to fit it: every bar on its letter, no line wider than the window,
// and the whole chart with the prompt on the screen at once.
struct FittedCase : NamedCase {
    TerminalWindow window;
    std::string bytes;
    std::string rows;
};

class FittedChartTest : public testing::TestWithParam<FittedCase> {};

TEST_P(FittedChartTest, ShowsTheWholeChartWithinTheWindow)
{
    const FittedCase& fitted = GetParam();
    TerminalRun run = RunInTerminal({WriteFixture(fitted.name, fitted.bytes)}, fitted.window);
    EXPECT_EQ(run.screen, ExpectedScreen(0, fitted.rows.c_str(), fitted.window.rows));
    EXPECT_TRUE(run.waitedAtPrompt);
    EXPECT_EQ(run.status, 0);
}

const FittedCase fittedCharts[] = {
    {{"SixtyColumns"}, Window(60, 24), "Babz", R"(
 2|   *
 1| * *                                               *
 -+ - - - - - - - - - - - - - - - - - - - - - - - - - -
  | A B C D E F G H I J K L M N O P Q R S T U V W X Y Z



 ..... Press 'ANY' Key To Continue .....)"},
    {{"FortyColumns"}, Window(40, 24), "Babz", R"(
 2|  *
 1| **                       *
 -+ --------------------------
  | ABCDEFGHIJKLMNOPQRSTUVWXYZ



 ..... Press 'ANY' Key To Continue .....)"},
    {{"FifteenRows"}, Window(100, 15), std::string(45, 'e') + std::string(21, 't'),
     std::string(FifteenRowChart) + "\n\n" + Prompt},
};

INSTANTIATE_TEST_SUITE_P(Windows, FittedChartTest, testing::ValuesIn(fittedCharts), CaseName<FittedCase>);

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

INSTANTIATE_TEST_SUITE_P(Inputs, StandardInputOnATerminalTest, testing::ValuesIn(standardInputs),
                         CaseName<WindowCase>);

// Help and the version go to standard output as they are: no clearing, not
// a single escape byte, no wait, on a terminal or off it.
struct InformationCase : NamedCase {
    const char* argument;
    std::vector<std::string> shows;
};

class InformationTest : public testing::TestWithParam<InformationCase> {};

TEST_P(InformationTest, AnswersWithoutDrawing)
{
    const InformationCase& information = GetParam();
    RedirectedRun redirected = RunRedirected({information.argument});
    for (const std::string& shown : information.shows)
        EXPECT_NE(redirected.output.find(shown), std::string::npos) << shown;
    EXPECT_EQ(redirected.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(redirected.errors, "");
    EXPECT_EQ(redirected.status, 0);

    TerminalRun onTerminal = RunInTerminal({information.argument});
    EXPECT_EQ(onTerminal.output.find('\x1b'), std::string::npos);
    std::string lines;
    for (char c : redirected.output)
        lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(onTerminal.output, lines);
    EXPECT_EQ(onTerminal.status, 0);
}

const std::vector<std::string> HelpShows = {"Usage: letterchart ", "letterchart -\n", "FILE", "--help",
                                            "--version", "Exit status", "man letterchart"};

const InformationCase informations[] = {
    {{"Help"}, "--help", HelpShows},
    {{"ShortHelp"}, "-h", HelpShows},
    {{"Version"}, "--version", {"letterchart " LETTERCHART_VERSION "\n"}},
};

INSTANTIATE_TEST_SUITE_P(Options, InformationTest, testing::ValuesIn(informations), CaseName<InformationCase>);

TEST(InformationTest, HelpBeginsWithTheUsageLine)
{
    EXPECT_EQ(RunRedirected({"--help"}).output.rfind("Usage: letterchart", 0), 0u);
    EXPECT_EQ(RunRedirected({"--version"}).output.rfind("letterchart " LETTERCHART_VERSION "\n", 0), 0u);
}

TEST(TerminalTest, ShowsAnErrorAtTheTopLeftOfACleanScreen)
{
    TerminalRun run = RunInTerminal({}, WithEarlierText(Window(80, 24)));
    EXPECT_EQ(run.screen, ExpectedScreen(0, "ERROR (No. 1): Two (2) Command Line Parameters Required..."));
    EXPECT_EQ(run.status, 1);
}

// The same chart however the file is named or comes in.
struct RedirectedChartCase : NamedCase {
    std::vector<std::string> arguments;
    Redirection redirection;
};

class RedirectedChartTest : public testing::TestWithParam<RedirectedChartCase> {};

TEST_P(RedirectedChartTest, WritesThePlainChartWithoutPromptOrWait)
{
    RedirectedRun run = RunRedirected(GetParam().arguments, GetParam().redirection);
    EXPECT_EQ(run.output, WorkedExampleRows);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
}

Redirection InputFrom(const std::string& path)
{
    static std::vector<std::string> paths;
    paths.push_back(path);
    Redirection redirection;
    redirection.inputPath = paths.back().c_str();
    return redirection;
}

Redirection InputPiped(const std::string& bytes)
{
    Redirection redirection;
    redirection.inputPath = nullptr;
    redirection.inputBytes = bytes;
    return redirection;
}

const RedirectedChartCase redirectedCharts[] = {
    {{"NamedFile"}, {WriteFixture("worked", "Bab")}, {}},
    {{"AfterTheOptionsEnd"}, {"--", WriteFixture("after_options", "Bab")}, {}},
    {{"StandardInputFromAPipe"}, {"-"}, InputPiped("Bab")},
    {{"StandardInputFromAPipeWithEndOfData"}, {"-"}, InputPiped("B\nab\x1a" "zzz")},
    {{"StandardInputFromAFile"}, {"-"}, InputFrom(WriteFixture("standard_input", "Bab"))},
};

INSTANTIATE_TEST_SUITE_P(Inputs, RedirectedChartTest, testing::ValuesIn(redirectedCharts),
                         CaseName<RedirectedChartCase>);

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

// A file that several threads read, and its chart as a run without limits
// draws it.
struct LargeFile {
    std::string path;
    std::string chart;
};

const LargeFile& Large()
{
    static const LargeFile large = [] {
        std::vector<unsigned char> bytes = MixedBytesEndingAt(20 << 20, 23, {});
        std::string path = WriteFixture("limits", std::string(bytes.begin(), bytes.end()));
        return LargeFile{path, RunRedirected({path}).output};
    }();
    return large;
}

// Under a limit, the chart that the run draws without it and status 0, or
// a numbered message and status 1: never a signal.
testing::AssertionResult ChartOrMessage(const RedirectedRun& run, const std::string& chart)
{
    if (run.status == 0 && run.output == chart)
        return testing::AssertionSuccess();
    if (run.status == 1 && run.output.rfind("ERROR (No. ", 0) == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "status " << run.status << ", output " << run.output.substr(0, 200);
}

class LimitTest : public testing::Test {
protected:
    void SetUp() override
    {
#if defined(LETTERCHART_SANITIZED)
        GTEST_SKIP() << "the sanitizers' own memory does not fit such limits";
#endif
    }
};

TEST_F(LimitTest, DrawsTheChartUnderEveryStackLimit)
{
    for (std::size_t kib : {64, 96, 128, 192, 256, 512, 8192}) {
        Redirection redirection;
        redirection.stackBytes = kib * 1024;
        RedirectedRun small = RunRedirected({WriteFixture("small_stack", "Bab")}, redirection);
        EXPECT_EQ(small.output, WorkedExampleRows) << kib << " KiB";
        EXPECT_EQ(small.status, 0) << kib << " KiB";
        RedirectedRun large = RunRedirected({Large().path}, redirection);
        EXPECT_EQ(large.output, Large().chart) << kib << " KiB";
        EXPECT_EQ(large.status, 0) << kib << " KiB";
    }
}

// From a limit too small to load the program up to one where every thread
// gets its stack and its block, every few pages: threads and blocks that
// cannot be had mean fewer threads.
TEST_F(LimitTest, DrawsTheChartOrSaysSoUnderEveryAddressSpaceLimit)
{
    int charts = 0;
    for (std::size_t kib = 2048; kib <= 12 * 1024; kib += 36) {
        Redirection redirection;
        redirection.addressSpaceBytes = kib * 1024;
        RedirectedRun run = RunRedirected({Large().path}, redirection);
        // Too small a space to load the program at all.
        if (run.status == 127 && run.output.empty())
            continue;
        EXPECT_TRUE(ChartOrMessage(run, Large().chart)) << kib << " KiB";
        charts += run.status == 0;
    }
    EXPECT_GT(charts, 0);
}

TEST_F(LimitTest, CountsOnOneThreadWhenThreadsAreRefused)
{
    Redirection redirection;
    redirection.threadsRefused = true;
    RedirectedRun run = RunRedirected({Large().path}, redirection);
    if (run.status == NotStarted)
        GTEST_SKIP() << "no user here may run the program with a single process";
    EXPECT_EQ(run.output, Large().chart);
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

struct ErrorCase : NamedCase {
    std::vector<std::string> arguments;
    std::string message;
    const char* inputPath = "/dev/null";
};

class ErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTest, WritesTheNumberedMessageAndEndsWithStatusOne)
{
    Redirection redirection;
    redirection.inputPath = GetParam().inputPath;
    RedirectedRun run = RunRedirected(GetParam().arguments, redirection);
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
// The blank before "Not Found" falls in the row's last column.
const std::string BlankAtTheRowsEndPath = "/nonexistent/" + std::string(GridColumns - 23 - 13, 'b');

const ErrorCase errors[] = {
    {{"NoArgument"}, {}, Usage},
    {{"TwoArguments"}, {"a.txt", "b.txt"}, Usage},
    {{"OnlyTheOptionsEnd"}, {"--"}, Usage},
    {{"TwoArgumentsAfterTheOptionsEnd"}, {"--", "a.txt", "b.txt"}, Usage},
    {{"HelpAfterTheOptionsEndIsAFile"}, {"--", "--help"}, NotFound("--help")},
    {{"DashedNameIsAFile"}, {"-x"}, NotFound("-x")},
    {{"MissingFile"}, {"/nonexistent/book.txt"}, NotFound("/nonexistent/book.txt")},
    {{"Directory"}, {"/"}, NotFound("/")},
    {{"ControlBytesInName"}, {"/nonexistent/\x1b[2J\t\x7f.txt"}, NotFound("/nonexistent/\\x1B[2J\\x09\\x7F.txt")},
    {{"C1ControlsInName"}, {"/nonexistent/\x9b" "2J\xc2\x9b" "2J\xc2\x85.txt"},
     NotFound("/nonexistent/\\x9B2J\\xC2\\x9B2J\\xC2\\x85.txt")},
    {{"Utf8NameAsItIs"}, {"/nonexistent/\xc3\xa9t\xc3\xa9 \xce\xa9 \xe2\x82\xac \xf0\x9f\x98\x80.txt"},
     NotFound("/nonexistent/\xc3\xa9t\xc3\xa9 \xce\xa9 \xe2\x82\xac \xf0\x9f\x98\x80.txt")},
    {{"BrokenUtf8InName"}, {"/nonexistent/\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82.txt \xa9 \xc3"},
     NotFound("/nonexistent/\\xC0\\xAF \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80 \\xE2\\x82.txt \\xA9 \\xC3")},
    {{"LongName"}, {LongPath}, NotFound(LongPath)},
    {{"NameFillsTheRow"}, {RowWidePath}, NotFound(RowWidePath)},
    {{"RowWrapsAtABlank"}, {BlankAtTheRowsEndPath}, NotFound(BlankAtTheRowsEndPath)},
    {{"ReadFails"}, {"/proc/self/mem"}, "ERROR (No. 3): File (/proc/self/mem) Could Not Be Read\n"},
    {{"StandardInputFails"}, {"-"}, "ERROR (No. 3): File (-) Could Not Be Read\n", "/"},
};

INSTANTIATE_TEST_SUITE_P(Errors, ErrorTest, testing::ValuesIn(errors), CaseName<ErrorCase>);

} // namespace
