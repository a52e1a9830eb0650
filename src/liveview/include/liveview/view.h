#pragma once

#include <chrono>

#include "base/letters.h"
#include "console/console.h"
#include "counting/tally.h"

// What a run shows while it counts a long input: from half a second on, on
// a terminal that takes cursor moves, the chart of the counts so far with
// the figure of how far the count has got on the prompt's row, redrawn four
// times a second; on a plain terminal, that figure alone; on redirected
// output, nothing. Set the first three by name; the rest is the view's.
struct LiveView {
    Console* console = nullptr;
    const LetterLabels* Letters = nullptr;
    // Whether the data is typed on the terminal as it is counted: nothing is
    // drawn over it then.
    bool dataTyped = false;
    std::chrono::steady_clock::time_point start;
    // Whether anything was shown.
    bool shown = false;
};

// Counts the file at path, or standard input where path is null, into
// Counter, on a thread of its own (on this one, showing nothing, where the
// system refuses a thread), while this thread shows how far the count has
// got. A signal that came to end the run while the count was shown ends it
// once the count has ended, the cursor below what was shown.
TallyOutcome CountShowingProgress(LiveView& view, const char* path, LetterCounts& Counter);
