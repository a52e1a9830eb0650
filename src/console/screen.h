#pragma once

#include <cstddef>

// A screen kept in memory, for output that is not a terminal: the same cells
// as a terminal's (column and row from 0 at the top-left), written out as
// plain text at the end of the run.
constexpr int ScreenRows = 24;
// Wide enough that a message naming a path of 4096 bytes, every byte shown
// escaped as four characters, still stands whole on one row.
constexpr int ScreenColumns = 4 * 4096 + 64;

struct Screen {
    char cells[ScreenRows][ScreenColumns];
    int column;
    int row;
};

void BlankScreen(Screen& screen);
// Refuses a cell outside the screen: the cursor then stays where it was.
void PlaceCursor(Screen& screen, int column, int row);
// Characters that fall beyond the screen's edges are dropped.
void PutText(Screen& screen, const char* text, std::size_t length);
// The length of a row without its trailing blanks.
std::size_t RowLength(const Screen& screen, int row);
