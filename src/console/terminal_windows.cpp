#include <windows.h>

#include "terminal.h"

// The Windows console places the cursor through its own calls, outside the
// stream of text, so whatever was written before a move must be on the
// screen before the cursor moves.

namespace {

HANDLE StandardOutput()
{
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

} // namespace

bool OutputIsTerminal()
{
    DWORD mode;
    return GetConsoleMode(StandardOutput(), &mode) != 0;
}

void ClearTerminal(Console& console)
{
    SendPending(console);
    HANDLE output = StandardOutput();
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(output, &screen))
        return;
    DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    COORD topLeft = {0, 0};
    DWORD written;
    FillConsoleOutputCharacterA(output, ' ', cells, topLeft, &written);
    FillConsoleOutputAttribute(output, screen.wAttributes, cells, topLeft, &written);
    SetConsoleCursorPosition(output, topLeft);
}

void MoveTerminalCursor(Console& console, int column, int row)
{
    SendPending(console);
    COORD dwCursorPosition;
    dwCursorPosition.X = static_cast<SHORT>(static_cast<unsigned short>(column));
    dwCursorPosition.Y = static_cast<SHORT>(static_cast<unsigned short>(row));
    SetConsoleCursorPosition(StandardOutput(), dwCursorPosition);
}
