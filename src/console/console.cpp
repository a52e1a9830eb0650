#include "console/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

using console_detail::ConsoleState;

bool DrawsInMemory(const ConsoleState& console)
{
    return console.kind != ConsoleKind::Terminal;
}

// A window whose size cannot be read counts as the grid's size.
ConsoleKind KindOfOutput(int& columns, int& rows)
{
    columns = GridColumns;
    rows = GridRows;
    if (!OutputIsTerminal())
        return ConsoleKind::Redirected;
    ReadTerminalSize(columns, rows);
    if (!TerminalMovesCursor() || columns < GridColumns || rows < GridRows)
        return ConsoleKind::PlainTerminal;
    return ConsoleKind::Terminal;
}

void Open(ConsoleState& console, ConsoleKind kind, int columns, int rows)
{
    console.kind = kind;
    console.windowColumns = columns;
    console.windowRows = rows;
    console.hasKeys = false;
    BlankScreen(console.screen);
    console.textStarted = false;
    console.blankRowsHeld = 0;
    console.lineEndHeld = false;
    OpenOutput(console.output);
}

// Rows go out as lines of text. Blank rows before the first text are left
// out, and blank rows after it wait until text follows them, so the text
// spans the rows from the first that holds a character to the last. The
// last line end waits too, so that a prompt keeps the cursor beside it.
void SendRow(ConsoleState& console, int row)
{
    std::size_t length = RowLength(console.screen, row);
    if (length == 0) {
        console.blankRowsHeld += console.textStarted;
        return;
    }
    for (int lineEnds = console.lineEndHeld + console.blankRowsHeld; lineEnds > 0; --lineEnds)
        WriteBytes(console.output, "\n", 1);
    WriteBytes(console.output, console.screen.cells[row], length);
    console.textStarted = true;
    console.blankRowsHeld = 0;
    console.lineEndHeld = !console.screen.wrapped[row];
}

void SendScreen(ConsoleState& console)
{
    for (int row = 0; row < GridRows; ++row)
        SendRow(console, row);
    BlankScreen(console.screen);
}

// A row that scrolls off the top can no longer change: it goes out at once.
void PutOnScreen(ConsoleState& console, const char* text, std::size_t length)
{
    for (;;) {
        std::size_t placed = PutText(console.screen, text, length);
        text += placed;
        length -= placed;
        if (length == 0)
            return;
        SendRow(console, 0);
        ScrollUp(console.screen);
    }
}

// Waits for a line (or whatever a file or a pipe holds) and returns its
// first byte, or EOF at the end of input; lineEnded tells whether a line end
// came last. A whole line is taken however long, so that nothing the user
// typed is left over for the shell.
int ReadKey(KeyInput& keys, bool& lineEnded)
{
    unsigned char line[256];
    int key = EOF;
    lineEnded = false;
    for (;;) {
        std::size_t got = ReadKeyInput(keys, line, sizeof line);
        if (got == 0)
            return key;
        if (key == EOF)
            key = line[0];
        lineEnded = line[got - 1] == '\n';
        // A read that fills the buffer with no line end: the line may go on.
        if (lineEnded || got < sizeof line || !KeyLineGoesOn(keys))
            return key;
    }
}

void Write(ConsoleState& console, const char* text, std::size_t length)
{
    if (DrawsInMemory(console))
        PutOnScreen(console, text, length);
    else
        WriteBytes(console.output, text, length);
}

} // namespace

namespace console_detail {

ConsoleState& StateOf(Console& console)
{
    return console.state;
}

const ConsoleState& StateOf(const Console& console)
{
    return console.state;
}

} // namespace console_detail

// The output waits where a non-blocking pipe is full, as for the chart.
int WritePlainAnswer(Console& console, const char* text, const char* more)
{
    ConsoleState& state = console_detail::StateOf(console);
    OpenOutput(state.output);
    WriteBytes(state.output, text, std::strlen(text));
    WriteBytes(state.output, more, std::strlen(more));
    return CloseOutput(state.output);
}

const Screen& MemoryScreen(const Console& console)
{
    return console_detail::StateOf(console).screen;
}

void OpenConsole(Console& console, bool keyFromTerminal)
{
    ConsoleState& state = console_detail::StateOf(console);
    int columns, rows;
    ConsoleKind kind = KindOfOutput(columns, rows);
    Open(state, kind, columns, rows);
    // Nobody watches output that goes to a file or a pipe.
    if (kind != ConsoleKind::Redirected)
        state.hasKeys = OpenKeyInput(state.keys, keyFromTerminal);
}

void OpenMemoryConsole(Console& console, int columns, int rows)
{
    ConsoleState& state = console_detail::StateOf(console);
    Open(state, ConsoleKind::Redirected, columns, rows);
}

bool IsInteractive(const Console& console)
{
    const ConsoleState& state = console_detail::StateOf(console);
    return state.hasKeys;
}

int WindowColumns(const Console& console)
{
    const ConsoleState& state = console_detail::StateOf(console);
    return state.windowColumns;
}

int WindowRows(const Console& console)
{
    const ConsoleState& state = console_detail::StateOf(console);
    return state.windowRows;
}

void ClearScreen(Console& console)
{
    ConsoleState& state = console_detail::StateOf(console);
    if (DrawsInMemory(state))
        BlankScreen(state.screen);
    else
        ClearTerminal(state.output);
}

void MoveCursor(Console& console, int column, int row)
{
    ConsoleState& state = console_detail::StateOf(console);
    if (column < 0 || row < 0)
        return;
    if (DrawsInMemory(state))
        PlaceCursor(state.screen, column, row);
    else
        MoveTerminalCursor(state.output, column, row);
}

void WriteText(Console& console, const char* format, ...)
{
    ConsoleState& state = console_detail::StateOf(console);
    std::va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(state.text, sizeof state.text, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    std::size_t formatted = static_cast<std::size_t>(length);
    Write(state, state.text, formatted < sizeof state.text ? formatted : sizeof state.text - 1);
}

int ReadCharacter(Console& console)
{
    ConsoleState& state = console_detail::StateOf(console);
    if (DrawsInMemory(state))
        SendScreen(state);
    SendOutput(state.output);
    bool lineEnded;
    int character = ReadKey(state.keys, lineEnded);
    // A terminal echoes the user's Enter; a key from a file or a pipe, or
    // input that ended before a line end, leaves the line to end here.
    if (!lineEnded || !KeyInputIsTerminal(state.keys))
        WriteBytes(state.output, "\n", 1);
    state.lineEndHeld = false;
    return character;
}

int CloseConsole(Console& console)
{
    ConsoleState& state = console_detail::StateOf(console);
    if (state.hasKeys)
        CloseKeyInput(state.keys);
    if (DrawsInMemory(state)) {
        SendScreen(state);
        if (state.lineEndHeld)
            WriteBytes(state.output, "\n", 1);
    }
    return CloseOutput(state.output);
}
