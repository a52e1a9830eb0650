#include <gtest/gtest.h>

#include <string>

#include "console/console.h"

// What a console sends, as the terminal gets it.

namespace {

// The bytes that the console sends while the drawing runs.
template <typename Drawing>
std::string BytesSent(ConsoleKind kind, Drawing draw)
{
    static Console console;
    testing::internal::CaptureStdout();
    OpenMemoryConsole(console, GridColumns, GridRows, kind);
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
    EXPECT_EQ(LineShown(sent), "Counted 1.0 MiB at 1.0 MiB/s");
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

} // namespace
