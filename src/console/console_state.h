#pragma once

// What a console holds, for the console's own functions alone.

#include <cstddef>

#include "console/console.h"
#include "platform/output.h"

struct ConsoleState {
    ConsoleKind kind;
    // The window the output shows in; the grid's size where it has none.
    int windowColumns;
    int windowRows;
    // Where the key that ends the run comes from, if anywhere, and how much
    // of it was typed ahead when the window was last looked at.
    KeyInput keys;
    bool hasKeys;
    std::size_t keyBytesTypedAhead;
    Screen screen;
    // How far the plain text has gone: whether a row with text went out,
    // how many blank rows since then wait for text to follow them, and
    // whether the last row's line end waits too.
    bool textStarted;
    int blankRowsHeld;
    bool lineEndHeld;
    // A terminal that takes cursor moves: what its grid shows, as the last
    // present left it, where that is known.
    Screen shown;
    bool shownKnown;
    // A plain terminal: how long the line of status standing in the cursor's
    // row is, 0 where there is none.
    int statusLength;
    Output output;
    // Where WriteText formats, out of the stack, which a small stack limit
    // leaves small.
    char text[4096];
};
