#pragma once

#include <string>
#include <vector>

// Runs of the built letterchart, as a user starts it.
struct RedirectedRun {
    int status;
    std::string output;
    std::string errors;
};

struct TerminalRun {
    int status;
    // The 80x24 screen as it stood when the program waited for a key (or,
    // if it never did, when it ended), as screens.h lays it out.
    std::string screen;
};

// Standard input from /dev/null; standard output into a pipe, or into the
// file at outputPath when one is given.
RedirectedRun RunRedirected(const std::vector<std::string>& arguments, const char* outputPath = nullptr);

// Under an 80x24 pseudo-terminal whose output feeds a terminal emulator.
// Once the prompt stands whole on row 23 the screen is read and Enter is
// typed. With inputAtEnd, standard input is /dev/null instead of the terminal.
TerminalRun RunInTerminal(const std::vector<std::string>& arguments, bool inputAtEnd = false);
