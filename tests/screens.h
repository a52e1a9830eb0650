#pragma once

#include <string>

#include "console/screen.h"

// Screens are compared whole as text: the rows of the grid, each without its
// trailing blanks, joined by line feeds.

// The screen whose rows from firstRow on are the lines of rows; every other
// row is blank. A line feed at the start of rows is ignored.
std::string ExpectedScreen(int firstRow, const char* rows);

// The rows of a memory screen.
std::string ScreenText(const Screen& screen);
