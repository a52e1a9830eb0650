#pragma once

// Standard output and the key that ends a run, as the console asks them of
// the platform: facts about the output, bytes, cursor moves and clears to
// send there, and a key to read. The bytes wait in Output until they are
// sent; a platform knows nothing of the console above it.
//
// Cursor moves and clears may act outside the stream of bytes, as the
// Windows console's calls do: a platform then sends its pending bytes before
// each move or clear, so that every byte written lands before the cursor
// moves on.

#include <cstddef>
#include <cstdint>

struct Output {
    char pending[16384];
    std::size_t pendingLength;
    int error;
    // Whether a caught signal (platform/signals.h) may cut the sending short,
    // where the console can send it all again; and whether one did: what was
    // pending is dropped, and so is everything sent until this is cleared,
    // as what the terminal shows is not known any more.
    bool cuttable;
    bool cut;
};

// Standard output, one for the process, and its buffer.
Output& StandardOutput();

// Where the key is read: a descriptor or a handle.
struct KeyInput {
    std::intptr_t handle;
    bool owned;
};

// A write past a limit on the file's size (ulimit -f) fails as a write,
// with its errno, instead of ending the process by a signal.
void ReportWriteLimitsAsErrors();

// Whether the output's console window was opened for this program alone,
// as Windows opens one for a program started from Explorer, and closes
// with it.
bool ConsoleIsOwnWindow();
// Whether standard output is a terminal (or console window).
bool OutputIsTerminal();
// Whether that terminal takes cursor moves: not one that declares itself
// dumb, or declares nothing.
bool TerminalMovesCursor();
// The terminal's size in cells; false, leaving both alone, when it cannot
// be read.
bool ReadTerminalSize(int& columns, int& rows);

// Where the key that ends the run is read: standard input, or the
// controlling terminal when standard input carries the data, one for the
// process. Null when there is no such terminal.
KeyInput* OpenKeyInput(bool fromTerminal);
void CloseKeyInput(KeyInput& keys);
bool KeyInputIsTerminal(const KeyInput& keys);

enum class KeyRead {
    // length now holds how many bytes were read.
    Read,
    // The end of input, or input that cannot be read.
    Ended,
    // A caught signal came first (platform/signals.h).
    Signalled,
};
// Waits until the key input holds something (a line, on a terminal in line
// mode), or a caught signal comes, and reads up to length bytes.
KeyRead ReadKeyInput(KeyInput& keys, unsigned char* bytes, std::size_t& length);
// After a read that filled its buffer with no line end: whether the line
// goes on, for the next read to take, or was ended without one (Ctrl-D).
bool KeyLineGoesOn(const KeyInput& keys);
// How many bytes of lines a terminal holds that were typed before the
// program reads them, whose echo went where the cursor stood then; 0 for
// any other key input.
std::size_t KeyBytesTypedAhead(const KeyInput& keys);
// The same of the terminal that standard output shows on, whoever reads
// it; 0 where standard output is no terminal.
std::size_t BytesTypedAheadAtOutput();

void OpenOutput(Output& output);
// Holds the bytes until they are sent. Bytes that fit the buffer are never
// sent in two parts, so that a character of several bytes stays whole.
void WriteBytes(Output& output, const char* bytes, std::size_t length);
void ClearTerminal(Output& output);
void MoveTerminalCursor(Output& output, int column, int row);
// Sends every pending byte on its way.
void SendOutput(Output& output);
// Sends every pending byte, and returns 0 or the errno of the first write
// that failed.
int CloseOutput(Output& output);
