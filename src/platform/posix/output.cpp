#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "descriptors.h"
#include "platform/output.h"
#include "send_bytes.h"
#include "wait.h"
#include "watched_wait.h"

namespace {

int Descriptor(const KeyInput& keys)
{
    return static_cast<int>(keys.handle);
}

// A chart moves the cursor some thousand times: by hand, the digits cost a
// small part of what a formatted write would.
std::size_t PutDecimal(char* text, long value)
{
    char digits[24];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (std::size_t digit = 0; digit < count; ++digit)
        text[digit] = digits[count - 1 - digit];
    return count;
}

} // namespace

// Each wait must bring some room: an output that polls ready and still
// refuses every byte has failed. A signal caught meanwhile cuts the sending
// short: a terminal then shows what the console must draw again, or what it
// must leave at once.
void SendBytes(Output& output, const char* bytes, std::size_t length)
{
    unsigned signalsBefore = SignalsCaught();
    for (bool waited = false; length > 0 && output.error == 0 && !output.cut;) {
        ssize_t written = write(STDOUT_FILENO, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
            waited = false;
        } else if (written < 0 && WouldBlock(errno) && !waited) {
            Readiness readiness = WaitWatchingSignals(STDOUT_FILENO, POLLOUT);
            waited = readiness == Readiness::Ready;
            if (readiness == Readiness::Failed)
                output.error = EAGAIN;
        } else if (written == 0 || errno != EINTR) {
            output.error = written < 0 ? errno : EIO;
        }
        output.cut = output.cuttable && length > 0 && SignalsCaught() != signalsBefore;
    }
}

void ReportWriteLimitsAsErrors()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

bool ConsoleIsOwnWindow()
{
    return false;
}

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
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

KeyInput* OpenKeyInput(bool fromTerminal)
{
    static KeyInput keys;
    keys.owned = fromTerminal;
    int descriptor = fromTerminal ? AboveStandardStreams(open("/dev/tty", O_RDONLY | O_CLOEXEC)) : STDIN_FILENO;
    keys.handle = descriptor;
    return descriptor >= 0 ? &keys : nullptr;
}

void CloseKeyInput(KeyInput& keys)
{
    if (keys.owned)
        close(Descriptor(keys));
}

bool KeyInputIsTerminal(const KeyInput& keys)
{
    return isatty(Descriptor(keys)) == 1;
}

// A descriptor that polls ready and still refuses to be read has nothing
// to give.
KeyRead ReadKeyInput(KeyInput& keys, unsigned char* bytes, std::size_t& length)
{
    for (bool waited = false;;) {
        Readiness readiness = WaitWatchingSignals(Descriptor(keys), POLLIN);
        if (readiness == Readiness::Signalled)
            return KeyRead::Signalled;
        ssize_t got = read(Descriptor(keys), bytes, length);
        if (got > 0) {
            length = static_cast<std::size_t>(got);
            return KeyRead::Read;
        }
        bool again = got < 0 && (errno == EINTR || (WouldBlock(errno) && !waited));
        if (!again)
            return KeyRead::Ended;
        waited = waited || WouldBlock(errno);
    }
}

// A terminal in line mode counts only the lines that were ended, by Enter
// or by Ctrl-D: what Ctrl-D ended leaves nothing behind it.
bool KeyLineGoesOn(const KeyInput& keys)
{
    return !KeyInputIsTerminal(keys) || KeyBytesTypedAhead(keys) > 0;
}

namespace {

std::size_t BytesTypedAhead(int descriptor)
{
    int waiting = 0;
    if (isatty(descriptor) != 1 || ioctl(descriptor, FIONREAD, &waiting) != 0 || waiting < 0)
        return 0;
    return static_cast<std::size_t>(waiting);
}

} // namespace

std::size_t KeyBytesTypedAhead(const KeyInput& keys)
{
    return BytesTypedAhead(Descriptor(keys));
}

std::size_t BytesTypedAheadAtOutput()
{
    return BytesTypedAhead(STDOUT_FILENO);
}

void ClearTerminal(Output& output)
{
    // Home, then erase the screen; the scrollback stays the user's.
    static const char clear[] = "\x1b[H\x1b[2J";
    WriteBytes(output, clear, sizeof clear - 1);
}

// Columns and rows count from 1 in the escape, and are never negative here.
void MoveTerminalCursor(Output& output, int column, int row)
{
    char move[64] = "\x1b[";
    std::size_t length = 2;
    length += PutDecimal(move + length, row + 1L);
    move[length++] = ';';
    length += PutDecimal(move + length, column + 1L);
    move[length++] = 'H';
    WriteBytes(output, move, length);
}
