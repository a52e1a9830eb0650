#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/grid.h"
#include "process.h"

// Runs of the built letterchart under a pseudo-terminal, whose output feeds
// a terminal emulator (libvterm), read back as a screen of text.

// A part of the data that the test feeds the program through a pipe, as a
// slow source would: first the window is resized to the size given (if
// any) and the keys given are typed, then the bytes go into the pipe, and
// once so many different screens since have shown the text waited for, the
// next part follows. A part may pause first, stop the program while a shell
// writes to the terminal (as after Ctrl-Z, until fg), and send it a signal
// last.
struct FedPart {
    std::string bytes;
    std::string thenWaitFor;
    int resizeColumns = 0;
    int resizeRows = 0;
    const char* typed = "";
    int screensShowingIt = 1;
    int pauseMilliseconds = 0;
    const char* shellWhileStopped = nullptr;
    int signal = 0;
    // Before the bytes, the window changes size this many times, one column
    // wider and back, each told to the program.
    int resizesBefore = 0;
    // Fed only once the program waits, asleep; and the pipe closes right
    // after it, whatever has shown.
    bool whenAsleep = false;
    bool endsTheData = false;
};

struct TerminalWindow {
    int columns = GridColumns;
    int rows = GridRows;
    // Whether the terminal tells the program its size; without, it says 0x0.
    bool reportsSize = true;
    // The TERM the program sees; null leaves TERM unset.
    const char* kind = "xterm-256color";
    // Typed once the prompt stands whole on a row: Enter, Ctrl-D, or nothing;
    // or, where a signal is named, that signal sent to the program instead.
    const char* answer = "\r";
    int signalAtPrompt = 0;
    // Before the answer, the program is stopped while a shell writes this
    // to the terminal, and goes on; the screen is then taken once the
    // program waits again.
    const char* shellWhileStoppedAtPrompt = nullptr;
    // Before the answer, another program writes this to the terminal, then
    // the program is told that the window changed size (SIGWINCH), as after
    // a resize back to the same size; the screen is taken once the program
    // waits again.
    const char* writtenAtPrompt = nullptr;
    // At the prompt, before the answer, the window takes these sizes (columns
    // and rows) one after another, each told to the program; the screen is
    // taken once the program waits again.
    std::vector<std::pair<int, int>> resizedAtPrompt;
    // Meanwhile the terminal holds the program's output back, so that each
    // resize after the first comes while it waits to write.
    bool outputHeldAtPrompt = false;
    // The terminal holds the program's output back from the start, as after
    // Ctrl-S, until the program waits to write; then the program is stopped
    // while a shell writes this, or the window takes this size, and the
    // output flows again.
    bool outputHeld = false;
    const char* shellWhileHeld = nullptr;
    int heldResizeColumns = 0;
    int heldResizeRows = 0;
    // Standard input from /dev/null instead of the terminal (answer nothing).
    bool inputAtEnd = false;
    // Standard input from a pipe that holds these bytes instead of the
    // terminal, which stays the controlling terminal.
    const char* pipedInput = nullptr;
    // Typed as soon as the program starts.
    const char* typed = "";
    // What the terminal showed before the run, and where its cursor stood.
    const char* earlier = "";
    // The terminal does not block the program's reads: they fail at once
    // while nothing has been typed. The answer then comes WaitingTime after
    // the program waits for it.
    bool nonBlocking = false;
    // Standard input is closed; the terminal stays the controlling one.
    bool inputClosed = false;
    // The program runs in a session of its own, with no controlling
    // terminal, though its standard output is the terminal.
    bool noControllingTerminal = false;
    // Once the program has ended, what it left of the typed input is shown
    // as "left over: N bytes", as a shell would read it next.
    bool showLeftOver = false;
    // The pipe that the test feeds stands at FedDescriptorPath, not on
    // standard input.
    bool fedThroughDescriptor = false;
    // Standard input from a pipe that the test feeds in these parts, and
    // closes once the last part's text is shown, unless it is held open
    // until the program has ended; or, fed on the terminal, the parts' bytes
    // typed there, the terminal standing as standard input.
    std::vector<FedPart> fed;
    bool fedPipeHeldOpen = false;
    bool fedOnTerminal = false;
    // Standard input from this file, from the offset on.
    const char* inputPath = nullptr;
    long inputOffset = 0;
    // Signals that the program starts with ignored, as under nohup.
    std::vector<int> ignoredSignals;
    // Set in the program's environment, as NAME=VALUE.
    std::vector<std::string> environment;
};

// Where the program finds the pipe that the test feeds, with
// fedThroughDescriptor.
extern const char FedDescriptorPath[];

// A terminal full of a shell's earlier text, its cursor in mid-screen.
extern const char EarlierText[];

struct TerminalRun {
    int status;
    // The signal that ended the program, or 0 where it exited.
    int signal;
    // The screen as it stood when the program waited for a key (or, if it
    // never did, when it ended), as screens.h lays it out.
    std::string screen;
    // Every byte the program wrote until then.
    std::string output;
    // The screen and the cursor once the program has ended.
    std::string finalScreen;
    int finalRow;
    int finalColumn;
    // Whether the program waited, asleep, once the prompt stood whole.
    bool waitedAtPrompt;
    // For a non-blocking terminal, the CPU time that the wait cost.
    double cpuSecondsWaiting;
    // Each screen that differed from the last, as it stood before the
    // prompt stood whole, and how many seconds after the start it showed.
    std::vector<std::string> screensBefore;
    std::vector<double> secondsBefore;
};

// A run ends early where it waits in vain: for a part's text, after the
// program drew this many screens without it, all its data taken; for the
// prompt, once the program has drawn nothing for this long, asleep. It then
// says what it waited for, with the last screen.
constexpr int MostScreensWithoutTheText = 16;
constexpr std::chrono::seconds LongestIdle{2};

// Under a pseudo-terminal of the window's size, whose output feeds a
// terminal emulator.
TerminalRun RunInTerminal(const std::vector<std::string>& arguments, const TerminalWindow& window = {});
