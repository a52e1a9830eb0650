#pragma once

#include <string>
#include <vector>

#include "base/letters.h"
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

// The text that the chart of the counts and the prompt below it send out,
// laid out for a window of the size given, as the chart library draws them:
// its lines, each ended by a line feed but the prompt's last.
std::string PlainTextOfChart(const LetterCounts& counts, int columns, int rows);

// The prompt, as it stands on its row from column 1.
extern const char PromptLine[];
// The rows of the worked example's chart (A once, B twice), each ended by
// a line feed.
extern const char WorkedExampleRows[];
