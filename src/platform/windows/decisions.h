#pragma once

// What the Windows platform makes of the answers that the system's calls
// give, apart from the calls themselves, so that a test can hand it any
// answer on any system.

#include "platform/input_file.h"

// The error codes of GetLastError that a failed ReadFile is told by.
namespace windows_error {
constexpr unsigned long InvalidFunction = 1;
constexpr unsigned long HandleEof = 38;
constexpr unsigned long NotSupported = 50;
constexpr unsigned long InvalidParameter = 87;
constexpr unsigned long BrokenPipe = 109;
} // namespace windows_error

// Whether a console that GetConsoleProcessList says so many processes are
// attached to was opened for this program alone; a console shared with a
// shell lists the shell too.
bool IsOwnConsoleWindow(unsigned long processesAttached);

// The size in cells of the console's window, from the window's rectangle in
// the screen buffer (srWindow), whose edges are inclusive.
void WindowSize(int left, int top, int right, int bottom, int& columns, int& rows);

// What a ReadFile that failed with the error means, for a read at an offset
// (positioned) or in turn.
BytesRead OutcomeOfFailedRead(unsigned long error, bool positioned);
