#include <gtest/gtest.h>

#include <sstream>

#include "console/names.h"

namespace {

struct NameCase {
    const char* text;
    std::size_t printable;
};

// The edges of each rule of UTF-8.
TEST(PrintableLengthTest, TakesWholeCharactersAndRefusesControls)
{
    const NameCase cases[] = {
        {"a", 1},
        {" ", 1},
        {"~", 1},
        {"\x1f", 0},
        {"\x7f", 0},
        {"\xc2\x9f", 0},
        {"\xc2\xa0", 2},
        {"\xdf\xbf", 2},
        {"\xc1\xbf", 0},
        {"\xe0\x9f\xbf", 0},
        {"\xe0\xa0\x80", 3},
        {"\xed\x9f\xbf", 3},
        {"\xed\xa0\x80", 0},
        {"\xef\xbf\xbd", 3},
        {"\xf0\x8f\xbf\xbf", 0},
        {"\xf0\x90\x80\x80", 4},
        {"\xf4\x8f\xbf\xbf", 4},
        {"\xf4\x90\x80\x80", 0},
        {"\xf5\x80\x80\x80", 0},
        {"\x80", 0},
        {"\xe2\x82", 0},
        {"\xe2\x82"
         "a",
         0},
        {"\xc3", 0},
    };
    for (const NameCase& c : cases) {
        std::ostringstream shown;
        for (const char* byte = c.text; *byte != '\0'; ++byte)
            shown << std::hex << static_cast<int>(static_cast<unsigned char>(*byte)) << ' ';
        EXPECT_EQ(PrintableLength(c.text), c.printable) << shown.str();
    }
}

} // namespace
