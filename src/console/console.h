#pragma once

#include <cstddef>

#include "screen.h"

#if defined(__GNUC__)
#define LETTERCHART_PRINTF(format_index, first_argument) \
    __attribute__((format(printf, format_index, first_argument)))
#else
#define LETTERCHART_PRINTF(format_index, first_argument)
#endif

// Where the program draws: a terminal that someone watches, or, when standard
// output is a file or a pipe, a screen in memory that goes out as plain text
// when the console is closed.
struct Console {
    bool interactive;
    Screen screen;
    // Bytes for the terminal that have not gone out yet.
    char pending[16384];
    std::size_t pendingLength;
    // The errno of the first write to standard output that failed, or 0.
    int writeError;
};

// Draws on the terminal when standard output is one, in memory otherwise.
void OpenConsole(Console& console);
void OpenMemoryConsole(Console& console);
// Whether a user watches the output and can answer a prompt.
bool IsInteractive(const Console& console);

// Blanks every cell and puts the cursor at the top-left cell.
void ClearScreen(Console& console);
// A cell with a negative column or row is refused: the cursor stays put.
void MoveCursor(Console& console, int column, int row);
// Writes the formatted text at the cursor, which advances one cell per
// character. One call writes at most 4095 characters.
void WriteText(Console& console, const char* format, ...) LETTERCHART_PRINTF(2, 3);
// Sends out everything written so far, then waits for one character of
// standard input and returns it, or EOF.
int ReadCharacter(Console& console);

// Sends out whatever has not gone out yet: on a terminal the pending bytes,
// otherwise the memory screen as text. Returns 0, or the errno of the first
// write that failed.
int CloseConsole(Console& console);
