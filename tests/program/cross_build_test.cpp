// A program built for another system or machine (LETTERCHART_PROGRAM)
// against the build beside the tests: the same output and status, byte for
// byte but for Windows' line ends, on what the other cases do not spell
// out: a long text, files large enough for several threads, names in
// scripts outside any one code page, a path past Windows' old limit, and
// the help.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/sizes.h"
#include "fixtures.h"
#include "process.h"

namespace {

std::string Repeated(const std::string& text, std::size_t bytes)
{
    std::string repeated;
    while (repeated.size() < bytes)
        repeated += text;
    repeated.resize(bytes);
    return repeated;
}

std::string Pangrams()
{
    return Repeated("Pack my box with five dozen liquor jugs.\n", 50 * 1000 * 1000);
}

std::string PangramsEndedInAMiddleChunk()
{
    std::string pangrams = Pangrams();
    return pangrams.substr(0, pangrams.size() / 2) + '\x1a' + pangrams;
}

std::string WorkedExample()
{
    return "Bab";
}

// The file to chart, written when the case runs, or a path that names none.
struct CrossBuildCase : NamedCase {
    std::string path;
    std::string (*bytes)() = nullptr;
};

class CrossBuildTest : public testing::TestWithParam<CrossBuildCase> {};

TEST_P(CrossBuildTest, WritesWhatThisBuildWrites)
{
    if (std::getenv("LETTERCHART_PROGRAM") == nullptr)
        GTEST_SKIP() << "no other build named by LETTERCHART_PROGRAM";
    const CrossBuildCase& run = GetParam();
    std::string path = run.bytes != nullptr ? WriteFixture(run.path, run.bytes()) : run.path;
    RedirectedRun other = RunRedirected({path});
    RedirectedRun here = RunThisBuild({path});
    EXPECT_EQ(other.output, here.output);
    EXPECT_EQ(other.errors, here.errors);
    EXPECT_EQ(other.status, here.status);
}

const std::string PastTheOldLimit =
    std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c') + "/worked.txt";

const CrossBuildCase crossBuilds[] = {
    {{"Sample"}, LETTERCHART_SOURCE_DIR "/samples/lighthouse.txt"},
    {{"LargeFile"}, "pangrams", Pangrams},
    {{"LargeFileWithEndInAMiddleChunk"}, "pangrams_ended", PangramsEndedInAMiddleChunk},
    {{"JapaneseName"}, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", WorkedExample},
    {{"GreekName"}, "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac", WorkedExample},
    {{"LatinName"}, "na\xc3\xafve", WorkedExample},
    {{"MissingJapaneseName"}, "/nonexistent/\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt"},
    {{"MissingGreekName"}, "/nonexistent/\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac.txt"},
    {{"MissingLatinName"}, "/nonexistent/na\xc3\xafve.txt"},
    {{"ControlByteInName"},
     "/nonexistent/a\x01"
     "b.txt"},
    {{"PathPastTheOldLimit"}, PastTheOldLimit, WorkedExample},
};

INSTANTIATE_TEST_SUITE_P(Runs, CrossBuildTest, testing::ValuesIn(crossBuilds), CaseName<CrossBuildCase>);

// The help but for the line that says where the rest is told, which names
// README.txt on Windows.
std::string HelpWithoutItsPointer(const std::string& help)
{
    std::string kept;
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        std::string line = help.substr(start, end - start);
        if (line.find("README.txt") == std::string::npos && line.find("man letterchart") == std::string::npos)
            kept += line + "\n";
        if (end == std::string::npos)
            break;
    }
    return kept;
}

TEST(CrossBuildTest, WritesThisBuildsHelp)
{
    if (std::getenv("LETTERCHART_PROGRAM") == nullptr)
        GTEST_SKIP() << "no other build named by LETTERCHART_PROGRAM";
    EXPECT_EQ(HelpWithoutItsPointer(RunRedirected({"--help"}).output),
              HelpWithoutItsPointer(RunThisBuild({"--help"}).output));
}

} // namespace
