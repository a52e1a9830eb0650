// The texts of the program that the documents quote are the program's own:
// the messages, the prompt, the legend and the write error, as the README,
// the manual page and the Windows zip's README.txt show them. Each text is
// taken from what the built program writes, its variable part (a path, a
// step, a reason) cut out, and looked for in the documents: a text changed
// in the program and in the documents alike passes, one changed in either
// alone fails.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures.h"
#include "process.h"
#include "terminal.h"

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

// The text with every run of blanks and line ends one blank, so that a text
// broken over two lines of prose reads whole.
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

std::string Trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

std::string LastLine(const std::string& text)
{
    std::string lines = text.substr(0, text.find_last_not_of("\n ") + 1);
    return lines.substr(lines.rfind('\n') + 1);
}

// A text of the program's: what comes before its variable part, and what
// after, where it has one.
struct ProgramText {
    std::string head;
    std::string tail;
    bool hasPart;
};

// The text as the program wrote it, the value that it was given cut out.
ProgramText Cut(const std::string& text, const std::string& value)
{
    std::size_t at = value.empty() ? std::string::npos : text.find(value);
    if (at == std::string::npos)
        return {text, "", false};
    return {text.substr(0, at), text.substr(at + value.size()), true};
}

std::vector<ProgramText> ProgramTexts()
{
    std::string bab = WriteFixture("quoted", "Bab");
    Redirection noMemory;
    noMemory.environment = ReadFault("LETTERCHART_FAULT_NO_MEMORY=1");
    Redirection full;
    full.outputPath = "/dev/full";
    // A step of 5000, which no other number of the chart is.
    std::string legend = LastLine(RunRedirected({WriteFixture("quoted_scaled", std::string(90000, 'e'))}).output);
    return {
        Cut(FirstLine(RunRedirected({}).output), ""),
        Cut(FirstLine(RunRedirected({"/nonexistent/book.txt"}).output), "/nonexistent/book.txt"),
        Cut(FirstLine(RunRedirected({"/proc/self/mem"}).output), "/proc/self/mem"),
        Cut(FirstLine(RunRedirected({bab}, noMemory).output), bab),
        Cut(Trimmed(legend), "5000"),
        Cut(FirstLine(RunRedirected({bab}, full).errors), std::strerror(ENOSPC)),
        Cut(Trimmed(LastLine(RunInTerminal({bab}).screen)), ""),
    };
}

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// How many times the document quotes the text, and where it quotes it
// otherwise: at each place where its head stands, a document's name for
// the variable part (one word, such as PATH) must come, then the tail, and
// then no more of a word.
int Quotes(const std::string& document, const ProgramText& text, std::vector<std::string>& misquoted)
{
    int quotes = 0;
    for (std::size_t at = document.find(text.head); at != std::string::npos; at = document.find(text.head, at + 1)) {
        ++quotes;
        std::size_t end = at + text.head.size();
        if (text.hasPart) {
            while (end < document.size() && IsWordCharacter(document[end]))
                ++end;
            if (document.compare(end, text.tail.size(), text.tail) != 0)
                misquoted.push_back(document.substr(at, end - at + text.tail.size() + 10));
            end += text.tail.size();
        }
        if (end < document.size() && IsWordCharacter(document[end]))
            misquoted.push_back(document.substr(at, end - at + 10));
    }
    return quotes;
}

// The message for want of memory comes through the read shim.
class DocumentsTest : public ReadShimmedTest {};

TEST_F(DocumentsTest, QuoteTheProgramsOwnTexts)
{
    std::vector<ProgramText> program = ProgramTexts();
    for (const ProgramText& text : program)
        EXPECT_FALSE(text.head.empty()) << "a text of the program's was not found";
    // How many of the program's texts each document quotes.
    const struct {
        const char* name;
        std::string text;
        int quoted;
    } documents[] = {
        {"README.md", Joined(FileText(LETTERCHART_SOURCE_DIR "/README.md")), 7},
        {"man/letterchart.1", Joined(ManualText()), 7},
        {"packaging/README-windows.txt.in", Joined(FileText(LETTERCHART_SOURCE_DIR "/packaging/README-windows.txt.in")),
         5},
    };
    for (const auto& document : documents) {
        int quoted = 0;
        std::vector<std::string> misquoted;
        for (const ProgramText& text : program)
            quoted += Quotes(document.text, text, misquoted) > 0;
        EXPECT_EQ(quoted, document.quoted) << document.name << " quotes another number of the program's texts";
        for (const std::string& quote : misquoted)
            ADD_FAILURE() << document.name << " quotes \"" << quote << "...\"";
    }
}

} // namespace
