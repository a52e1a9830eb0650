/*
 * Builds the texts that screen tests compare: expected charts laid out on a blank screen, and a
 * Screen's cells turned into text. Both go through JoinRows, so they share one form, with trailing
 * blanks cut and a newline after every row.
 */
#include "screens.h"

#include <sstream>
#include <vector>

namespace {

std::string WithoutTrailingBlanks(std::string line)
{
    // On an all-blank line the search gives npos, and npos + 1 wraps to 0, so the whole line goes.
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

// The leading blank matters: PromptShown puts one before each row it joins.
const char PromptLine[] = " ..... Press 'ANY' Key To Continue .....";

const char WorkedExampleRows[] = R"( 2|    *
 1| *  *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z
)";

const char FifteenRowChart[] = R"( 9|             *
 8|             *
 7|             *
 6|             *
 5|             *                                            *
 4|             *                                            *
 3|             *                                            *
 2|             *                                            *
 1|             *                                            *
 -+ -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -
  | A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W  X  Y  Z

 Each * stands for 5 occurrences)";

std::string ExpectedScreen(int firstRow, const char* rows, int screenRows)
{
    std::vector<std::string> screen(static_cast<std::size_t>(screenRows));
    // A raw string may open with a newline, which is not counted as a row.
    std::istringstream lines(rows[0] == '\n' ? rows + 1 : rows);
    std::string line;
    // Lines past the last screen row are dropped; rows without a line stay empty.
    for (int row = firstRow; row < screenRows && std::getline(lines, line); ++row)
        screen[row] = line;
    return JoinRows(screen);
}

std::vector<std::string> Rows(const std::string& screen)
{
    std::vector<std::string> rows;
    std::istringstream lines(screen);
    // Empty rows are kept, but the final newline adds none: "a\n\n" gives "a" and "".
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
