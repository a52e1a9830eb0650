#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

// Screens are compared whole as text: the rows of the grid, each without its
// trailing blanks, joined by line feeds.

// The screen of screenRows rows whose rows from firstRow on are the lines of
// rows; every other row is blank. A line feed at the start of rows is
// ignored.
std::string ExpectedScreen(int firstRow, const char* rows, int screenRows = GridRows);

// The rows of a screen as text.
std::vector<std::string> Rows(const std::string& screen);

// The rows of a memory screen.
std::string ScreenText(const Screen& screen);

// The prompt, as it stands on its row from column 1.
extern const char PromptLine[];
// The rows of the worked example's chart (A once, B twice), each ended by
// a line feed.
extern const char WorkedExampleRows[];
// The rows of the chart of E 45 times and T 21 times in a window of 15 rows,
// from its top row to its legend.
extern const char FifteenRowChart[];
