#include "progress.h"

#include "console/lines.h"
#include "liveview/figure.h"
#include "platform/signals.h"

namespace {

constexpr int FirstShownAfterMilliseconds = 500;
constexpr int ShownEveryMilliseconds = 250;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void DrawProgressFrame(ProgressView& view, const LetterCounts& counts, const char* line)
{
    Console& console = *view.console;
    ChartLayout layout = FitLayout(WindowColumns(console), WindowRows(console));
    BeginFrame(console);
    int figureRow = DrawBars(console, BarsFor(layout, counts), *view.Letters);
    WriteWithinColumns(console, layout.columns, PromptColumn, figureRow, line);
    EndFrame(console);
}

void ShowProgress(const TallyProgress& progress, void* context)
{
    ProgressView& view = *static_cast<ProgressView*>(context);
    Console& console = *view.console;
    // From the first drawing on, a signal that ends the run leaves the
    // cursor below what was shown, so that the shell's prompt does not land
    // inside the chart.
    if (!view.shown)
        CatchSignals();
    view.shown = true;
    EndRunIfSignalled(console);
    FollowWindow(console);
    ProgressLine line = DescribeProgress(BytesCountedSoFar(progress), progress.size.load(std::memory_order_relaxed),
                                         SecondsSince(view.start));
    if (!DrawsFrames(console)) {
        ShowStatusLine(console, line.text);
        return;
    }
    LetterCounts counts;
    SumCountsSoFar(progress, counts);
    DrawProgressFrame(view, counts, line.text);
}

} // namespace

TallyWatch WatchInView(ProgressView& view)
{
    view.start = std::chrono::steady_clock::now();
    view.shown = false;
    TallyWatch watch;
    if (!IsWatched(*view.console) || view.dataTyped)
        return watch;
    watch.show = ShowProgress;
    watch.context = &view;
    watch.firstMilliseconds = FirstShownAfterMilliseconds;
    watch.everyMilliseconds = ShownEveryMilliseconds;
    return watch;
}

void EndProgress(ProgressView& view)
{
    if (view.shown)
        EndRunIfSignalled(*view.console);
}

// Whatever else wrote to the terminal meanwhile (a shell while the program
// was stopped, the echo of what was typed) goes with what the count showed.
// Where nothing was shown, the first clearing is still to go out, after it.
void ClearWhatWasShown(ProgressView& view)
{
    if (view.shown)
        ClearScreen(*view.console);
}
