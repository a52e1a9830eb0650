/*
 * Drives a terminal with escape sequences that go through QueueBytes, so that clears and moves
 * keep their place among the other queued bytes.
 */
#include <unistd.h>

#include <cstdio>

#include "terminal.h"

bool OutputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

void ClearTerminal(Console& console)
{
    // Home, erase the screen, erase the scrollback.
    static const char clear[] = "\x1b[H\x1b[2J\x1b[3J";
    QueueBytes(console, clear, sizeof clear - 1);
}

void MoveTerminalCursor(Console& console, int column, int row)
{
    char move[32];
    // Row first, counted from 1: the top-left cell is 1;1.
    int length = std::snprintf(move, sizeof move, "\x1b[%ld;%ldH", row + 1L, column + 1L);
    QueueBytes(console, move, static_cast<std::size_t>(length));
}
