#pragma once

#include <cstddef>

struct Console;

// How many bytes at the start of the NUL-terminated UTF-8 text form one
// printable character that may go to a terminal as it is; 0 when the first
// byte must be shown escaped. A printable character is a well-formed
// sequence (no overlong form, surrogate or code beyond U+10FFFF) of anything
// but a control, a format character such as U+202E (right-to-left
// override), a line or paragraph separator, private use or a noncharacter.
std::size_t PrintableLength(const char* name);

// Writes a name that comes from outside, such as a file's path, showing as
// \xHH each byte that is not part of a printable character, so that no name
// can send commands to the terminal, and a backslash as \\ where it does not
// separate folders, so that no two names show alike.
void WriteName(Console& console, const char* name);
