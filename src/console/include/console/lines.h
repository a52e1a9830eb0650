#pragma once

// Text kept within a window's columns: from its column up to the columns
// given, broken after its last blank that fits (or, where there is none, at
// the edge), each further part in the row below from the same column.

struct Console;

// How many rows the text takes, broken so.
int RowsWithinColumns(int columns, int column, const char* text);
// Writes the text from the cell given, broken so. A row below the grid's
// last is reached by line ends from there, as the rows above scroll away.
void WriteWithinColumns(Console& console, int columns, int column, int row, const char* text);
