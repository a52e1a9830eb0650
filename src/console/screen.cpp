/*
 * Keeps a grid of characters with a cursor that text moves along. BlankScreen must come first, as
 * the others build on the cells and cursor it sets. When PutText returns less than the length, the
 * caller makes room with ScrollUp and passes the rest.
 */
#include "console/screen.h"

#include <cstring>

namespace {

bool OnLastRow(const Screen& screen)
{
    return screen.row == GridRows - 1;
}

} // namespace

void BlankScreen(Screen& screen)
{
    std::memset(screen.cells, ' ', sizeof screen.cells);
    std::memset(screen.wrapped, 0, sizeof screen.wrapped);
    screen.column = 0;
    screen.row = 0;
}

void PlaceCursor(Screen& screen, int column, int row)
{
    if (column < 0 || column >= GridColumns || row < 0 || row >= GridRows)
        return;
    screen.column = column;
    screen.row = row;
}

std::size_t PutText(Screen& screen, const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        bool lineEnd = text[i] == '\n';
        if (lineEnd || screen.column == GridColumns) {
            // Nothing has changed for this byte yet, so it can be passed again after ScrollUp.
            if (OnLastRow(screen))
                return i;
            // A line end at column 80 takes this step once, so a full row is not followed by an
            // empty one.
            screen.wrapped[screen.row] = !lineEnd;
            screen.column = 0;
            ++screen.row;
        }
        if (!lineEnd)
            screen.cells[screen.row][screen.column++] = text[i];
    }
    return length;
}

void ScrollUp(Screen& screen)
{
    std::memmove(screen.cells[0], screen.cells[1], sizeof screen.cells - sizeof screen.cells[0]);
    std::memset(screen.cells[GridRows - 1], ' ', sizeof screen.cells[0]);
    std::memmove(screen.wrapped, screen.wrapped + 1, sizeof screen.wrapped - sizeof screen.wrapped[0]);
    screen.wrapped[GridRows - 1] = false;
    // The cursor follows its text up; its column stays, so a wrap that is due remains due.
    --screen.row;
}

std::size_t RowLength(const Screen& screen, int row)
{
    std::size_t length = GridColumns;
    if (screen.wrapped[row])
        return length;
    while (length > 0 && screen.cells[row][length - 1] == ' ')
        --length;
    return length;
}
