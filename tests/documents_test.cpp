// The texts of the program that the documents quote are the program's own:
// the messages, the prompt, the legend and the write error, as the README,
// the manual page and the Windows zip's README.txt show them, against what
// the built program writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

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

// The text with every run of blanks and line ends one blank.
std::string Joined(const std::string& text)
{
    std::string joined;
    for (char c : text) {
        bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank)
            joined += c;
        else if (!joined.empty() && joined.back() != ' ')
            joined += ' ';
    }
    return joined;
}

// Each stretch of the text from a start to the end that follows it, that
// end included; where the end is a line end, without it and without what
// closes a quote before it.
std::vector<std::string> Stretches(const std::string& text, const std::string& start, const std::string& end)
{
    std::vector<std::string> found;
    for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
        std::size_t stop = text.find(end, at + start.size());
        if (stop == std::string::npos)
            continue;
        std::string stretch = text.substr(at, stop - at + (end == "\n" ? 0 : end.size()));
        while (!stretch.empty() && std::string(" \t\"`").find(stretch.back()) != std::string::npos)
            stretch.pop_back();
        found.push_back(stretch);
    }
    return found;
}

// The text with what stands between before and after, where both are
// found, put as the placeholder.
std::string Replaced(const std::string& text, const std::string& before, const std::string& after,
                     const std::string& placeholder)
{
    std::size_t from = text.find(before);
    std::size_t to = from == std::string::npos ? from : text.find(after, from + before.size());
    if (to == std::string::npos)
        return text;
    return text.substr(0, from + before.size()) + placeholder + text.substr(to);
}

// The quoted texts, their variable parts (a path, a step, a reason) each
// spelled one way, so that a document's placeholder and the program's
// value read the same. The legend may be broken over two lines of prose.
std::set<std::string> QuotedTexts(const std::string& document)
{
    std::set<std::string> quoted;
    for (const std::string& message : Stretches(document, "ERROR (No. ", "\n"))
        quoted.insert(Replaced(message, "File (", ")", "PATH"));
    for (const std::string& prompt : Stretches(document, "..... Press ", "....."))
        quoted.insert(prompt);
    for (const std::string& legend : Stretches(Joined(document), "Each * stands for ", " occurrences"))
        if (legend.find(' ', sizeof "Each * stands for " - 1) == legend.rfind(' '))
            quoted.insert(Replaced(legend, "stands for ", " occurrences", "STEP"));
    if (!Stretches(document, "letterchart: write error: ", "\n").empty())
        quoted.insert("letterchart: write error: REASON");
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
        std::set<std::string> quoted = QuotedTexts(text + "\n");
        spelled.insert(quoted.begin(), quoted.end());
    }
    return spelled;
}

// The message for want of memory comes through the read shim.
class DocumentsTest : public ReadShimmedTest {};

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
