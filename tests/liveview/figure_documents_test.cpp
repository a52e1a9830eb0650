// The figures of how far a count has got that the README and the manual
// page quote are the program's own: a word changed in the program, or in
// a document alone, fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "liveview/figure.h"

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

constexpr std::int64_t MiB = 1024 * 1024;

// The text that the documents quote: the figure, or, with the tail set,
// the end of it from its last comma on.
struct QuotedFigure {
    std::int64_t bytesCounted;
    std::int64_t size;
    double seconds;
    bool tail;
};

std::string Quoted(const QuotedFigure& figure)
{
    std::string text = DescribeProgress(figure.bytesCounted, figure.size, figure.seconds).text;
    return figure.tail ? text.substr(text.rfind(", ") + 2) : text;
}

TEST(FigureDocumentsTest, QuoteTheProgramsFigures)
{
    // 3.24 MiB of 10 MiB at 1.14 MiB/s, 5.9 s left; a pipe; 65 s left.
    const QuotedFigure figures[] = {
        {324 * MiB / 100, 10 * MiB, 324.0 / 114.0, false},
        {324 * MiB / 100, -1, 324.0 / 114.0, false},
        {100, 165, 100, true},
    };
    // Each document quotes the first so many.
    const struct {
        const char* path;
        std::size_t quoted;
    } documents[] = {{"README.md", 2}, {"man/letterchart.1", 3}};
    for (const auto& document : documents) {
        std::string text = FileText(std::string(LETTERCHART_SOURCE_DIR "/") + document.path);
        ASSERT_FALSE(text.empty()) << document.path;
        for (std::size_t figure = 0; figure < document.quoted; ++figure) {
            std::string quoted = Quoted(figures[figure]);
            EXPECT_NE(text.find(quoted), std::string::npos) << document.path << " does not quote " << quoted;
        }
    }
}

} // namespace
