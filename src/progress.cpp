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

// A row of blanks, but for its last cell.
struct BlankRow {
    char text[GridColumns];
};

constexpr BlankRow MakeBlankRow()
{
    BlankRow row{};
    for (int column = 0; column < GridColumns - 1; ++column)
        row.text[column] = ' ';
    return row;
}

constexpr BlankRow Blanks = MakeBlankRow();

// The figure of how far the count has got, over the last one.
void WriteFigure(Console& console, const ChartBars& bars, int row, const char* line)
{
    MoveCursor(console, 0, row);
    WriteText(console, "%s", Blanks.text);
    WriteWithinColumns(console, bars.layout.columns, PromptColumn, row, line);
}

void DrawProgressFrame(ProgressView& view, const LetterCounts& counts, bool windowChanged, const char* line)
{
    Console& console = *view.console;
    ChartBars bars = BarsFor(FitLayout(WindowColumns(console), WindowRows(console)), counts);
    if (view.barsDrawn && !windowChanged && GrewFrom(view.bars, bars)) {
        ContinueFrame(console);
        DrawGrownBars(console, view.bars, bars);
    } else {
        BeginFrame(console);
        view.figureRow = DrawBars(console, bars, *view.Letters);
        view.barsDrawn = true;
    }
    view.bars = bars;
    WriteFigure(console, bars, view.figureRow, line);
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
    bool windowChanged = FollowWindow(console);
    ProgressLine line = DescribeProgress(BytesCountedSoFar(progress), progress.size.load(std::memory_order_relaxed),
                                         SecondsSince(view.start));
    if (!DrawsFrames(console)) {
        ShowStatusLine(console, line.text);
        return;
    }
    LetterCounts counts;
    SumCountsSoFar(progress, counts);
    DrawProgressFrame(view, counts, windowChanged, line.text);
}

} // namespace

TallyWatch WatchInView(ProgressView& view)
{
    view.start = std::chrono::steady_clock::now();
    view.shown = false;
    view.barsDrawn = false;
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
