/*
 * Checks PrintableLength, which has to give the number of bytes of the character that a text
 * starts with, or 0 where that character is malformed or must not be shown. Two tests send byte
 * strings written by hand through Check, which prints the bytes of a case that fails. The third
 * walks a table of code point ranges, encodes their edges with Utf8, and expects 0 inside a range
 * and the full encoded length just outside it. The strings written by hand cover what Utf8 does
 * not build, such as overlong and cut-off sequences.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "console/names.h"

namespace {

// The text ends at its first zero byte, so no case can hold one. The length is in bytes, not
// characters: "\xc2\xa0" is one character and counts 2.
struct NameCase {
    const char* text;
    std::size_t printable;
};

// Taking the array by reference keeps its length in the type, so the loop covers the whole table
// and no count has to be passed.
template <std::size_t Count>
void Check(const NameCase (&cases)[Count])
{
    for (const NameCase& c : cases) {
        std::ostringstream shown;
        // The step through unsigned char keeps a byte above 0x7F from being sign-extended: where
        // char is signed, 0xC2 would otherwise print as ffffffc2.
        for (const char* byte = c.text; *byte != '\0'; ++byte)
            shown << std::hex << static_cast<int>(static_cast<unsigned char>(*byte)) << ' ';
        EXPECT_EQ(PrintableLength(c.text), c.printable) << shown.str();
    }
}

// The edges of each rule of UTF-8.
TEST(PrintableLengthTest, TakesWholeCharactersAndRefusesControls)
{
    // "\xc1\xbf" and "\xe0\x9f\xbf" are overlong forms of U+007F and U+07FF, "\xed\xa0\x80" is the
    // surrogate U+D800, and "\xf4\x90\x80\x80" would be 0x110000, one past the last code point.
    // The literal before "a" is split because a hex escape would take the letter as one more
    // digit.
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
    // Refused characters stand beside accepted neighbours, as U+00AD does between U+00AC and
    // U+00AE. Near the end, U+E0001 is refused while U+E0100, "\xf3\xa0\x84\x80", counts its 4
    // bytes.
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

// A code point in UTF-8.
std::string Utf8(char32_t code)
{
    std::string text;
    // Each limit is the first code that needs one more byte. Surrogates are encoded like other
    // codes, without a check.
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        // The shift binds tighter than the bitwise operators. U+00AD gives 0xC0 | 2 = 0xC2, then
        // 0x80 | 0x2D = 0xAD.
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+200B gives 0xE2, 0x80, 0x8B: the top 4 bits, the middle 6 and the low 6.
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// Every range of characters that print nothing, or change how the text
// around them reads, from both edges to just outside, where a printable
// character stands (or none: 0 beside the edge of the code points, and
// beside the surrogates).
struct UnprintableRange {
    // Both first and last lie inside the range, so a range of one character repeats its value, as
    // 0x00AD does.
    char32_t before, first, last, after;
};

// U+2065 is expected to print, so it splits what would otherwise be one range from U+2060 to
// U+206F.
const UnprintableRange unprintableRanges[] = {
    {0, 0x0001, 0x001F, 0x0020},          {0x007E, 0x007F, 0x009F, 0x00A0},     {0x00AC, 0x00AD, 0x00AD, 0x00AE},
    {0x05FF, 0x0600, 0x0605, 0x0606},     {0x061B, 0x061C, 0x061C, 0x061D},     {0x06DC, 0x06DD, 0x06DD, 0x06DE},
    {0x070E, 0x070F, 0x070F, 0x0710},     {0x088F, 0x0890, 0x0891, 0x0892},     {0x08E1, 0x08E2, 0x08E2, 0x08E3},
    {0x180D, 0x180E, 0x180E, 0x180F},     {0x200A, 0x200B, 0x200F, 0x2010},     {0x2027, 0x2028, 0x202E, 0x202F},
    {0x205F, 0x2060, 0x2064, 0x2065},     {0x2065, 0x2066, 0x206F, 0x2070},     {0, 0xE000, 0xF8FF, 0xF900},
    {0xFDCF, 0xFDD0, 0xFDEF, 0xFDF0},     {0xFEFE, 0xFEFF, 0xFEFF, 0xFF00},     {0xFFF8, 0xFFF9, 0xFFFB, 0xFFFC},
    {0x110BC, 0x110BD, 0x110BD, 0x110BE}, {0x110CC, 0x110CD, 0x110CD, 0x110CE}, {0x1342F, 0x13430, 0x1343F, 0x13440},
    {0x1BC9F, 0x1BCA0, 0x1BCA3, 0x1BCA4}, {0x1D172, 0x1D173, 0x1D17A, 0x1D17B}, {0xE0000, 0xE0001, 0xE0001, 0xE0002},
    {0xE001F, 0xE0020, 0xE007F, 0xE0080}, {0xEFFFD, 0xF0000, 0x10FFFF, 0},
};

TEST(PrintableLengthTest, RefusesEachUnprintableRangeToItsEdges)
{
    for (const UnprintableRange& range : unprintableRanges) {
        for (char32_t code : {range.first, range.last})
            EXPECT_EQ(PrintableLength(Utf8(code).c_str()), 0u) << std::hex << "U+" << code;
        for (char32_t code : {range.before, range.after}) {
            // Zero must be left out: Utf8(0) holds one zero byte, so its size is 1 while the C
            // string made from it is empty.
            if (code != 0) {
                // The whole character must be taken: 1 byte for U+0020, 3 for U+2010, 4 for
                // U+110BE.
                EXPECT_EQ(PrintableLength(Utf8(code).c_str()), Utf8(code).size()) << std::hex << "U+" << code;
            }
        }
    }
}

} // namespace
