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

void ReportFileError(Console& console, int number, const char* path, const char* text)
{
    WriteText(console, "ERROR (No. %d): File (", number);
    WriteName(console, path);
    WriteText(console, ") %s\n", text);
}

// What a run shows once its count has ended: the chart of its counts, or a
// numbered message.
struct Outcome {
    int status;
    int message;
    const char* text;
    LetterLabels Letters;
    LetterCounts Counter;
};

// Where the prompt goes: the layout of the window, and the row below the
// chart.
struct PromptPlace {
    ChartLayout layout;
    int row;
};

// Draws the outcome for the window as it is, on a cleared screen: whatever
// the count showed, or another program wrote meanwhile, goes.
PromptPlace DrawOutcome(Console& console, const Arguments& arguments, const Outcome& outcome)
{
    ClearScreen(console);
    FollowWindow(console);
    PromptPlace prompt{FitLayout(WindowColumns(console), WindowRows(console)), PromptRow};
    if (outcome.message == 1)
        WriteText(console, "ERROR (No. 1): Two (2) Command Line Parameters Required...\n");
    else if (outcome.message != 0)
        ReportFileError(console, outcome.message, arguments.path, outcome.text);
    else
        prompt.row = DrawChart(console, prompt.layout, outcome.Letters, outcome.Counter);
    return prompt;
}

// The numbered message of a count that did not end in its counts, or 0.
void TakeTallyOutcome(TallyOutcome tally, Outcome& outcome)
{
    const struct {
        TallyOutcome tally;
        int message;
        const char* text;
    } messages[] = {
        {TallyOutcome::NotOpened, 2, "Not Found"},
        {TallyOutcome::Failed, 3, "Could Not Be Read"},
        {TallyOutcome::OutOfMemory, 4, "Could Not Be Read: Not Enough Memory"},
    };
    for (const auto& entry : messages) {
        if (entry.tally == tally) {
            outcome.status = 1;
            outcome.message = entry.message;
            outcome.text = entry.text;
        }
    }
}

// Counts the letters of the file, or of standard input for -, showing how
// far the count has got where the data is not typed on the terminal.
void Count(Console& console, const Arguments& arguments, Outcome& outcome)
{
    outcome = {0, 0, "", {}, {}};
    if (arguments.request == Request::WrongArgumentCount) {
        outcome.status = 1;
        outcome.message = 1;
        return;
    }
    FillLetterLabels(outcome.Letters);
    ClearLetterCounts(outcome.Counter);
    bool fromStandardInput = IsStandardInput(arguments.path);
    const char* path = fromStandardInput ? nullptr : arguments.path;
    LiveView view;
    view.console = &console;
    view.Letters = &outcome.Letters;
    view.dataTyped = DataIsTyped(path);
    TakeTallyOutcome(CountShowingProgress(view, path, outcome.Counter), outcome);
}

// After the chart, and after a message in a console window that closes
// when the run ends, the prompt waits for the key; where the window takes
// another size meanwhile, all is drawn again for it. Where nobody can
// answer it, the cursor goes to the prompt's row, so that what the shell
// writes next starts on a line of its own below the chart.
void EndRun(Console& console, const Arguments& arguments, const Outcome& outcome)
{
    PromptPlace prompt = DrawOutcome(console, arguments, outcome);
    if (!IsInteractive(console)) {
        if (outcome.status == 0)
            MoveCursor(console, 0, prompt.row);
        return;
    }
    if (outcome.status != 0 && !ConsoleIsOwnWindow())
        return;
    for (;;) {
        WriteWithinColumns(console, prompt.layout.columns, PromptColumn, prompt.row, Prompt);
        if (ReadCharacter(console) != WindowResized)
            break;
        prompt = DrawOutcome(console, arguments, outcome);
    }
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
    static Outcome outcome;
    Count(console, arguments, outcome);
    EndRun(console, arguments, outcome);
    if (int error = CloseConsole(console))
        return ReportWriteError(error);
    return outcome.status;
}
