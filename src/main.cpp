#include <cstdio>
#include <cstring>

#include "arguments.h"
#include "base/letters.h"
#include "chart/chart.h"
#include "console/console.h"
#include "console/lines.h"
#include "console/names.h"
#include "counting/tally.h"
#include "liveview/view.h"
#include "platform/command_line.h"
#include "platform/input_file.h"
#include "platform/output.h"
#include "platform/signals.h"

namespace {

const char Usage[] = "Usage: letterchart [--] FILE\n"
                     "       letterchart -\n"
                     "       letterchart --help | --version\n"
                     "\n"
                     "Counts how often each letter A to Z occurs in FILE, or in standard input\n"
                     "for -, and draws the counts as a bar chart; on a terminal it then waits\n"
                     "for Enter.\n"
                     "\n"
                     "  -h, --help   show this help and exit\n"
                     "  --version    show the version and exit\n"
                     "  --           end the options: the next argument is a file name\n"
                     "\n"
                     "Exit status: 0 when the chart was drawn, 1 after an error message.\n";

int ReportWriteError(int error)
{
    std::fprintf(stderr, "letterchart: write error: %s\n", std::strerror(error));
    return 1;
}

// Help and version go out as they are, with no clearing and no wait.
int WriteAnswer(Console& console, const char* text, const char* more = "")
{
    if (int error = WritePlainAnswer(console, text, more))
        return ReportWriteError(error);
    return 0;
}

int ReportFileError(Console& console, int number, const char* path, const char* text)
{
    WriteText(console, "ERROR (No. %d): File (", number);
    WriteName(console, path);
    WriteText(console, ") %s\n", text);
    return 1;
}

// Where the prompt goes: the layout of the window, and the row below the
// chart.
struct PromptPlace {
    ChartLayout layout;
    int row;
};

PromptPlace PlaceInWindow(const Console& console)
{
    return {FitLayout(WindowColumns(console), WindowRows(console)), PromptRow};
}

// Draws the chart, laid out for the window as it is once the count has
// ended, or reports why not, on a cleared screen: whatever the count showed,
// or another program wrote meanwhile, goes.
int ChartOrReport(Console& console, const Arguments& arguments, PromptPlace& prompt)
{
    prompt = PlaceInWindow(console);
    if (arguments.request == Request::WrongArgumentCount) {
        WriteText(console, "ERROR (No. 1): Two (2) Command Line Parameters Required...\n");
        return 1;
    }
    LetterLabels Letters;
    LetterCounts Counter;
    FillLetterLabels(Letters);
    ClearLetterCounts(Counter);
    bool fromStandardInput = IsStandardInput(arguments.path);
    LiveView view;
    view.console = &console;
    view.Letters = &Letters;
    view.dataTyped = fromStandardInput && StandardInputIsTerminal();
    TallyOutcome outcome = CountShowingProgress(view, fromStandardInput ? nullptr : arguments.path, Counter);
    ClearScreen(console);
    switch (outcome) {
    case TallyOutcome::NotOpened:
        return ReportFileError(console, 2, arguments.path, "Not Found");
    case TallyOutcome::Failed:
        return ReportFileError(console, 3, arguments.path, "Could Not Be Read");
    case TallyOutcome::OutOfMemory:
        return ReportFileError(console, 4, arguments.path, "Could Not Be Read: Not Enough Memory");
    case TallyOutcome::Counted:
        break;
    }
    FollowWindow(console);
    prompt = PlaceInWindow(console);
    prompt.row = DrawChart(console, prompt.layout, Letters, Counter);
    return 0;
}

// After the chart, and after a message in a console window that closes
// when the run ends, the prompt waits for the key. Where nobody can answer
// it, the cursor goes to the prompt's row, so that what the shell writes
// next starts on a line of its own below the chart.
void EndRun(Console& console, int status, const PromptPlace& prompt)
{
    if (!IsInteractive(console)) {
        if (status == 0)
            MoveCursor(console, 0, prompt.row);
        return;
    }
    if (status != 0 && !ConsoleIsOwnWindow())
        return;
    // While the prompt waits, a signal that ends the run leaves the cursor
    // below it, and a terminal that may show something else gets the
    // screen again.
    CatchSignals();
    WriteWithinColumns(console, prompt.layout.columns, PromptColumn, prompt.row, Prompt);
    ReadCharacter(console);
    EndRunIfSignalled(console);
}

} // namespace

int main(int argc, char* argv[])
{
    ReportWriteLimitsAsErrors();
    // Out of the stack, which a small stack limit leaves too small for the
    // console's buffers.
    static Console console;
    Arguments arguments = ReadArguments(argc, CommandLineArguments(argc, argv));
    if (arguments.request == Request::Help)
        return WriteAnswer(console, Usage, ManualLine());
    if (arguments.request == Request::Version)
        return WriteAnswer(console, "letterchart " LETTERCHART_VERSION "\n");
    // The data may come from standard input: the key then comes from the
    // terminal.
    bool dataOnStandardInput = arguments.request == Request::Chart && IsStandardInput(arguments.path);
    OpenConsole(console, dataOnStandardInput);
    ClearScreen(console);
    PromptPlace prompt;
    int status = ChartOrReport(console, arguments, prompt);
    EndRun(console, status, prompt);
    if (int error = CloseConsole(console))
        return ReportWriteError(error);
    return status;
}
