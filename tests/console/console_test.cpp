#include <gtest/gtest.h>

#include <string>

#include "console/console.h"

// What a console sends, as the terminal gets it.

namespace {

// The bytes that the console sends while the drawing runs.
template <typename Drawing>
std::string BytesSent(ConsoleKind kind, Drawing draw, int columns = GridColumns)
{
    static Console console;
    testing::internal::CaptureStdout();
    OpenMemoryConsole(console, columns, GridRows, kind);
    draw(console);
    CloseConsole(console);
    return testing::internal::GetCapturedStdout();
}

// The line that a terminal shows after the bytes, which go back to its
// start at each carriage return and write over it.
std::string LineShown(const std::string& bytes)
{
    std::string line;
    std::size_t column = 0;
    for (char byte : bytes) {
        if (byte == '\r') {
            column = 0;
            continue;
        }
        if (column == line.size())
            line += byte;
        else
            line[column] = byte;
        ++column;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

TEST(StatusLineTest, LeavesNoneOfALongerLineBeforeIt)
{
    std::string sent = BytesSent(ConsoleKind::PlainTerminal, [](Console& console) {
        ShowStatusLine(console, "Counted 1023.9 KiB at 1023.9 KiB/s");
        ShowStatusLine(console, "Counted 1.0 MiB at 1.0 MiB/s");
    });
    // The close ends the line.
    EXPECT_EQ(LineShown(sent), "Counted 1.0 MiB at 1.0 MiB/s\n");
}

// A plain window wider than the grid (a dumb terminal's) shows a line of
// status wider than the grid whole.
TEST(StatusLineTest, ShowsALineWiderThanTheGridInAWiderWindow)
{
    const std::string line =
        "Counted 1023.9 MiB of 1023.9 MiB (99 %) at 1.0 KiB/s, " + std::string(40, '9') + " h 59 min left";
    std::string sent = BytesSent(
        ConsoleKind::PlainTerminal, [&line](Console& console) { ShowStatusLine(console, line.c_str()); }, 200);
    EXPECT_EQ(LineShown(sent), line + "\n");
}

// Two frames, the second changing a bar and not the figure below it: the
// cursor goes to the line below the figure, the lowest row shown.
TEST(LeaveBelowEverythingTest, GoesBelowTheLowestRowShownWhateverTheLastFrameChanged)
{
    std::string sent = BytesSent(ConsoleKind::Terminal, [](Console& console) {
        for (int units = 1; units <= 2; ++units) {
            BeginFrame(console);
            for (int unit = 0; unit < units; ++unit) {
                MoveCursor(console, 4, 17 - unit);
                WriteText(console, "*");
            }
            MoveCursor(console, 1, 23);
            WriteText(console, "Counted 3 B at 1 B/s");
            EndFrame(console);
        }
        LeaveBelowEverything(console);
    });
    const std::string belowTheFigure = "\x1b[24;1H\n";
    ASSERT_GE(sent.size(), belowTheFigure.size());
    EXPECT_EQ(sent.substr(sent.size() - belowTheFigure.size()), belowTheFigure);
}

// A frame after a frame: the cells that changed go out, each run of them
// one cursor move and one write, then the cursor goes back to where the
// drawing left it, after the figure.
TEST(PresentTest, SendsAFrameAfterAFrameAsTheRunsThatChanged)
{
    std::string sent = BytesSent(ConsoleKind::Terminal, [](Console& console) {
        for (const char* figure : {"Counted 3 B at 1 B/s", "Counted 9 B at 2 B/s"}) {
            BeginFrame(console);
            MoveCursor(console, 4, 17);
            WriteText(console, "*");
            MoveCursor(console, 1, 23);
            WriteText(console, "%s", figure);
            EndFrame(console);
        }
    });
    const std::string first = "\x1b[H\x1b[2J\x1b[18;5H*\x1b[24;2HCounted 3 B at 1 B/s";
    ASSERT_EQ(sent.substr(0, first.size()), first);
    EXPECT_EQ(sent.substr(first.size()), "\x1b[24;10H9 B at 2\x1b[24;22H");
}

// After a clear, what the terminal shows is not known: the next present
// clears it and sends every cell that holds a character, though the same
// were sent before.
TEST(PresentTest, SendsEverythingOnAClearedScreenAfterAClear)
{
    std::string sent = BytesSent(ConsoleKind::Terminal, [](Console& console) {
        for (int time = 0; time < 2; ++time) {
            ClearScreen(console);
            MoveCursor(console, 2, 18);
            WriteText(console, "+");
            EndFrame(console);
        }
    });
    EXPECT_EQ(sent, "\x1b[H\x1b[2J\x1b[19;3H+\x1b[H\x1b[2J\x1b[19;3H+");
}

} // namespace
