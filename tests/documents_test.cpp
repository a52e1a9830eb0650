// The texts of the program that the documents quote are the program's own:
// the messages, the prompt, the legend and the write error, as the README,
// the manual page and the Windows zip's README.txt show them, against what
// the built program writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "fixtures.h"
#include "program.h"

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The manual page as man shows it, each paragraph on one line.
std::string ManualText()
{
    std::string command = "groff -man -Tutf8 -rHY=0 -rLL=500n -P-cbou " LETTERCHART_SOURCE_DIR "/man/letterchart.1";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t length; (length = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, length);
        pclose(pipe);
    }
    return text;
}

// The quoted texts, their variable parts (a path, a step, a reason) each
// spelled one way, so that a document's placeholder and the program's
// value read the same.
std::set<std::string> QuotedTexts(const std::string& document)
{
    // The legend may be broken over two lines of prose; the rest are quoted
    // a line each.
    std::string lines = std::regex_replace(document, std::regex("[ \t]+"), " ");
    std::string joined = std::regex_replace(document, std::regex("\\s+"), " ");
    const std::pair<const std::string*, std::regex> kinds[] = {
        {&lines, std::regex(R"(ERROR \(No\. [0-9]\): File \([^)\n]*\)[A-Za-z :]*[a-z])")},
        {&lines, std::regex(R"(ERROR \(No\. 1\): [A-Za-z0-9() ]*\.\.\.)")},
        {&lines, std::regex(R"(\.\.\.\.\. Press [^.\n]*\.\.\.\.\.)")},
        {&joined, std::regex(R"(Each \* stands for [A-Za-z0-9]+ occurrences)")},
        {&lines, std::regex(R"(letterchart: write error: [A-Za-z]+)")},
    };
    std::set<std::string> quoted;
    for (const auto& kind : kinds) {
        const std::string& text = *kind.first;
        for (std::sregex_iterator found(text.begin(), text.end(), kind.second), end; found != end; ++found) {
            std::string quote = found->str();
            quote = std::regex_replace(quote, std::regex(R"(File \([^)]*\))"), "File (PATH)");
            quote = std::regex_replace(quote, std::regex(R"(stands for [A-Za-z0-9]+ occ)"), "stands for STEP occ");
            quote = std::regex_replace(quote, std::regex(R"(write error: .*)"), "write error: REASON");
            quoted.insert(quote);
        }
    }
    return quoted;
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// What the program itself writes, spelled as QuotedTexts spells it.
std::set<std::string> ProgramTexts()
{
    std::set<std::string> texts;
    texts.insert(FirstLine(RunRedirected({}).output));
    texts.insert(FirstLine(RunRedirected({"/nonexistent/book.txt"}).output));
    texts.insert(FirstLine(RunRedirected({"/proc/self/mem"}).output));
    std::string bab = WriteFixture("quoted", "Bab");
    Redirection noMemory;
    noMemory.environment = ReadFault("LETTERCHART_FAULT_NO_MEMORY=1");
    texts.insert(FirstLine(RunRedirected({bab}, noMemory).output));
    std::string chart = RunRedirected({WriteFixture("quoted_scaled", std::string(37, 'e'))}).output;
    texts.insert(chart.substr(chart.find("Each")));
    Redirection full;
    full.outputPath = "/dev/full";
    texts.insert(FirstLine(RunRedirected({bab}, full).errors));
    TerminalRun prompt = RunInTerminal({bab});
    texts.insert(prompt.screen);
    std::set<std::string> spelled;
    for (const std::string& text : texts) {
        std::set<std::string> quoted = QuotedTexts(text);
        spelled.insert(quoted.begin(), quoted.end());
    }
    return spelled;
}

class DocumentsTest : public testing::Test {
protected:
    void SetUp() override
    {
#if defined(LETTERCHART_SANITIZED)
        GTEST_SKIP() << "the message for want of memory needs the read shim, which the sanitizers' runtime refuses";
#endif
    }
};

TEST_F(DocumentsTest, QuoteTheProgramsOwnTexts)
{
    std::set<std::string> program = ProgramTexts();
    EXPECT_EQ(program.size(), 7u) << "the program's texts were not all found";
    const std::pair<const char*, std::string> documents[] = {
        {"README.md", FileText(LETTERCHART_SOURCE_DIR "/README.md")},
        {"man/letterchart.1", ManualText()},
        {"packaging/README-windows.txt.in", FileText(LETTERCHART_SOURCE_DIR "/packaging/README-windows.txt.in")},
    };
    for (const auto& document : documents) {
        std::set<std::string> quoted = QuotedTexts(document.second);
        EXPECT_GE(quoted.size(), 5u) << document.first << " quotes fewer texts than it did";
        for (const std::string& quote : quoted)
            EXPECT_EQ(program.count(quote), 1u) << document.first << " quotes \"" << quote << "\"";
    }
}

} // namespace
