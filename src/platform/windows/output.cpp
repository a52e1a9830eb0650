#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "decisions.h"
#include "platform/output.h"
#include "platform/signals.h"
#include "read_length.h"
#include "send_bytes.h"

// The console places the cursor and clears through its own calls, outside
// the stream of text: pending text goes out before each of them.

namespace {

HANDLE StandardOutputHandle()
{
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

HANDLE Handle(const KeyInput& keys)
{
    return reinterpret_cast<HANDLE>(keys.handle);
}

// The text is UTF-8; a console shows it as such, whatever its code page,
// when it is handed as UTF-16.
void SendToConsole(Output& output, HANDLE console, const char* bytes, std::size_t length)
{
    wchar_t wide[sizeof output.pending];
    int count = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(length), wide, sizeof output.pending);
    DWORD written;
    if (count <= 0 || !WriteConsoleW(console, wide, static_cast<DWORD>(count), &written, nullptr))
        output.error = EIO;
}

} // namespace

void SendBytes(Output& output, const char* bytes, std::size_t length)
{
    DWORD mode;
    HANDLE handle = StandardOutputHandle();
    if (GetConsoleMode(handle, &mode)) {
        SendToConsole(output, handle, bytes, length);
        return;
    }
    // Through the C library, whose text mode writes each line feed as CR LF.
    errno = 0;
    if (std::fwrite(bytes, 1, length, stdout) != length || std::fflush(stdout) != 0)
        output.error = errno != 0 ? errno : EIO;
}

// A file size limit is a Unix matter.
void ReportWriteLimitsAsErrors() {}

bool ConsoleIsOwnWindow()
{
    DWORD processes[2];
    return IsOwnConsoleWindow(GetConsoleProcessList(processes, 2));
}

bool OutputIsTerminal()
{
    DWORD mode;
    return GetConsoleMode(StandardOutputHandle(), &mode) != 0;
}

bool TerminalMovesCursor()
{
    return true;
}

bool ReadTerminalSize(int& columns, int& rows)
{
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(StandardOutputHandle(), &screen))
        return false;
    // The window, not the screen buffer behind it, which may hold thousands
    // of rows.
    const SMALL_RECT& window = screen.srWindow;
    WindowSize(window.Left, window.Top, window.Right, window.Bottom, columns, rows);
    return true;
}

KeyInput* OpenKeyInput(bool fromTerminal)
{
    static KeyInput keys;
    keys.owned = fromTerminal;
    HANDLE handle = fromTerminal ? CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)
                                 : GetStdHandle(STD_INPUT_HANDLE);
    keys.handle = reinterpret_cast<std::intptr_t>(handle);
    return handle != INVALID_HANDLE_VALUE && handle != nullptr ? &keys : nullptr;
}

void CloseKeyInput(KeyInput& keys)
{
    if (keys.owned)
        CloseHandle(Handle(keys));
}

bool KeyInputIsTerminal(const KeyInput& keys)
{
    DWORD mode;
    return GetConsoleMode(Handle(keys), &mode) != 0;
}

// Ctrl-C ends the console's read with nothing.
KeyRead ReadKeyInput(KeyInput& keys, unsigned char* bytes, std::size_t& length)
{
    DWORD got = 0;
    bool read = EndingSignalCaught() == 0 && ReadFile(Handle(keys), bytes, ReadLength(length), &got, nullptr);
    if (EndingSignalCaught() != 0)
        return KeyRead::Signalled;
    if (!read || got == 0)
        return KeyRead::Ended;
    length = got;
    return KeyRead::Read;
}

// The console's line mode ends every line with CR LF, Ctrl-Z's too.
bool KeyLineGoesOn(const KeyInput&)
{
    return true;
}

// The console echoes a line as it is read, not as it is typed.
std::size_t KeyBytesTypedAhead(const KeyInput&)
{
    return 0;
}

std::size_t BytesTypedAheadAtOutput()
{
    return 0;
}

void ClearTerminal(Output& output)
{
    SendOutput(output);
    HANDLE console = StandardOutputHandle();
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(console, &screen))
        return;
    DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    COORD topLeft = {0, 0};
    DWORD written;
    FillConsoleOutputCharacterA(console, ' ', cells, topLeft, &written);
    FillConsoleOutputAttribute(console, screen.wAttributes, cells, topLeft, &written);
    SetConsoleCursorPosition(console, topLeft);
}

void MoveTerminalCursor(Output& output, int column, int row)
{
    SendOutput(output);
    COORD dwCursorPosition;
    dwCursorPosition.X = static_cast<SHORT>(static_cast<unsigned short>(column));
    dwCursorPosition.Y = static_cast<SHORT>(static_cast<unsigned short>(row));
    SetConsoleCursorPosition(StandardOutputHandle(), dwCursorPosition);
}
