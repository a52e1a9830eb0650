#pragma once

#include <string>

#include "console/screen.h"

// Screens are compared whole as text: the 24 rows of an 80x24 terminal, each
// without its trailing blanks, joined by line feeds.
constexpr int TerminalRows = 24;
constexpr int TerminalColumns = 80;

// The screen whose rows from firstRow on are the lines of rows; every other
// row is blank. A line feed at the start of rows is ignored.
std::string ExpectedScreen(int firstRow, const char* rows);

// The first 24 rows of a memory screen.
std::string ScreenText(const Screen& screen);
