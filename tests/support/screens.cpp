/*
 * Brings expected and drawn screens to one text form, so that a test can compare them with a
 * single string comparison. Text written in a test and the cells of a memory screen both pass
 * through the same joining step, which drops trailing blanks and ends every row with a line feed.
 * Charts sent to standard output are captured instead and lose only one final line feed.
 */
#include "screens.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "chart/chart.h"
#include "console/console.h"
#include "console/lines.h"

namespace {

std::string WithoutTrailingBlanks(std::string line)
{
    // For a row of blanks only, the search returns npos; adding 1 wraps it to 0 and the whole row
    // is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string JoinRows(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows)
        text += WithoutTrailingBlanks(row) + "\n";
    return text;
}

} // namespace

// A const at namespace scope is local to its file unless declared extern before, as the header
// does.
const char PromptLine[] = " ..... Press 'ANY' Key To Continue .....";

const char WorkedExampleRows[] = R"( 2|    *
 1| *  *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z
)";

std::string ExpectedScreen(int firstRow, const char* rows, int screenRows)
{
    std::vector<std::string> screen(static_cast<std::size_t>(screenRows));
    std::istringstream lines(rows[0] == '\n' ? rows + 1 : rows);
    std::string line;
    // Lines that would fall below the last row are dropped; rows without a line stay empty.
    for (int row = firstRow; row < screenRows && std::getline(lines, line); ++row)
        screen[row] = line;
    return JoinRows(screen);
}

std::vector<std::string> Rows(const std::string& screen)
{
    std::vector<std::string> rows;
    std::istringstream lines(screen);
    // Blank rows are kept, but the line feed that ends the last row starts no further one.
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    return rows;
}

std::string ScreenText(const Screen& screen)
{
    std::vector<std::string> rows;
    for (int row = 0; row < GridRows; ++row)
        rows.emplace_back(screen.cells[row], RowLength(screen, row));
    return JoinRows(rows);
}

std::string PlainTextOfChart(const LetterCounts& counts, int columns, int rows)
{
    ChartLayout layout = FitLayout(columns, rows);
    LetterLabels Letters;
    FillLetterLabels(Letters);
    auto console = std::make_unique<Console>();
    OpenMemoryConsole(*console);
    // Capture must start before drawing and end after the console is closed, so that output sent
    // during closing is included.
    testing::internal::CaptureStdout();
    int promptRow = DrawChart(*console, layout, Letters, counts);
    WriteWithinColumns(*console, layout.columns, PromptColumn, promptRow, Prompt);
    CloseConsole(*console);
    std::string text = testing::internal::GetCapturedStdout();
    // Takes off one line feed at most. The test for empty text comes first because back() needs a
    // character.
    return text.substr(0, text.size() - (!text.empty() && text.back() == '\n'));
}
