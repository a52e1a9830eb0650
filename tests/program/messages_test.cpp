// What the program says: the help, the version and the numbered messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cases.h"
#include "fixtures.h"
#include "process.h"
#include "screens.h"
#include "terminal.h"

namespace {

// Help and the version go to standard output as they are: no clearing, not
// a single escape byte, no wait, on a terminal or off it.
struct InformationCase : NamedCase {
    const char* argument;
    // Each text must occur somewhere in the output; their order and what stands between them are
    // not checked.
    std::vector<std::string> shows;
};

// Adds no setup of its own: it carries the parameter type, so each TEST_P body below runs once for
// every row of the table, two bodies by three rows.
class InformationTest : public testing::TestWithParam<InformationCase> {};

TEST_P(InformationTest, AnswersWithoutDrawing)
{
    const InformationCase& information = GetParam();
    RedirectedRun redirected = RunRedirected({information.argument});
    for (const std::string& shown : information.shows)
        EXPECT_NE(redirected.output.find(shown), std::string::npos) << shown;
    // The search is for the ESC byte alone, so it catches every sequence that starts with one,
    // whatever follows.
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
    // The terminal's line discipline sends a newline as CR LF, so the redirected text is converted
    // before the comparison: "a\nb" becomes "a\r\nb".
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

// The inner braces fill the NamedCase base, the rest the fields in order. HelpShows must stay
// defined above, since objects of one file are initialized from top to bottom and the rows copy
// it.
const InformationCase informations[] = {
    {{"Help"}, "--help", HelpShows},
    {{"ShortHelp"}, "-h", HelpShows},
    {{"Version"}, "--version", {"letterchart " LETTERCHART_VERSION "\n"}},
};

// GoogleTest wants the names from a name generator to be distinct within the suite and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Options, InformationTest, testing::ValuesIn(informations), CaseName<InformationCase>);

// A plain TEST does not use the class of the same name as its fixture. The parameterized tests are
// registered as Options/InformationTest, so the two do not clash.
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
    // With position 0, rfind can match at the very start only, so 0 means "begins with" and text
    // found further on gives npos.
    EXPECT_EQ(RunRedirected({"--help"}).output.rfind("Usage: letterchart", 0), 0u);
    EXPECT_EQ(RunRedirected({"--version"}).output.rfind("letterchart " LETTERCHART_VERSION "\n", 0), 0u);
}

TEST(TerminalTest, ShowsAnErrorAtTheTopLeftOfACleanScreen)
{
    TerminalRun run = RunInTerminal({}, WithEarlierText(Window(80, 24)));
    EXPECT_EQ(run.screen, ExpectedScreen(0, "ERROR (No. 1): Two (2) Command Line Parameters Required..."));
    EXPECT_EQ(run.status, 1);
}

// Rows fill these fields by position and may stop after the message, so a new field belongs at the
// end, with a default.
struct ErrorCase : NamedCase {
    std::vector<std::string> arguments;
    std::string message;
    // The default gives the program an empty input instead of the test's own.
    const char* inputPath = "/dev/null";
    // Takes precedence over inputPath: descriptor 0 is closed and no path is opened.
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
    // A crash or a hang cannot pass for status 1, as a run ended by a signal yields 128 plus its
    // number: 137 after the kill at the deadline.
    EXPECT_EQ(run.status, 1);
}

const std::string Usage = "ERROR (No. 1): Two (2) Command Line Parameters Required...\n";

// Takes the path as the message shows it, already escaped. The fixed text is 21 characters before
// the path and 11 after it, the 32 that RowWidePath subtracts besides the 13 of "/nonexistent/".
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

// Expected names spell each escaped byte as \x and two uppercase hex digits, while printable UTF-8
// stays. In C1ControlsInName the literals are split because a hex escape takes every hex digit
// that follows: "\x9b2J" would read 9b2 as one number. /proc/self/mem opens but fails when read at
// offset 0, hence message 3 and not 2.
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

// A message longer than the window goes out whole on any terminal: what
// scrolls off the screen was sent before it scrolled.
class LongMessageTest : public testing::TestWithParam<WindowCase> {};

TEST_P(LongMessageTest, SendsTheWholeMessage)
{
    // With this name the message has 21 + 2101 + 11 = 2133 characters, more than the 1920 cells of
    // an 80 by 24 window, so its beginning must scroll off.
    const std::string name = "/" + std::string(2100, 'x');
    TerminalRun run = RunInTerminal({name}, GetParam().window);
    EXPECT_NE(run.output.find("ERROR (No. 2): File (/x"), std::string::npos) << run.output.substr(0, 200);
    // No other part of the message holds an x, so a lost piece lowers the count and a piece sent
    // twice raises it.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), 'x'), 2100);
    std::vector<std::string> rows = Rows(run.finalScreen);
    // An assertion that ends the test here, as row 0 would make the index below negative.
    ASSERT_GT(run.finalRow, 0);
    const std::string message = "ERROR (No. 2): File (" + name + ") Not Found";
    // The newline leaves the cursor one row below the message's last row. Rounding the length down
    // to whole rows gives where that row starts: with 80 columns, 2133 / 80 * 80 = 2080, so the
    // last 53 characters are expected.
    EXPECT_EQ(rows[run.finalRow - 1], message.substr(message.size() / GridColumns * GridColumns)) << run.finalScreen;
    EXPECT_EQ(run.finalColumn, 0);
    EXPECT_EQ(run.status, 1);
}

// Both windows have the same size, so the expected last row is the same; "dumb" is the terminal
// type without cursor movement.
const WindowCase longMessageWindows[] = {
    {{"Drawn"}, Window(80, 24)},
    {{"Plain"}, Window(80, 24, "dumb")},
};

INSTANTIATE_TEST_SUITE_P(Windows, LongMessageTest, testing::ValuesIn(longMessageWindows), CaseName<WindowCase>);

} // namespace
