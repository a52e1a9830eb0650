#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "console/grid.h"

// Runs of the built letterchart, as a user starts it.
struct RedirectedRun {
    int status;
    std::string output;
    std::string errors;
    // The CPU time that the program spent in WaitingTime of waiting, for
    // the pipe's room or its input; 0 where it did not wait.
    double cpuSecondsWaiting = 0;
};

// How long a run that waits for the test is held waiting, to measure what
// the wait costs: a wait that spins costs all of it, one that sleeps a few
// ticks of the clock, and some more under Wine, whose own threads wake
// meanwhile (0.11 s on 2 CPUs), whatever the load: the bound lies between,
// far from both.
constexpr std::chrono::seconds WaitingTime{1};
constexpr double MostCpuSecondsWaiting = 0.3;

struct Redirection {
    // Another program to run instead of letterchart, such as cat.
    const char* program = nullptr;
    // Standard output goes into this file; into a pipe when it is null.
    const char* outputPath = nullptr;
    // The pipe refuses writes instead of blocking them, and is read only
    // once the program waits for room; it may already be full when the
    // program starts.
    bool nonBlocking = false;
    bool readWhenWaiting = false;
    // Once it is read, the pipe is read PIPE_BUF bytes at a time, each once
    // the program waits for room again, as a slow reader takes it: a write
    // then goes only part of its way before it waits.
    bool readSlowly = false;
    bool fullAtStart = false;
    // Not a byte may be written to a file (ulimit -f 0).
    bool noFileSize = false;
    // The limits of the program's stack and address space; 0 leaves a limit
    // as it is.
    std::size_t stackBytes = 0;
    // The program's stack and libraries stand where they stood the last
    // time, not at random: a stack limit then works every time or never.
    bool fixedAddresses = false;
    std::size_t addressSpaceBytes = 0;
    // The system refuses the program every thread it would start: it runs
    // as a user who may have but one process (nobody, when the tests run as
    // root).
    bool threadsRefused = false;
    // The program runs on the first so many CPUs of the test's; 0 on all.
    int cpus = 0;
    // Set in the program's environment, as NAME=VALUE.
    std::vector<std::string> environment;
    // Standard input from this file, from where inputOffset stands, or,
    // where it is null, from a pipe that holds inputBytes.
    const char* inputPath = "/dev/null";
    long inputOffset = 0;
    std::string inputBytes;
    // The pipe is non-blocking, and its bytes come only once the program
    // waits for them.
    bool inputWhenWaiting = false;
    // The pipe stays open, empty, until the program has ended.
    bool inputHeldOpen = false;
    // Standard input is closed.
    bool inputClosed = false;
};

// Whether the program under test is built for Windows, as
// LETTERCHART_PROGRAM_SYSTEM=windows says beside LETTERCHART_PROGRAM: it
// ends its lines with CR LF, which RunRedirected reads as LF (marking a
// bare LF "[LF without CR]"), and its help points to README.txt in place of
// the manual page.
bool ProgramIsForWindows();

// The environment that loads tests/read_faults.cpp into the program, with
// the fault given (NAME=VALUE, as that file names them).
std::vector<std::string> ReadFault(const std::string& fault);

// A test whose runs load the read shim (ReadFault) into the program: a
// sanitized build skips it, since the sanitizers' runtime must be the
// first library loaded.
class ReadShimmedTest : public testing::Test {
protected:
    void SetUp() override
    {
#if defined(LETTERCHART_SANITIZED)
        GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
    }
};

// The status of a program that could not be started as asked.
constexpr int NotStarted = 125;

// Standard input as asked; standard output redirected as asked.
RedirectedRun RunRedirected(const std::vector<std::string>& arguments, const Redirection& redirection = {});
// The same with the program built beside the tests, whichever program the
// others run: what another build's run must match.
RedirectedRun RunThisBuild(const std::vector<std::string>& arguments, const Redirection& redirection = {});

// A part of the data that the test feeds the program through a pipe, as a
// slow source would: first the window is resized to the size given (if
// any) and the keys given are typed, then the bytes go into the pipe, and
// once so many different screens have shown the text waited for, the next
// part follows.
struct FedPart {
    std::string bytes;
    std::string thenWaitFor;
    int resizeColumns = 0;
    int resizeRows = 0;
    const char* typed = "";
    int screensShowingIt = 1;
};

struct TerminalWindow {
    int columns = GridColumns;
    int rows = GridRows;
    // Whether the terminal tells the program its size; without, it says 0x0.
    bool reportsSize = true;
    // The TERM the program sees; null leaves TERM unset.
    const char* kind = "xterm-256color";
    // Typed once the prompt stands whole on a row: Enter, Ctrl-D, or nothing.
    const char* answer = "\r";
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
    // Standard input from a pipe that the test feeds in these parts, and
    // closes once the last part's text is shown, unless it is held open
    // until the program has ended.
    std::vector<FedPart> fed;
    bool fedPipeHeldOpen = false;
    // Set in the program's environment, as NAME=VALUE.
    std::vector<std::string> environment;
};

// A terminal full of a shell's earlier text, its cursor in mid-screen.
extern const char EarlierText[];

struct TerminalRun {
    int status;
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
    // prompt stood whole.
    std::vector<std::string> screensBefore;
};

// Under a pseudo-terminal of the window's size, whose output feeds a
// terminal emulator.
TerminalRun RunInTerminal(const std::vector<std::string>& arguments, const TerminalWindow& window = {});
