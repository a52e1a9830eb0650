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

// Where the program draws: onto a screen in memory, which goes out at each
// present (the end of a frame, the wait for the key, the close): to a
// terminal that takes cursor moves, as the cells that differ from what it
// shows, each run of them one cursor move and one write, or all of them
// on a cleared screen where what it shows is not known (after a clear, a
// change of size, a stop); elsewhere, as rows of plain text. Only the
// functions below read or change it: its state is room here, laid out in
// console.cpp, so that a console can be held anywhere (main keeps its one
// out of the stack) and what it holds of the platform shows nowhere else.
struct Console {
    alignas(16) unsigned char state[32768];
};

// Writes the texts to standard output as they are, with no clearing and no
// cursor move, before the console is opened, as the help and the version
// go out. Returns 0, or the errno of the first write that failed.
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
// Sends out everything written so far, then waits for one character of
// the key input and returns it, or EOF. At the end of input, after a key
// from a file or a pipe, or after a key with no Enter, it ends the line that
// the cursor stands on, as the user's Enter would have. Where the program
// went on after a stop, or the window's size changed, a terminal gets what
// it shows again, whole, and the wait goes on; where a signal came to end
// the run (platform/signals.h), it returns EOF at once.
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
