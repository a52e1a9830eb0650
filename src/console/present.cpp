#include "present.h"

#include <cstring>

#include "platform/output.h"

namespace {

// Where a present would rewrite no more than this many unchanged cells
// between two changed ones, rewriting them is shorter than a cursor move.
constexpr int UnchangedCellsRewritten = 8;

void WriteBlanks(Output& output, int count)
{
    for (; count > 0; --count)
        WriteBytes(output, " ", 1);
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
void SendChangedCells(Console& console)
{
    Output& output = *console.output;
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
            MoveTerminalCursor(output, column, row);
            WriteBytes(output, wanted + column, static_cast<std::size_t>(end - column));
            column = end;
            cursorColumn = end;
            cursorRow = row;
        }
    }
    const Screen& drawn = console.screen;
    if (drawn.column != cursorColumn || drawn.row != cursorRow)
        MoveTerminalCursor(output, drawn.column < GridColumns ? drawn.column : GridColumns - 1, drawn.row);
}

// The cells, on a cleared screen where what the terminal shows is not known.
void PresentCells(Console& console)
{
    if (!console.shownKnown) {
        ClearTerminal(*console.output);
        BlankScreen(console.shown);
        console.shownKnown = true;
    }
    SendChangedCells(console);
    console.shown = console.screen;
}

// A line end at the cursor takes it to the start of the row below, where
// the terminal's last row scrolls up. What shows is then not drawn again.
void EndCellsLine(Console& console)
{
    WriteBytes(*console.output, "\n", 1);
    int row = console.screen.row + 1 < GridRows ? console.screen.row + 1 : GridRows - 1;
    PlaceCursor(console.screen, 0, row);
    console.shown.column = 0;
    console.shown.row = row;
}

// A shorter line than the last is padded with blanks over the rest of it,
// then written again, so that the cursor ends right after the text; an
// empty one erases the last.
void SendStatusLine(Console& console)
{
    Output& output = *console.output;
    if (console.statusSent)
        return;
    WriteBytes(output, "\r", 1);
    WriteBytes(output, console.status, static_cast<std::size_t>(console.statusLength));
    if (console.statusLength < console.statusShown) {
        WriteBlanks(output, console.statusShown - console.statusLength);
        WriteBytes(output, "\r", 1);
        WriteBytes(output, console.status, static_cast<std::size_t>(console.statusLength));
    }
    console.statusShown = console.statusLength;
    console.statusSent = true;
}

// A terminal too small for the grid is cleared before text follows, where
// it takes the escape; then the line of status stands alone in the cursor's
// row.
void BeginPlainText(Console& console)
{
    if (console.clearWanted) {
        ClearTerminal(*console.output);
        console.clearWanted = false;
        console.lineEndHeld = false;
        console.statusShown = 0;
    }
    SendStatusLine(console);
}

// Rows go out as lines of text. Blank rows before the first text are left
// out, and blank rows after it wait until text follows them, so the text
// spans the rows from the first that holds a character to the last. The
// last line end waits too, so that a prompt keeps the cursor beside it.
void SendRow(Console& console, int row)
{
    std::size_t length = RowLength(console.screen, row);
    if (length == 0) {
        console.blankRowsHeld += console.textStarted;
        return;
    }
    for (int lineEnds = console.lineEndHeld + console.blankRowsHeld; lineEnds > 0; --lineEnds)
        WriteBytes(*console.output, "\n", 1);
    WriteBytes(*console.output, console.screen.cells[row], length);
    console.textStarted = true;
    console.blankRowsHeld = 0;
    console.lineEndHeld = !console.screen.wrapped[row];
}

// The line that stands open ends: the line of status, or the last row's.
void EndPlainLine(Console& console)
{
    if (console.statusShown > 0 || console.lineEndHeld)
        WriteBytes(*console.output, "\n", 1);
    console.statusShown = 0;
    console.statusLength = 0;
    console.statusSent = true;
    console.lineEndHeld = false;
}

void PresentLines(Console& console)
{
    BeginPlainText(console);
    for (int row = 0; row < GridRows; ++row)
        SendRow(console, row);
    BlankScreen(console.screen);
}

// A terminal that a signal cut off mid-send shows what is not known.
void SendOutputOf(Console& console)
{
    Output& output = *console.output;
    SendOutput(output);
    if (output.cut) {
        output.cut = false;
        console.shownKnown = false;
    }
}

} // namespace

void Present(Console& console)
{
    bool drawsCells = console.kind == ConsoleKind::Terminal;
    if (drawsCells)
        PresentCells(console);
    else
        PresentLines(console);
    if (console.lineEndWanted) {
        if (drawsCells)
            EndCellsLine(console);
        else
            EndPlainLine(console);
        console.lineEndWanted = false;
    }
    SendOutputOf(console);
}

// A terminal scrolls where a line end comes on its window's last row, which
// may lie below the grid's.
void PresentScroll(Console& console)
{
    if (console.kind == ConsoleKind::Terminal) {
        PresentCells(console);
        MoveTerminalCursor(*console.output, 0, console.windowRows - 1);
        WriteBytes(*console.output, "\n", 1);
        ScrollUp(console.shown);
        console.shown.column = 0;
        console.shown.row = console.windowRows - 1;
    } else {
        BeginPlainText(console);
        SendRow(console, 0);
    }
    ScrollUp(console.screen);
    SendOutputOf(console);
}
