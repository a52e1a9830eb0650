/*
 * Holds PrintableLength to tables of short byte strings. Each text is one character, whole or
 * broken, and Check compares the result with that character's length in bytes, or with 0 where it
 * must be refused.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "console/names.h"

namespace {

struct NameCase {
    const char* text;
    std::size_t printable;
};

template <std::size_t Count>
void Check(const NameCase (&cases)[Count])
{
    for (const NameCase& c : cases) {
        std::ostringstream shown;
        // The cast to unsigned char comes first: where char is signed, 0xc2 would otherwise print
        // as ffffffc2. The loop ends at the zero byte, so no case can hold one.
        for (const char* byte = c.text; *byte != '\0'; ++byte)
            shown << std::hex << static_cast<int>(static_cast<unsigned char>(*byte)) << ' ';
        EXPECT_EQ(PrintableLength(c.text), c.printable) << shown.str();
    }
}

// The edges of each rule of UTF-8.
TEST(PrintableLengthTest, TakesWholeCharactersAndRefusesControls)
{
    // c1 bf is 0x7f in two bytes where one would do, ed a0 80 is a surrogate, and f4 90 80 80 lies
    // past U+10FFFF. The literal before "a" is split because \x82a would read as one escape.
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
        {"\xf3\xaf\xbf\xbd", 4},
        {"\xf4\x8f\xbf\xbf", 0},
        {"\xf4\x90\x80\x80", 0},
        {"\xf5\x80\x80\x80", 0},
        {"\x80", 0},
        {"\xe2\x82", 0},
        {"\xe2\x82"
         "a",
         0},
        {"\xc3", 0},
    };
    Check(cases);
}

// The edges of the characters that print nothing, or change how the text
// around them reads.
TEST(PrintableLengthTest, RefusesFormatSeparatorPrivateAndNoncharacters)
{
    // Neighbours show where a refused range begins and ends: U+FDCF passes, U+FDD0 and U+FDEF do
    // not, U+FDF0 passes again.
    const NameCase cases[] = {
        {"\xc2\xac", 2},         {"\xc2\xad", 0},         {"\xc2\xae", 2},         {"\xe2\x80\x8a", 3},
        {"\xe2\x80\x8b", 0},     {"\xe2\x80\x8f", 0},     {"\xe2\x80\x90", 3},     {"\xe2\x80\xa7", 3},
        {"\xe2\x80\xa8", 0},     {"\xe2\x80\xa9", 0},     {"\xe2\x80\xae", 0},     {"\xe2\x80\xaf", 3},
        {"\xef\xbb\xbf", 0},     {"\xee\x80\x80", 0},     {"\xef\xa3\xbf", 0},     {"\xef\xa4\x80", 3},
        {"\xef\xb7\x8f", 3},     {"\xef\xb7\x90", 0},     {"\xef\xb7\xaf", 0},     {"\xef\xb7\xb0", 3},
        {"\xef\xbf\xbe", 0},     {"\xef\xbf\xbf", 0},     {"\xf0\x9f\xbf\xbe", 0}, {"\xf3\xa0\x80\x81", 0},
        {"\xf3\xa0\x84\x80", 4}, {"\xf3\xb0\x80\x80", 0}, {"\xf4\x80\x80\x80", 0},
    };
    Check(cases);
}

} // namespace
