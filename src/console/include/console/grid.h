#pragma once

// The grid that the program draws on, in cells counted from 0 at the
// top-left: a terminal of 80 columns and 24 rows.
constexpr int GridColumns = 80;
constexpr int GridRows = 24;
