#include "console.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "terminal.h"

namespace {

void SendBytes(Console& console, const char* bytes, std::size_t length)
{
    if (length == 0 || console.writeError != 0)
        return;
    errno = 0;
    if (std::fwrite(bytes, 1, length, stdout) != length || std::fflush(stdout) != 0)
        console.writeError = errno != 0 ? errno : EIO;
}

void SendScreenText(Console& console)
{
    const Screen& screen = console.screen;
    int first = 0;
    while (first < ScreenRows && RowLength(screen, first) == 0)
        ++first;
    int last = ScreenRows - 1;
    while (last >= first && RowLength(screen, last) == 0)
        --last;
    for (int row = first; row <= last; ++row) {
        QueueBytes(console, screen.cells[row], RowLength(screen, row));
        QueueBytes(console, "\n", 1);
    }
    SendPending(console);
}

} // namespace

void QueueBytes(Console& console, const char* bytes, std::size_t length)
{
    while (length > 0) {
        if (console.pendingLength == sizeof console.pending)
            SendPending(console);
        std::size_t room = sizeof console.pending - console.pendingLength;
        std::size_t part = length < room ? length : room;
        std::memcpy(console.pending + console.pendingLength, bytes, part);
        console.pendingLength += part;
        bytes += part;
        length -= part;
    }
}

void SendPending(Console& console)
{
    SendBytes(console, console.pending, console.pendingLength);
    console.pendingLength = 0;
}

void OpenMemoryConsole(Console& console)
{
    console.interactive = false;
    console.pendingLength = 0;
    console.writeError = 0;
    BlankScreen(console.screen);
}

void OpenConsole(Console& console)
{
    OpenMemoryConsole(console);
    console.interactive = OutputIsTerminal();
}

bool IsInteractive(const Console& console)
{
    return console.interactive;
}

void ClearScreen(Console& console)
{
    if (console.interactive)
        ClearTerminal(console);
    else
        BlankScreen(console.screen);
}

void MoveCursor(Console& console, int column, int row)
{
    if (column < 0 || row < 0)
        return;
    if (console.interactive)
        MoveTerminalCursor(console, column, row);
    else
        PlaceCursor(console.screen, column, row);
}

void WriteText(Console& console, const char* format, ...)
{
    char text[4096];
    std::va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    std::size_t written = static_cast<std::size_t>(length) < sizeof text ? length : sizeof text - 1;
    if (console.interactive)
        QueueBytes(console, text, written);
    else
        PutText(console.screen, text, written);
}

int ReadCharacter(Console& console)
{
    SendPending(console);
    return std::getchar();
}

int CloseConsole(Console& console)
{
    if (console.interactive)
        SendPending(console);
    else
        SendScreenText(console);
    return console.writeError;
}
