#include "screens.h"

#include <sstream>
#include <vector>

namespace {

std::string WithoutTrailingBlanks(std::string line)
{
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

std::string ExpectedScreen(int firstRow, const char* rows)
{
    std::vector<std::string> screen(GridRows);
    std::istringstream lines(rows[0] == '\n' ? rows + 1 : rows);
    std::string line;
    for (int row = firstRow; row < GridRows && std::getline(lines, line); ++row)
        screen[row] = line;
    return JoinRows(screen);
}

std::string ScreenText(const Screen& screen)
{
    std::vector<std::string> rows;
    for (int row = 0; row < GridRows; ++row)
        rows.emplace_back(screen.cells[row], RowLength(screen, row));
    return JoinRows(rows);
}
