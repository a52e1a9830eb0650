#include <cerrno>
#include <cstdio>
#include <cstring>

#include "arguments.h"
#include "chart.h"
#include "console/console.h"
#include "kernels/kernels.h"
#include "letters.h"
#include "platform/command_line.h"
#include "tally.h"

namespace {

constexpr int PromptColumn = 1;
constexpr int PromptRow = 23;

const char Usage[] =
    "Usage: letterchart [--] FILE\n"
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
    "Exit status: 0 when the chart was drawn, 1 after an error message.\n"
    "The manual: man letterchart\n";

int ReportWriteError(int error)
{
    std::fprintf(stderr, "letterchart: write error: %s\n", std::strerror(error));
    return 1;
}

// Help and version go out as they are, with no clearing and no wait.
int WriteAnswer(const char* text)
{
    errno = 0;
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0)
        return ReportWriteError(errno != 0 ? errno : EIO);
    return 0;
}

int ReportFileError(Console& console, int number, const char* path, const char* text)
{
    WriteText(console, "ERROR (No. %d): File (", number);
    WriteName(console, path);
    WriteText(console, ") %s\n", text);
    return 1;
}

TallyResult Tally(const char* path, LetterCounts& Counter)
{
    CountingFunction kernel = FastestKernel().count;
    if (IsStandardInput(path))
        return TallyStandardInput(kernel, Counter);
    return TallyFile(path, kernel, Counter);
}

int Chart(Console& console, const Arguments& arguments)
{
    if (arguments.request == Request::WrongArgumentCount) {
        WriteText(console, "ERROR (No. 1): Two (2) Command Line Parameters Required...\n");
        return 1;
    }
    LetterLabels Letters;
    LetterCounts Counter;
    PrepareLetterTables(Letters, Counter);
    switch (Tally(arguments.path, Counter)) {
    case TallyResult::NotOpened:
        return ReportFileError(console, 2, arguments.path, "Not Found");
    case TallyResult::ReadFailed:
        return ReportFileError(console, 3, arguments.path, "Could Not Be Read");
    case TallyResult::OutOfMemory:
        return ReportFileError(console, 4, arguments.path, "Could Not Be Read: Not Enough Memory");
    case TallyResult::Complete:
        break;
    }
    DrawChart(console, FitLayout(WindowColumns(console), WindowRows(console)), Letters, Counter);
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
    Arguments arguments = ReadArguments(argc, CommandLineArguments(argc, argv));
    if (arguments.request == Request::Help)
        return WriteAnswer(Usage);
    if (arguments.request == Request::Version)
        return WriteAnswer("letterchart " LETTERCHART_VERSION "\n");
    // Out of the stack, which a small stack limit leaves too small for the
    // console's buffers.
    static Console console;
    // The data may come from standard input: the key then comes from the
    // terminal.
    bool dataOnStandardInput = arguments.request == Request::Chart && IsStandardInput(arguments.path);
    OpenConsole(console, dataOnStandardInput);
    ClearScreen(console);
    int status = Chart(console, arguments);
    if (int error = CloseConsole(console))
        return ReportWriteError(error);
    return status;
}
