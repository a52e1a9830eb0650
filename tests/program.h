#pragma once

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
};

struct Redirection {
    // Standard output goes into this file; into a pipe when it is null.
    const char* outputPath = nullptr;
    // The pipe refuses writes instead of blocking them, and is read only
    // after this long.
    bool nonBlocking = false;
    std::chrono::milliseconds readDelay{0};
    // The limits of the program's stack and address space; 0 leaves a limit
    // as it is.
    std::size_t stackBytes = 0;
    std::size_t addressSpaceBytes = 0;
    // The system refuses the program every thread it would start: it runs
    // as a user who may have but one process (nobody, when the tests run as
    // root).
    bool threadsRefused = false;
    // Standard input from this file, or, where it is null, from a pipe
    // that holds inputBytes.
    const char* inputPath = "/dev/null";
    std::string inputBytes;
};

// The status of a program that could not be started as asked.
constexpr int NotStarted = 125;

// Standard input as asked; standard output redirected as asked.
RedirectedRun RunRedirected(const std::vector<std::string>& arguments, const Redirection& redirection = {});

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
    // Whether the program still ran, waiting, once the prompt stood whole.
    bool waitedAtPrompt;
};

// Under a pseudo-terminal of the window's size, whose output feeds a
// terminal emulator.
TerminalRun RunInTerminal(const std::vector<std::string>& arguments, const TerminalWindow& window = {});
