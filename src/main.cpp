#include <cstdio>
#include <cstring>

#include "chart.h"
#include "console/console.h"
#include "kernels/kernels.h"
#include "letters.h"
#include "tally.h"

namespace {

int ReportFileError(Console& console, int number, const char* path, const char* text)
{
    WriteText(console, "ERROR (No. %d): File (", number);
    WriteName(console, path);
    WriteText(console, ") %s\n", text);
    return 1;
}

int Run(Console& console, int argc, char* argv[])
{
    if (argc != 2) {
        WriteText(console, "ERROR (No. 1): Two (2) Command Line Parameters Required...\n");
        return 1;
    }
    LetterLabels Letters;
    LetterCounts Counter;
    PrepareLetterTables(Letters, Counter);
    switch (TallyFile(argv[1], FastestKernel().count, Counter)) {
    case TallyResult::NotOpened:
        return ReportFileError(console, 2, argv[1], "Not Found");
    case TallyResult::ReadFailed:
        return ReportFileError(console, 3, argv[1], "Could Not Be Read");
    case TallyResult::Complete:
        break;
    }
    DrawChart(console, Letters, Counter);
    // Nobody watches output that goes to a file or a pipe: no prompt, no wait.
    if (IsInteractive(console)) {
        MoveCursor(console, PromptColumn, PromptRow);
        WriteText(console, "..... Press 'ANY' Key To Continue .....");
        ReadCharacter(console);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    Console console;
    OpenConsole(console);
    ClearScreen(console);
    int status = Run(console, argc, argv);
    if (int error = CloseConsole(console)) {
        std::fprintf(stderr, "letterchart: write error: %s\n", std::strerror(error));
        return 1;
    }
    return status;
}
