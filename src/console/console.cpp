#include "console/console.h"

#include "console_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/signals.h"

namespace {

static_assert(sizeof(ConsoleState) <= sizeof(Console::state) && alignof(ConsoleState) <= alignof(Console),
              "a console's room holds its state");

// The state of a console that was opened.
ConsoleState& State(Console& console)
{
    return *std::launder(reinterpret_cast<ConsoleState*>(console.state));
}

const ConsoleState& State(const Console& console)
{
    return *std::launder(reinterpret_cast<const ConsoleState*>(console.state));
}

// A state in the console's room, every part of it zero.
ConsoleState& NewState(Console& console)
{
    return *new (console.state) ConsoleState();
}

// Where a present would rewrite no more than this many unchanged cells
// between two changed ones, rewriting them is shorter than a cursor move.
constexpr int UnchangedCellsRewritten = 8;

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

// The window's size and kind, with nothing drawn on it yet.
void TakeWindow(ConsoleState& console, ConsoleKind kind, int columns, int rows)
{
    console.kind = kind;
    console.windowColumns = columns;
    console.windowRows = rows;
    BlankScreen(console.screen);
    console.textStarted = false;
    console.blankRowsHeld = 0;
    console.lineEndHeld = false;
    console.shownKnown = false;
    console.statusLength = 0;
}

void Open(ConsoleState& console, ConsoleKind kind, int columns, int rows)
{
    TakeWindow(console, kind, columns, rows);
    console.hasKeys = false;
    console.keyBytesTypedAhead = 0;
    OpenOutput(console.output);
}

// Whether the terminal echoed a line typed ahead since the last look, which
// moved the cursor and may have scrolled the screen.
bool EchoedSinceLastLook(ConsoleState& console)
{
    std::size_t typed = console.hasKeys ? KeyBytesTypedAhead(console.keys) : 0;
    bool echoed = typed > console.keyBytesTypedAhead;
    console.keyBytesTypedAhead = typed;
    return echoed;
}

void WriteBlanks(Output& output, int count)
{
    for (; count > 0; --count)
        WriteBytes(output, " ", 1);
}

void EraseStatusLine(ConsoleState& console)
{
    if (console.statusLength == 0)
        return;
    WriteBytes(console.output, "\r", 1);
    WriteBlanks(console.output, console.statusLength);
    WriteBytes(console.output, "\r", 1);
    console.statusLength = 0;
}

// The end of the run of changed cells that starts at column: the last
// changed cell with fewer unchanged ones between it and the one before.
int EndOfChange(const char* wanted, const char* shown, int column)
{
    int end = column + 1;
    for (int next = end; next < GridColumns && next - end < UnchangedCellsRewritten; ++next)
        if (wanted[next] != shown[next])
            end = next + 1;
    return end;
}

// Each run of cells that differ from what the terminal shows goes out as one
// cursor move and one write, then the cursor goes where the drawing left it,
// unless it stands there already: after the last write, or, where nothing
// changed, where the last present left it.
void SendChangedCells(ConsoleState& console)
{
    int cursorColumn = console.shown.column, cursorRow = console.shown.row;
    for (int row = 0; row < GridRows; ++row) {
        const char* wanted = console.screen.cells[row];
        const char* shown = console.shown.cells[row];
        if (std::memcmp(wanted, shown, GridColumns) == 0)
            continue;
        for (int column = 0; column < GridColumns;) {
            if (wanted[column] == shown[column]) {
                ++column;
                continue;
            }
            int end = EndOfChange(wanted, shown, column);
            MoveTerminalCursor(console.output, column, row);
            WriteBytes(console.output, wanted + column, static_cast<std::size_t>(end - column));
            column = end;
            cursorColumn = end;
            cursorRow = row;
        }
    }
    const Screen& drawn = console.screen;
    if (drawn.column != cursorColumn || drawn.row != cursorRow)
        MoveTerminalCursor(console.output, drawn.column < GridColumns ? drawn.column : GridColumns - 1, drawn.row);
}

// What was drawn goes to a terminal that takes cursor moves: the cells that
// differ from what it shows, or, where that is not known, all of them on a
// cleared screen.
void Present(ConsoleState& console)
{
    if (!console.shownKnown) {
        ClearTerminal(console.output);
        BlankScreen(console.shown);
        console.shownKnown = true;
    }
    SendChangedCells(console);
    console.shown = console.screen;
    SendOutput(console.output);
}

// The last row that holds a character, or -1 for none.
int LastRowWithText(const Screen& screen)
{
    int row = GridRows - 1;
    while (row >= 0 && RowLength(screen, row) == 0)
        --row;
    return row;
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

// The screen scrolls up as a terminal's does where a row is needed below its
// last. For plain text, a row that scrolls off the top can no longer change:
// it goes out at once.
void PutScrolling(ConsoleState& console, const char* text, std::size_t length)
{
    for (;;) {
        std::size_t placed = PutText(console.screen, text, length);
        text += placed;
        length -= placed;
        if (length == 0)
            return;
        if (console.kind != ConsoleKind::Terminal)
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

// What was drawn goes out: to a terminal that takes cursor moves, as the
// cells that changed; elsewhere, as rows of plain text.
void SendDrawing(ConsoleState& console)
{
    if (console.kind == ConsoleKind::Terminal)
        Present(console);
    else
        SendScreen(console);
}

} // namespace

// The output waits where a non-blocking pipe is full, as for the chart.
int WritePlainAnswer(Console& console, const char* text, const char* more)
{
    ConsoleState& state = NewState(console);
    OpenOutput(state.output);
    WriteBytes(state.output, text, std::strlen(text));
    WriteBytes(state.output, more, std::strlen(more));
    return CloseOutput(state.output);
}

const Screen& MemoryScreen(const Console& console)
{
    return State(console).screen;
}

void OpenConsole(Console& console, bool keyFromTerminal)
{
    ConsoleState& state = NewState(console);
    int columns, rows;
    ConsoleKind kind = KindOfOutput(columns, rows);
    Open(state, kind, columns, rows);
    // Nobody watches output that goes to a file or a pipe.
    if (kind != ConsoleKind::Redirected)
        state.hasKeys = OpenKeyInput(state.keys, keyFromTerminal);
}

void OpenMemoryConsole(Console& console, int columns, int rows, ConsoleKind kind)
{
    Open(NewState(console), kind, columns, rows);
}

bool IsInteractive(const Console& console)
{
    return State(console).hasKeys;
}

bool IsWatched(const Console& console)
{
    return State(console).kind != ConsoleKind::Redirected;
}

bool DrawsFrames(const Console& console)
{
    return State(console).kind == ConsoleKind::Terminal;
}

bool FollowWindow(Console& console)
{
    ConsoleState& state = State(console);
    if (state.kind == ConsoleKind::Redirected)
        return false;
    int columns, rows;
    ConsoleKind kind = KindOfOutput(columns, rows);
    // Both are looked at, each taking what it saw.
    bool signalled = ScreenMayHaveChanged();
    bool echoed = EchoedSinceLastLook(state);
    if (!signalled && !echoed && kind == state.kind && columns == state.windowColumns && rows == state.windowRows)
        return false;
    // A window that takes cursor moves is cleared at the next present; one
    // that became too small for them is cleared now, for plain text.
    EraseStatusLine(state);
    if (kind != ConsoleKind::Terminal && TerminalMovesCursor())
        ClearTerminal(state.output);
    TakeWindow(state, kind, columns, rows);
    return true;
}

int WindowColumns(const Console& console)
{
    return State(console).windowColumns;
}

int WindowRows(const Console& console)
{
    return State(console).windowRows;
}

// Whatever the terminal showed goes at the next present, which sends the
// whole drawing on a cleared screen.
void ClearScreen(Console& console)
{
    ConsoleState& state = State(console);
    EraseStatusLine(state);
    BlankScreen(state.screen);
    state.shownKnown = false;
}

void MoveCursor(Console& console, int column, int row)
{
    if (column < 0 || row < 0)
        return;
    PlaceCursor(State(console).screen, column, row);
}

// A text as it is, or one character, the most of a chart's writes, goes
// without the formatting, which costs many times the write.
void WriteText(Console& console, const char* format, ...)
{
    ConsoleState& state = State(console);
    std::va_list arguments;
    va_start(arguments, format);
    if (std::strcmp(format, "%s") == 0) {
        const char* text = va_arg(arguments, const char*);
        std::size_t length = std::strlen(text);
        PutScrolling(state, text, length < sizeof state.text ? length : sizeof state.text - 1);
    } else if (std::strcmp(format, "%c") == 0) {
        char character = static_cast<char>(va_arg(arguments, int));
        PutScrolling(state, &character, 1);
    } else {
        int length = std::vsnprintf(state.text, sizeof state.text, format, arguments);
        std::size_t formatted = length < 0 ? 0 : static_cast<std::size_t>(length);
        PutScrolling(state, state.text, formatted < sizeof state.text ? formatted : sizeof state.text - 1);
    }
    va_end(arguments);
}

void BeginFrame(Console& console)
{
    ConsoleState& state = State(console);
    EraseStatusLine(state);
    BlankScreen(state.screen);
}

void EndFrame(Console& console)
{
    ConsoleState& state = State(console);
    if (state.kind == ConsoleKind::Terminal)
        Present(state);
}

// A shorter line than the last is padded with blanks over the rest of it,
// then written again, so that the cursor ends right after the text.
void ShowStatusLine(Console& console, const char* text)
{
    ConsoleState& state = State(console);
    if (state.kind != ConsoleKind::PlainTerminal)
        return;
    std::size_t length = std::strlen(text);
    std::size_t room = static_cast<std::size_t>(state.windowColumns > 1 ? state.windowColumns - 1 : 1);
    int shown = static_cast<int>(length < room ? length : room);
    WriteBytes(state.output, "\r", 1);
    WriteBytes(state.output, text, static_cast<std::size_t>(shown));
    if (shown < state.statusLength) {
        WriteBlanks(state.output, state.statusLength - shown);
        WriteBytes(state.output, "\r", 1);
        WriteBytes(state.output, text, static_cast<std::size_t>(shown));
    }
    state.statusLength = shown;
    SendOutput(state.output);
}

void LeaveBelowEverything(Console& console)
{
    ConsoleState& state = State(console);
    if (state.kind == ConsoleKind::Terminal) {
        int row = LastRowWithText(state.shown);
        if (row >= 0) {
            MoveTerminalCursor(state.output, 0, row);
            WriteBytes(state.output, "\n", 1);
        }
    } else if (state.statusLength > 0) {
        WriteBytes(state.output, "\n", 1);
        state.statusLength = 0;
    }
    SendOutput(state.output);
}

void EndRunIfSignalled(Console& console)
{
    int signal = EndingSignalCaught();
    if (signal == 0)
        return;
    LeaveBelowEverything(console);
    EndBySignal(signal);
}

int ReadCharacter(Console& console)
{
    ConsoleState& state = State(console);
    SendDrawing(state);
    SendOutput(state.output);
    bool typedAhead = state.hasKeys && KeyBytesTypedAhead(state.keys) > 0;
    bool lineEnded;
    int character = ReadKey(state.keys, lineEnded);
    for (; character == EOF && EndingSignalCaught() == 0 && ScreenMayHaveChanged();
         character = ReadKey(state.keys, lineEnded))
        if (state.kind == ConsoleKind::Terminal) {
            state.shownKnown = false;
            Present(state);
        }
    if (character == EOF && EndingSignalCaught() != 0)
        return EOF;
    // A terminal echoes the user's Enter; a key from a file or a pipe, one
    // typed before the prompt, or input that ended before a line end,
    // leaves the line to end here.
    if (!lineEnded || !KeyInputIsTerminal(state.keys) || typedAhead)
        WriteBytes(state.output, "\n", 1);
    state.lineEndHeld = false;
    return character;
}

int CloseConsole(Console& console)
{
    ConsoleState& state = State(console);
    if (state.hasKeys)
        CloseKeyInput(state.keys);
    SendDrawing(state);
    if (state.lineEndHeld)
        WriteBytes(state.output, "\n", 1);
    return CloseOutput(state.output);
}
