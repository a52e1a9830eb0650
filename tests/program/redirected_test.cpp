// The program with its output redirected, and its input from files and
// pipes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sizes.h"
#include "cases.h"
#include "fixtures.h"
#include "process.h"
#include "screens.h"

namespace {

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

} // namespace
