/*
 * Builds the values that test cases share, each returned by value so that a case can adjust its
 * own.
 */
#include "cases.h"

#include <deque>

std::string WorkedExampleScreen(int rows)
{
    return ExpectedScreen(16, (std::string(WorkedExampleRows) + "\n\n\n" + Prompt).c_str(), rows);
}

TerminalWindow Window(int columns, int rows, const char* kind)
{
    TerminalWindow window;
    window.columns = columns;
    window.rows = rows;
    // Only the pointer is copied, so the string must outlive the window, as a literal does.
    window.kind = kind;
    return window;
}

TerminalWindow WithEarlierText(TerminalWindow window)
{
    window.earlier = EarlierText;
    return window;
}

Redirection InputFrom(const std::string& path, long offset)
{
    // A deque keeps its elements where they are as it grows.
    static std::deque<std::string> paths;
    // inputPath is a bare pointer, so a copy of the path stays here until the process exits, one
    // more per call, even for a repeated path.
    paths.push_back(path);
    Redirection redirection;
    redirection.inputPath = paths.back().c_str();
    redirection.inputOffset = offset;
    return redirection;
}
