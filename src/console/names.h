#pragma once

#include <cstddef>

// How many bytes at the start of the NUL-terminated text form one printable
// character that may go to a terminal as it is; 0 when the first byte must
// be shown escaped. As UTF-8, a printable character is a well-formed
// sequence (no overlong form, surrogate or code beyond U+10FFFF) of anything
// but a C0 control, DEL or a C1 control (U+0080 to U+009F). Otherwise, each
// byte but the C0 controls and DEL is one character.
std::size_t PrintableLength(const char* text, bool utf8);
