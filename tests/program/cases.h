#pragma once

// What the program's end-to-end tests share: the windows they run it in,
// input from a file, and the screen of the worked example.

#include <string>

#include "console/grid.h"
#include "fixtures.h"
#include "process.h"
#include "screens.h"
#include "terminal.h"

inline const std::string Prompt = PromptLine;

// The worked example on the grid, and the prompt on its row, in a window
// of so many rows.
std::string WorkedExampleScreen(int rows = GridRows);

struct WindowCase : NamedCase {
    TerminalWindow window;
};

TerminalWindow Window(int columns, int rows, const char* kind = "xterm-256color");
TerminalWindow WithEarlierText(TerminalWindow window);

// Standard input from the file, from the offset on.
Redirection InputFrom(const std::string& path, long offset = 0);

// What the tests of a long count share: the row of the figure (the
// prompt's), 3000 letters (the figure reads "Counted 2.9 KiB"), and a run
// of the same bytes from a file, which ends before anything shows.
constexpr int PromptRowOnTheGrid = 23;
extern const std::string ThreeThousand;
TerminalRun FastRun(const std::string& name, const std::string& bytes, TerminalWindow window = {});
// The screen without the row given, which holds the prompt or the figure.
std::string WithoutRow(const std::string& screen, int row);
