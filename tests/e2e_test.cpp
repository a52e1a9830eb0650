#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/sizes.h"
#include "fixtures.h"
#include "program.h"
#include "screens.h"

namespace {

const std::string Prompt = PromptLine;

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
}

TEST_P(InformationTest, AnswersOnATerminalAsWhenRedirected)
{
    const InformationCase& information = GetParam();
    RedirectedRun redirected = RunRedirected({information.argument});
    TerminalRun onTerminal = RunInTerminal({information.argument});
    EXPECT_EQ(onTerminal.output.find('\x1b'), std::string::npos);
    std::string lines;
    for (char c : redirected.output)
        lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(onTerminal.output, lines);
    EXPECT_EQ(onTerminal.status, 0);
}

// The help points to the manual page, or on Windows to the README beside
// the program.
const std::vector<std::string> HelpShows = {"Usage: letterchart ",
                                            "letterchart -\n",
                                            "FILE",
                                            "--help",
                                            "--version",
                                            "Exit status",
                                            ProgramIsForWindows() ? "README.txt" : "man letterchart"};

const InformationCase informations[] = {
    {{"Help"}, "--help", HelpShows},
    {{"ShortHelp"}, "-h", HelpShows},
    {{"Version"}, "--version", {"letterchart " LETTERCHART_VERSION "\n"}},
};

INSTANTIATE_TEST_SUITE_P(Options, InformationTest, testing::ValuesIn(informations), CaseName<InformationCase>);

TEST(InformationTest, AnswersWindowsHelpOptionAsTheHelp)
{
    if (!ProgramIsForWindows())
        GTEST_SKIP() << "/? is a file name but on Windows";
    RedirectedRun run = RunRedirected({"/?"});
    EXPECT_EQ(run.output, RunRedirected({"--help"}).output);
    EXPECT_EQ(run.status, 0);
}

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

Redirection InputFrom(const std::string& path, long offset = 0)
{
    // A deque keeps its elements where they are as it grows.
    static std::deque<std::string> paths;
    paths.push_back(path);
    Redirection redirection;
    redirection.inputPath = paths.back().c_str();
    redirection.inputOffset = offset;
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
    // As cat and every POSIX utility read it: - is standard input still.
    {{"StandardInputAfterTheOptionsEnd"}, {"--", "-"}, InputPiped("Bab")},
    {{"FileNamedDashByItsPath"}, {WriteFixture("dash/-", "Bab")}, InputPiped("zzz")},
    {{"StandardInputFromAPipeWithEndOfData"},
     {"-"},
     InputPiped("B\nab\x1a"
                "zzz")},
    {{"StandardInputFromAFile"}, {"-"}, InputFrom(WriteFixture("standard_input", "Bab"))},
    {{"StandardInputFromWhereItStands"}, {"-"}, InputFrom(WriteFixture("header_first", "Header\nBab"), 7)},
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
        std::vector<unsigned char> bytes = MixedBytesEndingAt(20_MiB, 23, {});
        std::string path = WriteFixture("limits", std::string(bytes.begin(), bytes.end()));
        return LargeFile{path, RunRedirected({path}).output};
    }();
    return large;
}

// Under a limit on memory, the chart that the run draws without it and
// status 0, or message 4 and status 1: never a signal.
testing::AssertionResult ChartOrWantOfMemory(const RedirectedRun& run, const std::string& path,
                                             const std::string& chart)
{
    if (run.status == 0 && run.output == chart)
        return testing::AssertionSuccess();
    if (run.status == 1 && run.output == "ERROR (No. 4): File (" + path + ") Could Not Be Read: Not Enough Memory\n")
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

// The smallest stack limit, in steps of a page, under which the program
// charts (or cat copies) the file, its addresses fixed.
std::size_t SmallestStackKiB(Redirection redirection, const std::string& path)
{
    redirection.fixedAddresses = true;
    for (std::size_t kib = 4; kib <= 1024; kib += 4) {
        redirection.stackBytes = kib * 1_KiB;
        if (RunRedirected({path}, redirection).status == 0)
            return kib;
    }
    return 0;
}

// The first thread's stack holds the arguments and the environment, and,
// where the system places it at random, up to a few KiB more: with the
// addresses fixed, a limit works every time or never. The program needs no
// more of it than cat does with 8 KiB more environment, for a small file
// and for one that several threads read.
TEST_F(LimitTest, NeedsNoMoreStackThanCatWithEightKiBMoreEnvironment)
{
    std::string small = WriteFixture("small_stack", "Bab");
    Redirection cat;
    cat.program = "/bin/cat";
    cat.environment = {"LETTERCHART_PADDING=" + std::string(8_KiB, 'x')};
    std::size_t kib = SmallestStackKiB(cat, small);
    ASSERT_GT(kib, 0u);
    Redirection redirection;
    redirection.fixedAddresses = true;
    redirection.stackBytes = kib * 1_KiB;
    RedirectedRun chart = RunRedirected({small}, redirection);
    EXPECT_EQ(chart.output, WorkedExampleRows) << kib << " KiB";
    EXPECT_EQ(chart.status, 0) << kib << " KiB";
    RedirectedRun large = RunRedirected({Large().path}, redirection);
    EXPECT_EQ(large.output, Large().chart) << kib << " KiB";
    EXPECT_EQ(large.status, 0) << kib << " KiB";
}

// Standard input that stands in mid-file is read from there on, in chunks
// like a named file: a header of letters before it counts for nothing.
TEST(LargeFileTest, IsReadOnStandardInputFromWhereItStands)
{
    std::string header = std::string(50, 'z') + "\n";
    std::string bytes = header + std::string(20_MiB, '.') + "Bab";
    RedirectedRun run =
        RunRedirected({"-"}, InputFrom(WriteFixture("header_then_large", bytes), static_cast<long>(header.size())));
    EXPECT_EQ(run.output, WorkedExampleRows);
    EXPECT_EQ(run.status, 0);
}

// From a limit too small to load the program up to one where every thread
// gets its stack and its block, every few pages: threads and blocks that
// cannot be had mean fewer threads.
TEST_F(LimitTest, DrawsTheChartOrSaysSoUnderEveryAddressSpaceLimit)
{
    int charts = 0;
    for (std::size_t kib = 2048; kib <= 12_MiB / 1_KiB; kib += 36) {
        Redirection redirection;
        redirection.addressSpaceBytes = kib * 1_KiB;
        RedirectedRun run = RunRedirected({Large().path}, redirection);
        // Too small a space to load the program at all.
        if (run.status == 127 && run.output.empty())
            continue;
        EXPECT_TRUE(ChartOrWantOfMemory(run, Large().path, Large().chart)) << kib << " KiB";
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

// Output to a non-blocking pipe that is full when the run starts, and read
// only once the program waits for room, comes out whole, as to any pipe;
// the wait sleeps, and waits on the output alone, whatever standard input is.
struct FullPipeCase : NamedCase {
    std::vector<std::string> arguments;
    bool inputHeldOpen = false;
    bool readSlowly = false;
};

class FullPipeTest : public testing::TestWithParam<FullPipeCase> {};

TEST_P(FullPipeTest, WaitsForRoom)
{
    RedirectedRun expected = RunRedirected(GetParam().arguments);
    Redirection redirection;
    redirection.nonBlocking = true;
    redirection.fullAtStart = true;
    redirection.readWhenWaiting = true;
    redirection.readSlowly = GetParam().readSlowly;
    if (GetParam().inputHeldOpen) {
        redirection.inputPath = nullptr;
        redirection.inputHeldOpen = true;
    }
    RedirectedRun run = RunRedirected(GetParam().arguments, redirection);
    EXPECT_EQ(run.output, expected.output);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, expected.status);
    EXPECT_LT(run.cpuSecondsWaiting, MostCpuSecondsWaiting);
}

const FullPipeCase fullPipes[] = {
    // A message far longer than a pipe holds.
    {{"LongMessage"}, {"/nonexistent/" + std::string(100000, 'n')}},
    // Each part taken lets a write go on part of its way, after which it
    // waits again.
    {{"LongMessageReadSlowly"}, {"/nonexistent/" + std::string(100000, 'n')}, false, true},
    {{"Chart"}, {WriteFixture("full_pipe", "Bab")}},
    {{"ChartWithStandardInputAnOpenPipe"}, {WriteFixture("full_pipe_open_input", "Bab")}, true},
    {{"Help"}, {"--help"}},
    {{"Version"}, {"--version"}},
};

INSTANTIATE_TEST_SUITE_P(Outputs, FullPipeTest, testing::ValuesIn(fullPipes), CaseName<FullPipeCase>);

// Reads that fail as a failing disk or file system fails them. A read that
// fails is narrowed down to the byte that fails, so that every byte before
// it is read: a 0x1A before that byte ends the data, and the chart is the
// same on every number of CPUs.
constexpr std::size_t FaultyFileBytes = 20_MiB;

struct ReadFaultCase : NamedCase {
    // Where the data ends, at its one 0x1A (none where it is beyond the
    // file) or, where the fault ends it, at that byte.
    std::size_t end;
    std::string fault;
    // The data comes on standard input.
    bool onStandardInput = false;
    bool endMarked = true;
    std::size_t bytes = FaultyFileBytes;
};

class ReadFaultTest : public ReadShimmedTest, public testing::WithParamInterface<ReadFaultCase> {};

TEST_P(ReadFaultTest, ReadsEveryByteBeforeTheFault)
{
    const ReadFaultCase& fault = GetParam();
    std::vector<unsigned char> bytes = MixedBytesEndingAt(fault.bytes, 31, {});
    std::string data(bytes.begin(), bytes.end());
    bool ends = fault.end < data.size();
    if (ends && fault.endMarked)
        data[fault.end] = '\x1a';
    std::string path = WriteFixture(fault.name, data);
    std::string named = fault.onStandardInput ? "-" : path;
    std::string expected =
        ends ? RunRedirected({WriteFixture(std::string(fault.name) + "_up_to_end", data.substr(0, fault.end))}).output
             : "ERROR (No. 3): File (" + named + ") Could Not Be Read\n";
    Redirection redirection = fault.onStandardInput ? InputFrom(path) : Redirection{};
    redirection.environment = ReadFault(fault.fault);
    for (int cpus : {1, 2, 3, 4, 8, 9, 11, 15}) {
        redirection.cpus = cpus;
        RedirectedRun run = RunRedirected({named}, redirection);
        EXPECT_EQ(run.output, expected) << cpus << " CPUs";
        EXPECT_EQ(run.status, ends ? 0 : 1) << cpus << " CPUs";
    }
}

std::string FaultAt(std::size_t byte)
{
    return "LETTERCHART_FAULT_AT=" + std::to_string(byte);
}

std::string EmptyAt(std::size_t byte)
{
    return "LETTERCHART_FAULT_EMPTY_AT=" + std::to_string(byte);
}

constexpr std::size_t NoEnd = SIZE_MAX;

const ReadFaultCase readFaults[] = {
    {{"EndJustBeforeTheFault"}, 9 * 1048576 + 70000, FaultAt(9 * 1048576 + 70001)},
    {{"EndInTheFaultsBlock"}, 9 * 1048576 + 3, FaultAt(9 * 1048576 + 200000)},
    {{"EndInAChunkBeforeTheFault"}, 4 * 1048576 + 3, FaultAt(13 * 1048576 + 5)},
    {{"FaultBeforeAnyEnd"}, NoEnd, FaultAt(13 * 1048576 + 5)},
    {{"FaultAtTheFirstByte"}, NoEnd, FaultAt(0)},
    {{"FaultOnStandardInput"}, NoEnd, FaultAt(7 * 1048576), true},
    {{"EndBeforeAFaultOnStandardInput"}, 7 * 1048576 - 1, FaultAt(7 * 1048576), true},
    // Read in turn, as a small file is.
    {{"EndJustBeforeTheFaultInASmallFile"}, 1000, FaultAt(1001), false, true, 1_MiB},
    // EAGAIN from a regular file, which no wait makes ready.
    {{"AgainOnARegularFile"}, NoEnd, "LETTERCHART_FAULT_AGAIN=1"},
    {{"AgainOnStandardInput"}, NoEnd, "LETTERCHART_FAULT_AGAIN=1", true},
    // A read that gives nothing before the file's end ends the data there.
    {{"EmptyReadInAMiddleChunk"}, 9 * 1048576 + 5, EmptyAt(9 * 1048576 + 5), false, false},
    {{"EmptyReadAtAChunksStart"}, 9 * 1048576, EmptyAt(9 * 1048576), false, false},
    {{"EmptyReadOnStandardInput"}, 9 * 1048576 + 5, EmptyAt(9 * 1048576 + 5), true, false},
    {{"EmptyReadInASmallFile"}, 1000, EmptyAt(1000), false, false, 1_MiB},
    // A file system that refuses to read by position: read in turn.
    {{"PositionedReadsInvalid"}, 5 * 1048576, "LETTERCHART_FAULT_POSITIONED=" + std::to_string(EINVAL)},
    {{"PositionedReadsNotSeekable"}, 5 * 1048576, "LETTERCHART_FAULT_POSITIONED=" + std::to_string(ESPIPE)},
};

INSTANTIATE_TEST_SUITE_P(Faults, ReadFaultTest, testing::ValuesIn(readFaults), CaseName<ReadFaultCase>);

// How the program reads a regular file, as the read shim logs it: a line
// for each call that asks for pages, each positioned read and each thread
// started; and what it does where the shim refuses it memory.
class ReadShimTest : public ReadShimmedTest {
protected:
    static std::vector<std::string> LoggedCalls(const std::string& path, int cpus, const char* call)
    {
        std::string log = WriteFixture(std::string("read_log_") + call, "");
        Redirection redirection;
        redirection.environment = ReadFault("LETTERCHART_FAULT_LOG=" + log);
        redirection.cpus = cpus;
        EXPECT_EQ(RunRedirected({path}, redirection).status, 0);
        std::ifstream lines(log);
        std::vector<std::string> threads;
        for (std::string name, thread; lines >> name >> thread;)
            if (name == call)
                threads.push_back(thread);
        return threads;
    }
};

// A file in the page cache needs no fetching: not one call asks for it.
TEST_F(ReadShimTest, AsksForNoPagesOfACachedFile)
{
    std::vector<unsigned char> bytes = MixedBytesEndingAt(20_MiB, 41, {});
    std::string path = WriteFixture("cached", std::string(bytes.begin(), bytes.end()));
    int descriptor = open(path.c_str(), O_RDONLY);
    unsigned char byte;
    iovec into{&byte, 1};
    bool tells = preadv2(descriptor, &into, 1, 0, RWF_NOWAIT) == 1;
    close(descriptor);
    if (!tells)
        GTEST_SKIP() << "this file system does not tell whether a page is cached";
    EXPECT_EQ(LoggedCalls(path, 4, "fadvise").size(), 0u);
}

// Not even the smallest block for reading in turn: message 4, at every CPU
// count.
TEST_F(ReadShimTest, SaysSoWhereNoBlockCanBeHad)
{
    std::string path = WriteFixture("no_memory", std::string(10000000, 'e'));
    Redirection redirection;
    redirection.environment = ReadFault("LETTERCHART_FAULT_NO_MEMORY=1");
    for (int cpus : {1, 4}) {
        redirection.cpus = cpus;
        RedirectedRun run = RunRedirected({path}, redirection);
        EXPECT_EQ(run.output, "ERROR (No. 4): File (" + path + ") Could Not Be Read: Not Enough Memory\n");
        EXPECT_EQ(run.status, 1);
    }
}

// Where no block larger than the least, 4 KiB, can be had, the file is
// read in turn in blocks of 4 KiB, on one CPU and on several.
TEST_F(ReadShimTest, ReadsInTheLeastBlockWhereOnlyItCanBeHad)
{
    std::vector<unsigned char> bytes = MixedBytesEndingAt(10000000, 43, {});
    std::string path = WriteFixture("least_block", std::string(bytes.begin(), bytes.end()));
    RedirectedRun expected = RunRedirected({path});
    Redirection redirection;
    redirection.environment = ReadFault("LETTERCHART_FAULT_LARGEST_BLOCK=" + std::to_string(4_KiB));
    for (int cpus : {1, 4}) {
        redirection.cpus = cpus;
        RedirectedRun run = RunRedirected({path}, redirection);
        EXPECT_EQ(run.output, expected.output) << cpus << " CPUs";
        EXPECT_EQ(run.status, 0) << cpus << " CPUs";
    }
}

// Two threads read a file of 10 MB on one CPU: the count's own, and one
// reader beside it.
TEST_F(ReadShimTest, StartsEveryThreadAskedFor)
{
    std::string path = WriteFixture("two_threads", std::string(10000000, 'e'));
    EXPECT_EQ(LoggedCalls(path, 1, "thread").size(), 2u);
    EXPECT_GT(LoggedCalls(path, 1, "pread").size(), 0u);
}

// Standard input that is a non-blocking pipe, empty until the program waits
// for it, then more than a pipe holds: the wait sleeps, then reads it all.
// The count goes on for over a second, and redirected output still gets
// the chart alone, as from a fast run.
TEST(RedirectedTest, WaitsForANonBlockingPipeThatIsEmptyForAWhile)
{
    Redirection redirection;
    redirection.inputPath = nullptr;
    redirection.inputBytes = "Bab" + std::string(210000, '.');
    redirection.inputWhenWaiting = true;
    RedirectedRun run = RunRedirected({"-"}, redirection);
    EXPECT_EQ(run.output, WorkedExampleRows);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_LT(run.cpuSecondsWaiting, MostCpuSecondsWaiting);
}

// A write that fails ends the run with status 1 and says why, also where a
// limit on the file's size would end it by a signal.
struct WriteFailureCase : NamedCase {
    std::string outputPath;
    bool noFileSize;
    std::string reason;
};

class WriteFailureTest : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(WriteFailureTest, EndsWithStatusOneAndSaysWhy)
{
    Redirection redirection;
    redirection.outputPath = GetParam().outputPath.c_str();
    redirection.noFileSize = GetParam().noFileSize;
    RedirectedRun run = RunRedirected({WriteFixture("to_write", "Bab")}, redirection);
    EXPECT_EQ(run.errors, "letterchart: write error: " + GetParam().reason + "\n");
    EXPECT_EQ(run.status, 1);
}

const WriteFailureCase writeFailures[] = {
    {{"FullDisk"}, "/dev/full", false, "No space left on device"},
    {{"FileSizeLimit"}, WriteFixture("size_limited", ""), true, "File too large"},
};

INSTANTIATE_TEST_SUITE_P(Outputs, WriteFailureTest, testing::ValuesIn(writeFailures), CaseName<WriteFailureCase>);

struct ErrorCase : NamedCase {
    std::vector<std::string> arguments;
    std::string message;
    const char* inputPath = "/dev/null";
    bool inputClosed = false;
};

class ErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTest, WritesTheNumberedMessageAndEndsWithStatusOne)
{
    Redirection redirection;
    redirection.inputPath = GetParam().inputPath;
    redirection.inputClosed = GetParam().inputClosed;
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

// A backslash, as a name shows it: doubled where it does not separate
// folders, so that a name with a backslash and one with the byte that its
// escape names show apart.
std::string ShownBackslash()
{
    return ProgramIsForWindows() ? "\\" : "\\\\";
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
    {{"VersionAfterTheOptionsEndIsAFile"}, {"--", "--version"}, NotFound("--version")},
    {{"SecondOptionsEndIsAFile"}, {"--", "--"}, NotFound("--")},
    {{"DashedNameIsAFile"}, {"-x"}, NotFound("-x")},
    {{"MissingFile"}, {"/nonexistent/book.txt"}, NotFound("/nonexistent/book.txt")},
    {{"Directory"}, {"/"}, NotFound("/")},
    {{"ControlBytesInName"}, {"/nonexistent/\x1b[2J\t\x7f.txt"}, NotFound("/nonexistent/\\x1B[2J\\x09\\x7F.txt")},
    {{"BackslashInName"},
     {"/nonexistent/report\\x01.txt"},
     NotFound("/nonexistent/report" + ShownBackslash() + "x01.txt")},
    {{"EscapedByteInName"}, {"/nonexistent/report\x01.txt"}, NotFound("/nonexistent/report\\x01.txt")},
    {{"C1ControlsInName"},
     {"/nonexistent/\x9b"
      "2J\xc2\x9b"
      "2J\xc2\x85.txt"},
     NotFound("/nonexistent/\\x9B2J\\xC2\\x9B2J\\xC2\\x85.txt")},
    {{"Utf8NameAsItIs"},
     {"/nonexistent/\xc3\xa9t\xc3\xa9 \xce\xa9 \xe2\x82\xac \xf0\x9f\x98\x80.txt"},
     NotFound("/nonexistent/\xc3\xa9t\xc3\xa9 \xce\xa9 \xe2\x82\xac \xf0\x9f\x98\x80.txt")},
    {{"UnprintableCharactersInName"},
     {"/nonexistent/x\xe2\x80\xaey\xe2\x80\xa8\xef\xbb\xbf\xee\x80\x80.txt"},
     NotFound("/nonexistent/x\\xE2\\x80\\xAEy\\xE2\\x80\\xA8\\xEF\\xBB\\xBF\\xEE\\x80\\x80.txt")},
    {{"BrokenUtf8InName"},
     {"/nonexistent/\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82.txt \xa9 \xc3"},
     NotFound("/nonexistent/\\xC0\\xAF \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80 \\xE2\\x82.txt \\xA9 \\xC3")},
    {{"LongName"}, {LongPath}, NotFound(LongPath)},
    {{"NameFillsTheRow"}, {RowWidePath}, NotFound(RowWidePath)},
    {{"RowWrapsAtABlank"}, {BlankAtTheRowsEndPath}, NotFound(BlankAtTheRowsEndPath)},
    {{"ReadFails"}, {"/proc/self/mem"}, "ERROR (No. 3): File (/proc/self/mem) Could Not Be Read\n"},
    {{"DirectoryOnStandardInput"}, {"-"}, NotFound("-"), "/"},
    {{"StandardInputClosed"}, {"-"}, NotFound("-"), nullptr, true},
};

INSTANTIATE_TEST_SUITE_P(Errors, ErrorTest, testing::ValuesIn(errors), CaseName<ErrorCase>);

} // namespace
