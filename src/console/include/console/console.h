#pragma once

#include <cstddef>

#include "console/screen.h"

#if defined(__GNUC__)
#define LETTERCHART_PRINTF(format_index, first_argument) __attribute__((format(printf, format_index, first_argument)))
#else
#define LETTERCHART_PRINTF(format_index, first_argument)
#endif

enum class ConsoleKind {
    // A terminal of the grid's size or larger that takes cursor moves.
    Terminal,
    // A terminal too small for the grid, or one that takes no cursor moves:
    // the drawing goes out as plain text, and someone still reads it.
    PlainTerminal,
    // A file or a pipe: plain text, and nobody to answer a prompt.
    Redirected,
};

// What the console sends through and reads from, kept by the platform:
// standard output's buffer, and where the key is read.
struct Output;
struct KeyInput;

// Where the program draws: onto a screen in memory, which one present step
// sends out (at the end of a frame, for the line of status, before the
// screen scrolls, at the wait for the key, at the close): to a terminal
// that takes cursor moves, as the cells that differ from what it shows,
// each run of them one cursor move and one write, or all of them on a
// cleared screen where what it shows is not known (after a clear, a change
// of size, a stop); elsewhere, as rows of plain text. Only the functions
// below read or change it.
struct Console {
    ConsoleKind kind;
    // The window the output shows in; the grid's size where it has none.
    int windowColumns;
    int windowRows;
    Output* output;
    // Where the key that ends the run comes from; null where nobody answers.
    KeyInput* keys;
    // How many bytes of lines typed ahead the output's terminal held when
    // the window was last looked at: more means that it echoed a line.
    std::size_t bytesTypedAhead;
    // Whether the signals that end the run are yet to be caught, as they are
    // at the first present on a console opened on a terminal; and whether a
    // stop or a resize came that the window was not looked at for yet.
    bool endingSignalsToCatch;
    bool windowMayHaveChanged;
    Screen screen;
    // A terminal that takes cursor moves: what it shows, as the last present
    // left it, where that is known.
    Screen shown;
    bool shownKnown;
    // Plain text: whether the terminal is to be cleared before the next
    // text, whether a row with text went out, how many blank rows since then
    // wait for text to follow them, and whether the last row's line end
    // waits too.
    bool clearWanted;
    bool textStarted;
    int blankRowsHeld;
    bool lineEndHeld;
    // A plain terminal: the line of status wanted in the cursor's row (in a
    // window of any width, as a dumb terminal's may be), how long the one
    // that stands there is (0 for none), and whether it stands there as
    // wanted.
    char status[256];
    int statusLength;
    int statusShown;
    bool statusSent;
    // The line that the cursor stands on is to end, as after Enter.
    bool lineEndWanted;
    // Where WriteText formats, out of the stack, which a small stack limit
    // leaves small.
    char text[4096];
};

// Writes the texts to standard output as plain text, as redirected output
// gets it, with no clearing and no cursor move: the help and the version. Returns 0, or the errno of the first write
// that failed.
int WritePlainAnswer(Console& console, const char* text, const char* more = "");

// Takes the kind of console that standard output is. The key that ends the
// run is read from standard input, or from the controlling terminal where
// standard input carries the data.
void OpenConsole(Console& console, bool keyFromTerminal);
// A console of the kind given, in a window of the size given, whatever
// standard output is, with no key to read: for drawing on its screen alone,
// or for the tests of what it sends.
void OpenMemoryConsole(Console& console, int columns = GridColumns, int rows = GridRows,
                       ConsoleKind kind = ConsoleKind::Redirected);
// Whether a user watches the output and can answer a prompt.
bool IsInteractive(const Console& console);
// Whether the output shows in a window, which someone may watch.
bool IsWatched(const Console& console);
// Whether the output is drawn with cursor moves, frame after frame.
bool DrawsFrames(const Console& console);
// Reads the window's size again. Where it changed, or the terminal may show
// something else than was drawn (the program went on after a stop, the
// window's size changed and maybe changed back, or the terminal echoed a
// line typed meanwhile), what was drawn goes (the
// screen is cleared where the terminal takes cursor moves), the kind of
// console follows the size, and it returns true.
bool FollowWindow(Console& console);
// The size of the window that the output shows in.
int WindowColumns(const Console& console);
int WindowRows(const Console& console);

// Blanks every cell and puts the cursor at the top-left cell; whatever the
// terminal showed goes at the next present.
void ClearScreen(Console& console);
// A cell with a negative column or row is refused: the cursor stays put.
void MoveCursor(Console& console, int column, int row);
// Writes the formatted text at the cursor, which advances one cell per
// character. One call writes at most 4095 characters.
void WriteText(Console& console, const char* format, ...) LETTERCHART_PRINTF(2, 3);
// ReadCharacter's answer where the window took another size or kind while
// the key was awaited: what was drawn is gone, and the caller draws it
// again for the window as it is, then waits again.
constexpr int WindowResized = -2;
// On a console with a key to read (IsInteractive): sends out everything
// written so far, then waits for one character of the key input and
// returns it, or EOF. At the end of input, after a key from a file or a
// pipe, or after a key with no Enter, it ends the line that the cursor
// stands on, as the user's Enter would have. A stop, or a resize back to
// the same size, at any moment before the key gives a terminal what it
// shows again, whole, and the wait goes on; where a signal came to end the
// run (platform/signals.h), it returns EOF at once.
int ReadCharacter(Console& console);

// A frame: what is drawn between the two calls, on a blank screen, replaces
// what the last present sent, and goes out at its end on a console that
// draws frames; elsewhere it waits for the next present, once the line of
// status is erased.
void BeginFrame(Console& console);
void EndFrame(Console& console);
// On a console that draws no frames but is watched, shows the text on one
// line in place of the last, within the window's width; ClearScreen and
// BeginFrame erase it.
void ShowStatusLine(Console& console, const char* text);
// Puts the cursor at the start of the line below everything that was shown,
// and sends it out, as a program stopped midway leaves the terminal.
void LeaveBelowEverything(Console& console);
// Where a signal came to end the run since the platform caught it, leaves
// the cursor below everything, then ends the run by that signal.
void EndRunIfSignalled(Console& console);

// The screen in memory, as drawn so far (for plain text, since the last
// rows went out).
const Screen& MemoryScreen(const Console& console);

// Sends out whatever has not gone out yet. Returns 0, or the errno of the
// first write that failed.
int CloseConsole(Console& console);
