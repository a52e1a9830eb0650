#include "liveview/view.h"

#include "chart/chart.h"
#include "console/lines.h"
#include "kernels/kernels.h"
#include "liveview/figure.h"
#include "liveview/schedule.h"
#include "platform/threads.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Joins the count's thread if it ends before the next drawing is due. The
// join's own clock is the system's time, which may be set forward meanwhile:
// where it ends its wait early, the wait goes on.
bool EndsBeforeTheNextDrawing(ThreadHandle& thread, std::chrono::steady_clock::time_point start)
{
    long due = NextFrameDue(MillisecondsSince(start));
    for (long elapsed = MillisecondsSince(start); elapsed < due; elapsed = MillisecondsSince(start))
        if (JoinThreadWithin(thread, static_cast<int>(due - elapsed)))
            return true;
    return false;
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
        while (!EndsBeforeTheNextDrawing(thread, view.start))
            ShowProgress(view, progress);
    } else {
        JoinThread(thread);
    }
    if (view.shown)
        EndRunIfSignalled(*view.console);
    return task.outcome;
}
