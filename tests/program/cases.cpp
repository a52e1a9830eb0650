/*
 * Builds the windows, inputs and expected screens of the end-to-end tests; a fast run reads its
 * bytes from a fixture file, so its screen can serve as the reference for a slowly fed run.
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
    window.kind = kind;
    return window;
}

TerminalWindow WithEarlierText(TerminalWindow window)
{
    window.earlier = EarlierText;
    return window;
}

const std::string ThreeThousand = [] {
    std::string bytes;
    // 1000 times 3 letters is 3000 bytes, and 3000 / 1024 is about 2.93.
    for (int time = 0; time < 1000; ++time)
        bytes += "Bab";
    return bytes;
}();

TerminalRun FastRun(const std::string& name, const std::string& bytes, TerminalWindow window)
{
    return RunInTerminal({WriteFixture(name, bytes)}, window);
}

std::string WithoutRow(const std::string& screen, int row)
{
    std::vector<std::string> rows = Rows(screen);
    // Rows count from 0, and the row must exist: erasing at the end is undefined.
    rows.erase(rows.begin() + row);
    std::string text;
    for (const std::string& line : rows)
        text += line + "\n";
    return text;
}

Redirection InputFrom(const std::string& path, long offset)
{
    // A deque keeps its elements where they are as it grows.
    static std::deque<std::string> paths;
    // The redirection holds only a pointer, so this copy must outlive the caller's string; entries
    // are never removed.
    paths.push_back(path);
    Redirection redirection;
    redirection.inputPath = paths.back().c_str();
    redirection.inputOffset = offset;
    return redirection;
}
