#include "console/lines.h"

#include <cstring>

#include "console/console.h"

namespace {

// Where a text that starts in the column breaks: after its last blank
// within the columns, or, where there is none, at their edge.
std::size_t LineLength(int columns, int column, const char* text)
{
    std::size_t room = columns > column ? static_cast<std::size_t>(columns - column) : 1;
    std::size_t length = std::strlen(text);
    if (length <= room)
        return length;
    for (std::size_t blank = room; blank > 0; --blank)
        if (text[blank] == ' ')
            return blank;
    return room;
}

// Where the next line starts, after a line of length bytes: past the blank
// that the line broke at, if it broke at one.
const char* NextLine(const char* text, std::size_t length)
{
    text += length;
    return *text == ' ' ? text + 1 : text;
}

void MoveToRow(Console& console, int column, int row)
{
    if (row < GridRows) {
        MoveCursor(console, column, row);
        return;
    }
    MoveCursor(console, 0, GridRows - 1);
    for (; row >= GridRows; --row)
        WriteText(console, "\n");
    WriteText(console, "%*s", column, "");
}

} // namespace

int RowsWithinColumns(int columns, int column, const char* text)
{
    int rows = 0;
    do {
        text = NextLine(text, LineLength(columns, column, text));
        ++rows;
    } while (*text != '\0');
    return rows;
}

void WriteWithinColumns(Console& console, int columns, int column, int row, const char* text)
{
    MoveToRow(console, column, row);
    for (;;) {
        std::size_t length = LineLength(columns, column, text);
        WriteText(console, "%.*s", static_cast<int>(length), text);
        text = NextLine(text, length);
        if (*text == '\0')
            return;
        WriteText(console, "\n%*s", column, "");
    }
}
