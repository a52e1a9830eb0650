#pragma once

#include <chrono>

#include "base/letters.h"
#include "chart/chart.h"
#include "console/console.h"
#include "counting/tally.h"

// What a run shows while it counts a long input: from half a second on, on
// a terminal that takes cursor moves, the chart of the counts so far with a
// line of how far the count has got on the prompt's row, redrawn four times
// a second; on a plain terminal, that line alone; on redirected output,
// nothing.
struct ProgressView {
    Console* console;
    const LetterLabels* Letters;
    // Whether the data is typed on the terminal as it is counted: nothing is
    // drawn over it then.
    bool dataTyped;
    std::chrono::steady_clock::time_point start;
    // Whether anything was shown: the final chart then replaces it.
    bool shown;
};

// The watch that shows a count's progress in the view, from now on.
TallyWatch WatchInView(ProgressView& view);
// Once the count has ended: a signal that came to end the run while the
// count was shown ends it now.
void EndProgress(ProgressView& view);
// Clears the screen of what the view showed, and of whatever else was
// written there meanwhile, for the final chart or a message.
void ClearWhatWasShown(ProgressView& view);
