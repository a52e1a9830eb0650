// Pipes that fill and empty as slow programs at their other ends leave them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases.h"
#include "fixtures.h"
#include "process.h"
#include "screens.h"

namespace {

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

} // namespace
