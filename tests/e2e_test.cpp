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

TEST(TerminalTest, DrawsTheChartAndWaitsForEnter)
{
    TerminalRun run = RunInTerminal({WriteFixture("worked", "Bab")});
    EXPECT_EQ(run.screen, ExpectedScreen(16, R"(
 2|    *
 1| *  *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z



 ..... Press 'ANY' Key To Continue .....)"));
    EXPECT_EQ(run.status, 0);
}

TEST(TerminalTest, EndsAtOnceWhenInputIsAtItsEnd)
{
    TerminalRun run = RunInTerminal({WriteFixture("no_input", "Bab")}, true);
    EXPECT_EQ(run.status, 0);
}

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

TEST(RedirectedTest, AFailedWriteEndsWithStatusOne)
{
    RedirectedRun run = RunRedirected({WriteFixture("full", "Bab")}, "/dev/full");
    EXPECT_EQ(run.errors, "letterchart: write error: No space left on device\n");
    EXPECT_EQ(run.status, 1);
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
};

// Names the case in test output instead of dumping its bytes.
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

const ErrorCase errors[] = {
    {"NoArgument", {}, Usage},
    {"TwoArguments", {"a.txt", "b.txt"}, Usage},
    {"MissingFile", {"/nonexistent/book.txt"}, "ERROR (No. 2): File (/nonexistent/book.txt) Not Found\n"},
    {"Directory", {"/"}, "ERROR (No. 2): File (/) Not Found\n"},
    {"ControlBytesInName", {"/nonexistent/\x1b[2J\t\x7f.txt"},
     "ERROR (No. 2): File (/nonexistent/\\x1B[2J\\x09\\x7F.txt) Not Found\n"},
    {"ReadFails", {"/proc/self/mem"}, "ERROR (No. 3): File (/proc/self/mem) Could Not Be Read\n"},
};

INSTANTIATE_TEST_SUITE_P(Errors, ErrorTest, testing::ValuesIn(errors),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

} // namespace
