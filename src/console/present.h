#pragma once

// The one way out of a console: every byte that it sends goes from the
// screen in memory through here.

#include "console/console.h"

// What was drawn goes out: to a terminal that takes cursor moves, as the
// cells that differ from what it shows (all of them on a cleared screen
// where that is not known); elsewhere, the line of status, then the rows
// as lines of plain text. Then the line that the cursor stands on ends,
// where that is wanted. Where a caught signal cut the sending short, what
// the terminal shows is not known any more.
void Present(Console& console);
// Before the screen in memory scrolls up a row, what it shows goes out,
// and a terminal scrolls with it: what leaves the screen stays in the
// terminal's own rows above, as if the text had been written there.
void PresentScroll(Console& console);
