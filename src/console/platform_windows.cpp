/*
 * Writes text through the C library's stdout and works the console window through its handle; keys
 * come from standard input or CONIN$. The first failure stays in the Output: WriteBytes then takes
 * no more text, and CloseOutput returns the error after a last flush.
 */
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform.h"

// The console places the cursor and clears through its own calls, outside
// the stream of text: pending text goes out before each of them.

namespace {

HANDLE StandardOutput()
{
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

} // namespace

bool OutputIsTerminal()
{
    DWORD mode;
    // The call succeeds only on a console's handle, so a file or a pipe gives false; the mode
    // itself is not used.
    return GetConsoleMode(StandardOutput(), &mode) != 0;
}

bool TerminalMovesCursor()
{
    return true;
}

bool ReadTerminalSize(int& columns, int& rows)
{
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(StandardOutput(), &screen))
        return false;
    columns = screen.dwSize.X;
    rows = screen.dwSize.Y;
    return true;
}

bool NamesAreUtf8()
{
    return false;
}

bool OpenKeyInput(KeyInput& keys, bool fromTerminal)
{
    keys.owned = fromTerminal;
    keys.handle = fromTerminal ? CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, 0, nullptr)
                               : GetStdHandle(STD_INPUT_HANDLE);
    // A failed CreateFileA gives INVALID_HANDLE_VALUE, while GetStdHandle gives null where the
    // process has no standard input, so both are checked.
    return keys.handle != INVALID_HANDLE_VALUE && keys.handle != nullptr;
}

void CloseKeyInput(KeyInput& keys)
{
    if (keys.owned)
        CloseHandle(keys.handle);
}

bool KeyInputIsTerminal(const KeyInput& keys)
{
    DWORD mode;
    return GetConsoleMode(keys.handle, &mode) != 0;
}

int ReadKey(KeyInput& keys)
{
    unsigned char line[256];
    DWORD got = 0;
    // At the end of a file ReadFile succeeds with 0 bytes, and on a pipe closed at its other end
    // it fails; both become EOF.
    if (!ReadFile(keys.handle, line, sizeof line, &got, nullptr) || got == 0)
        return EOF;
    return line[0];
}

void OpenOutput(Output& output)
{
    output.error = 0;
}

void WriteBytes(Output& output, const char* bytes, std::size_t length)
{
    if (length == 0 || output.error != 0)
        return;
    // Cleared first, so that an errno left by an earlier call is not taken for this write's; where
    // the failure sets none, EIO stands in.
    errno = 0;
    if (std::fwrite(bytes, 1, length, stdout) != length)
        output.error = errno != 0 ? errno : EIO;
}

void SendOutput(Output& output)
{
    errno = 0;
    if (std::fflush(stdout) != 0 && output.error == 0)
        output.error = errno != 0 ? errno : EIO;
}

void ClearTerminal(Output& output)
{
    SendOutput(output);
    HANDLE console = StandardOutput();
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(console, &screen))
        return;
    // The fills run on from row to row, so one count from the top-left covers the whole buffer:
    // 120 by 300 makes 36000 cells.
    DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    COORD topLeft = {0, 0};
    DWORD written;
    FillConsoleOutputCharacterA(console, ' ', cells, topLeft, &written);
    // Blanks alone would keep the colours of the old text, so the current attributes are filled in
    // too.
    FillConsoleOutputAttribute(console, screen.wAttributes, cells, topLeft, &written);
    // The fills leave the cursor where it was.
    SetConsoleCursorPosition(console, topLeft);
}

void MoveTerminalCursor(Output& output, int column, int row)
{
    SendOutput(output);
    COORD dwCursorPosition;
    // The console counts cells from 0 as the grid does, so nothing is added.
    dwCursorPosition.X = static_cast<SHORT>(static_cast<unsigned short>(column));
    dwCursorPosition.Y = static_cast<SHORT>(static_cast<unsigned short>(row));
    SetConsoleCursorPosition(StandardOutput(), dwCursorPosition);
}

int CloseOutput(Output& output)
{
    SendOutput(output);
    return output.error;
}
