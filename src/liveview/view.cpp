#include "liveview/view.h"

#include "chart/chart.h"
#include "console/lines.h"
#include "kernels/kernels.h"
#include "liveview/figure.h"
#include "platform/signals.h"
#include "platform/threads.h"

namespace {

constexpr int FirstShownAfterMilliseconds = 500;
constexpr int ShownEveryMilliseconds = 250;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void DrawProgressFrame(LiveView& view, const LetterCounts& counts, const char* line)
{
    Console& console = *view.console;
    ChartLayout layout = FitLayout(WindowColumns(console), WindowRows(console));
    BeginFrame(console);
    int figureRow = DrawBars(console, BarsFor(layout, counts), *view.Letters);
    WriteWithinColumns(console, layout.columns, PromptColumn, figureRow, line);
    EndFrame(console);
}

void ShowProgress(LiveView& view, const TallyProgress& progress)
{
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

// The count, as its thread gets it.
struct CountTask {
    const char* path;
    CountingFunction countLetters;
    LetterCounts* Counter;
    TallyProgress* progress;
    TallyOutcome outcome;
};

void RunCount(void* argument)
{
    CountTask& task = *static_cast<CountTask*>(argument);
    if (task.path == nullptr)
        task.outcome = TallyStandardInput(task.countLetters, *task.Counter, *task.progress);
    else
        task.outcome = TallyFile(task.path, task.countLetters, *task.Counter, *task.progress);
}

bool Shows(const LiveView& view)
{
    return IsWatched(*view.console) && !view.dataTyped;
}

} // namespace

// The count runs on a thread whose stack is the size that it needs,
// whatever the process's stack limit leaves the first thread.
TallyOutcome CountShowingProgress(LiveView& view, const char* path, LetterCounts& Counter)
{
    TallyProgress progress;
    CountTask task{path, FastestKernel().count, &Counter, &progress, TallyOutcome::Counted};
    view.start = std::chrono::steady_clock::now();
    view.shown = false;
    ThreadHandle thread;
    if (!StartThread(thread, RunCount, &task, ThreadStackBytes())) {
        RunCount(&task);
        return task.outcome;
    }
    if (Shows(view)) {
        for (int wait = FirstShownAfterMilliseconds; !JoinThreadWithin(thread, wait); wait = ShownEveryMilliseconds)
            ShowProgress(view, progress);
    } else {
        JoinThread(thread);
    }
    if (view.shown)
        EndRunIfSignalled(*view.console);
    return task.outcome;
}
