#include "names.h"

#include "console.h"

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
    // 0xC2 0x80 to 0xC2 0x9F, U+0080 to U+009F, are the C1 controls.
    {0xC2, 0xC2, 2, 0xA0, 0xBF},
    {0xC3, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    // 0xED 0xA0 and up would be the surrogates.
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
};

bool IsControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

} // namespace

std::size_t PrintableLength(const char* name)
{
    const unsigned char* text = reinterpret_cast<const unsigned char*>(name);
    if (text[0] < 0x80)
        return IsControl(text[0]) ? 0 : 1;
    for (const Utf8Form& form : Utf8Forms) {
        if (!InRange(text[0], form.firstLead, form.lastLead))
            continue;
        if (!InRange(text[1], form.secondLow, form.secondHigh))
            return 0;
        for (std::size_t i = 2; i < form.length; ++i)
            if (!InRange(text[i], 0x80, 0xBF))
                return 0;
        return form.length;
    }
    return 0;
}

void WriteName(Console& console, const char* name)
{
    while (*name != '\0') {
        std::size_t length = PrintableLength(name);
        if (length == 0) {
            WriteText(console, "\\x%02X", static_cast<unsigned char>(*name));
            ++name;
        } else {
            WriteText(console, "%.*s", static_cast<int>(length), name);
            name += length;
        }
    }
}
