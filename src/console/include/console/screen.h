#pragma once

#include <cstddef>

#include "console/grid.h"

// A screen kept in memory, for output that is not drawn with cursor moves:
// the grid's cells, filled as a terminal fills them. Text that runs past the
// right edge goes on in the row below, and a row that would fall below the
// last one scrolls the screen up, so that no text is lost.
struct Screen {
    char cells[GridRows][GridColumns];
    // Whether the row's text goes on in the row below.
    bool wrapped[GridRows];
    // The column is GridColumns after a character in the last column: the
    // next character wraps first.
    int column;
    int row;
};

void BlankScreen(Screen& screen);
// Refuses a cell outside the screen: the cursor then stays where it was.
void PlaceCursor(Screen& screen, int column, int row);
// Puts the text at the cursor and returns how many of its bytes it placed:
// fewer than length when the next byte needs a row below the last, which
// ScrollUp makes room for.
std::size_t PutText(Screen& screen, const char* text, std::size_t length);
// The top row leaves the screen; a blank row comes in at the bottom.
void ScrollUp(Screen& screen);
// The length of a row's text: without its trailing blanks, or the whole row
// when its text goes on in the row below.
std::size_t RowLength(const Screen& screen, int row);
