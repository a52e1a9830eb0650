#include "console/names.h"

#include <algorithm>
#include <iterator>

#include "console/console.h"
#include "platform/command_line.h"

namespace {

// The well-formed UTF-8 sequences of more than one byte: the lead bytes, the
// sequence's length, and the range of its second byte. Every further byte
// lies in 0x80 to 0xBF.
struct Utf8Form {
    unsigned char firstLead, lastLead;
    std::size_t length;
    unsigned char secondLow, secondHigh;
};

const Utf8Form Utf8Forms[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    // 0xED 0xA0 and up would be the surrogates.
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The characters that print nothing of their own, or may change how the
// text around them reads: the controls (Cc), the format characters (Cf:
// soft hyphen, zero widths, the marks and overrides of direction, the byte
// order mark, tags), the line and paragraph separators (Zl, Zp), private
// use (Co) and the noncharacters. The surrogates (Cs) are not well-formed.
struct CodeRange {
    char32_t first, last;
};

const CodeRange Unprintable[] = {
    {0x0000, 0x001F},
    {0x007F, 0x009F},
    {0x00AD, 0x00AD},
    {0x0600, 0x0605},
    {0x061C, 0x061C},
    {0x06DD, 0x06DD},
    {0x070F, 0x070F},
    {0x0890, 0x0891},
    {0x08E2, 0x08E2},
    {0x180E, 0x180E},
    {0x200B, 0x200F},
    {0x2028, 0x202E},
    {0x2060, 0x2064},
    {0x2066, 0x206F},
    {0xE000, 0xF8FF},
    {0xFDD0, 0xFDEF},
    {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD},
    {0x110CD, 0x110CD},
    {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A},
    {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
    // Planes 15 and 16 are private use but for their noncharacters.
    {0xF0000, 0x10FFFF},
};

bool InRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// The last two code points of every plane are noncharacters.
bool IsPrintable(char32_t code)
{
    return (code & 0xFFFE) != 0xFFFE &&
           std::none_of(std::begin(Unprintable), std::end(Unprintable),
                        [code](const CodeRange& range) { return code >= range.first && code <= range.last; });
}

// The length of the well-formed sequence at the start of the text, and its
// code point; 0 where it is not well-formed.
std::size_t DecodeUtf8(const unsigned char* text, char32_t& code)
{
    code = text[0];
    if (text[0] < 0x80)
        return 1;
    for (const Utf8Form& form : Utf8Forms) {
        if (!InRange(text[0], form.firstLead, form.lastLead))
            continue;
        if (!InRange(text[1], form.secondLow, form.secondHigh))
            return 0;
        code &= 0x7F >> form.length;
        for (std::size_t i = 1; i < form.length; ++i) {
            if (!InRange(text[i], 0x80, 0xBF))
                return 0;
            code = code << 6 | (text[i] & 0x3F);
        }
        return form.length;
    }
    return 0;
}

} // namespace

std::size_t PrintableLength(const char* name)
{
    char32_t code;
    std::size_t length = DecodeUtf8(reinterpret_cast<const unsigned char*>(name), code);
    return length != 0 && IsPrintable(code) ? length : 0;
}

// A backslash that does not separate folders is doubled, as the escapes
// begin with one: then no two names show alike.
void WriteName(Console& console, const char* name)
{
    bool doubleBackslashes = !BackslashSeparatesFolders();
    while (*name != '\0') {
        std::size_t length = PrintableLength(name);
        if (*name == '\\' && doubleBackslashes) {
            WriteText(console, "\\\\");
            ++name;
        } else if (length == 0) {
            WriteText(console, "\\x%02X", static_cast<unsigned char>(*name));
            ++name;
        } else {
            WriteText(console, "%.*s", static_cast<int>(length), name);
            name += length;
        }
    }
}
