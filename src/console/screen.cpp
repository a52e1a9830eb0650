#include "screen.h"

#include <cstring>

void BlankScreen(Screen& screen)
{
    std::memset(screen.cells, ' ', sizeof screen.cells);
    screen.column = 0;
    screen.row = 0;
}

void PlaceCursor(Screen& screen, int column, int row)
{
    if (column < 0 || column >= ScreenColumns || row < 0 || row >= ScreenRows)
        return;
    screen.column = column;
    screen.row = row;
}

void PutText(Screen& screen, const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') {
            screen.column = 0;
            ++screen.row;
            continue;
        }
        if (screen.column >= ScreenColumns)
            continue;
        if (screen.row < ScreenRows)
            screen.cells[screen.row][screen.column] = text[i];
        ++screen.column;
    }
}

std::size_t RowLength(const Screen& screen, int row)
{
    std::size_t length = ScreenColumns;
    while (length > 0 && screen.cells[row][length - 1] == ' ')
        --length;
    return length;
}
