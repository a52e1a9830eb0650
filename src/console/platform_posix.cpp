/*
 * Gathers output bytes in the buffer of an Output and sends them to standard output with write;
 * keys come from standard input or /dev/tty. Text, clears and cursor moves all pass through
 * WriteBytes, so they reach the terminal in the order they were made. OpenOutput has to come
 * first, as it empties the buffer. The first error stays in the Output, stops later writes and is
 * what CloseOutput returns after a last send.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace {

// A standard output that is non-blocking may refuse bytes for a while; the
// write waits for room instead of failing.
void WaitForRoom()
{
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    while (poll(&output, 1, -1) < 0 && errno == EINTR) {
    }
}

void WriteAll(Output& output, const char* bytes, std::size_t length)
{
    // One write may take only part of the bytes, so the loop goes on with what is left: of 100
    // bytes with 60 taken, the next turn offers 40.
    while (length > 0 && output.error == 0) {
        ssize_t written = write(STDOUT_FILENO, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitForRoom();
        } else {
            // A write that returns 0 sets no errno, so EIO takes its place and ends the loop.
            output.error = written < 0 ? errno : EIO;
        }
    }
}

} // namespace

bool OutputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

bool TerminalMovesCursor()
{
    const char* kind = std::getenv("TERM");
    return kind != nullptr && *kind != '\0' && std::strcmp(kind, "dumb") != 0;
}

bool ReadTerminalSize(int& columns, int& rows)
{
    winsize size;
    // A terminal whose size was never set may report 0; that counts as unknown, and the caller's
    // columns and rows stay as they were.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

bool NamesAreUtf8()
{
    return true;
}

bool OpenKeyInput(KeyInput& keys, bool fromTerminal)
{
    // CloseKeyInput closes only a descriptor opened here; standard input stays open.
    keys.owned = fromTerminal;
    keys.descriptor = fromTerminal ? open("/dev/tty", O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    return keys.descriptor >= 0;
}

void CloseKeyInput(KeyInput& keys)
{
    if (keys.owned)
        close(keys.descriptor);
}

bool KeyInputIsTerminal(const KeyInput& keys)
{
    return isatty(keys.descriptor) == 1;
}

int ReadKey(KeyInput& keys)
{
    // Takes up to 256 bytes at once, so that the rest of a typed line, with its Enter, is not left
    // to answer the next prompt. The bytes are unsigned, so 0xFF returns 255 and not EOF.
    unsigned char line[256];
    for (;;) {
        ssize_t got = read(keys.descriptor, line, sizeof line);
        if (got > 0)
            return line[0];
        if (got == 0 || errno != EINTR)
            return EOF;
    }
}

void OpenOutput(Output& output)
{
    output.pendingLength = 0;
    output.error = 0;
}

void WriteBytes(Output& output, const char* bytes, std::size_t length)
{
    while (length > 0) {
        if (output.pendingLength == sizeof output.pending)
            SendOutput(output);
        std::size_t room = sizeof output.pending - output.pendingLength;
        std::size_t part = length < room ? length : room;
        std::memcpy(output.pending + output.pendingLength, bytes, part);
        output.pendingLength += part;
        bytes += part;
        length -= part;
    }
}

void ClearTerminal(Output& output)
{
    // Home, then erase the screen; the scrollback stays the user's.
    static const char clear[] = "\x1b[H\x1b[2J";
    WriteBytes(output, clear, sizeof clear - 1);
}

void MoveTerminalCursor(Output& output, int column, int row)
{
    char move[32];
    // The sequence takes the row first and counts from 1: column 4, row 2 gives 3;5.
    int length = std::snprintf(move, sizeof move, "\x1b[%ld;%ldH", row + 1L, column + 1L);
    WriteBytes(output, move, static_cast<std::size_t>(length));
}

void SendOutput(Output& output)
{
    WriteAll(output, output.pending, output.pendingLength);
    // Emptied even after a failed write, so that WriteBytes finds room again and its loop ends.
    output.pendingLength = 0;
}

int CloseOutput(Output& output)
{
    SendOutput(output);
    return output.error;
}
