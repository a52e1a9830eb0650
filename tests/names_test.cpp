#include <gtest/gtest.h>

#include <sstream>

#include "console/names.h"

namespace {

struct NameCase {
    const char* text;
    bool utf8;
    std::size_t printable;
};

// The edges of each rule: where a name's bytes come as UTF-8 (Unix), and
// where they come in the console's code page (Windows).
TEST(PrintableLengthTest, TakesWholeCharactersAndRefusesControls)
{
    const NameCase cases[] = {
        {"a", true, 1},           {" ", true, 1},           {"~", true, 1},
        {"\x1f", true, 0},        {"\x7f", true, 0},        {"\xc2\x9f", true, 0},
        {"\xc2\xa0", true, 2},    {"\xdf\xbf", true, 2},    {"\xc1\xbf", true, 0},
        {"\xe0\x9f\xbf", true, 0}, {"\xe0\xa0\x80", true, 3}, {"\xed\x9f\xbf", true, 3},
        {"\xed\xa0\x80", true, 0}, {"\xef\xbf\xbd", true, 3}, {"\xf0\x8f\xbf\xbf", true, 0},
        {"\xf0\x90\x80\x80", true, 4}, {"\xf4\x8f\xbf\xbf", true, 4}, {"\xf4\x90\x80\x80", true, 0},
        {"\xf5\x80\x80\x80", true, 0}, {"\x80", true, 0},       {"\xe2\x82", true, 0},
        {"\xe2\x82" "a", true, 0},  {"\xc3", true, 0},
        {"a", false, 1},          {"\x1f", false, 0},       {"\x7f", false, 0},
        {"\x9b", false, 1},       {"\xc3", false, 1},
    };
    for (const NameCase& c : cases) {
        std::ostringstream shown;
        for (const char* byte = c.text; *byte != '\0'; ++byte)
            shown << std::hex << static_cast<int>(static_cast<unsigned char>(*byte)) << ' ';
        EXPECT_EQ(PrintableLength(c.text, c.utf8), c.printable) << shown.str() << (c.utf8 ? "as UTF-8" : "in a code page");
    }
}

} // namespace
