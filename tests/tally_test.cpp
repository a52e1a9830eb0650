#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kernels/kernels.h"
#include "fixtures.h"
#include "tally.h"

namespace {

struct Occurrences {
    char letter;
    std::int64_t count;
};

struct TallyCase {
    const char* name;
    std::string bytes;
    std::vector<Occurrences> expected;
};

std::string AllBytesBut(unsigned char left_out)
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != left_out)
            bytes += static_cast<char>(byte);
    return bytes;
}

std::string HighBytes()
{
    std::string bytes;
    for (int byte = 0x80; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

// Letters on both sides of the first block boundary, and an end of data in
// the second block.
std::string AcrossBlocks()
{
    std::string bytes(TallyBlockBytes - 1, '.');
    bytes += "Zz";
    bytes += std::string(1000, 'q');
    bytes += '\x1a';
    bytes += "zzz";
    return bytes;
}

std::vector<Occurrences> EveryLetterTwice()
{
    std::vector<Occurrences> counts;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        counts.push_back({letter, 2});
    return counts;
}

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TallyCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class TallyTest : public testing::TestWithParam<TallyCase> {};

TEST_P(TallyTest, CountsEachLetterInBothCases)
{
    const TallyCase& tally = GetParam();
    LetterCounts expected = {};
    for (const Occurrences& count : tally.expected)
        expected[count.letter - 'A'] = count.count;

    LetterCounts Counter = {};
    ASSERT_EQ(TallyFile(WriteFixture(tally.name, tally.bytes).c_str(), FastestKernel().count, Counter), TallyResult::Complete);
    for (int k = 0; k < LetterCount; ++k)
        EXPECT_EQ(Counter[k], expected[k]) << "letter " << static_cast<char>('A' + k);
}

const TallyCase tallies[] = {
    {"HelloWorld", "Hello, World!", {{'H', 1}, {'E', 1}, {'L', 3}, {'O', 2}, {'W', 1}, {'R', 1}, {'D', 1}}},
    {"Empty", "", {}},
    {"EveryByteOnce", AllBytesBut(0x1a), EveryLetterTwice()},
    {"HighBytesSkipped", HighBytes() + "a" + HighBytes(), {{'A', 1}}},
    {"Utf8LettersSkipped", "\xc3\xa9t\xc3\xa9 \xce\xa9 \xd0\x96", {{'T', 1}}},
    {"CrLfCountsNothing", "a\r\nB\r\n\r\n", {{'A', 1}, {'B', 1}}},
    {"EndOfDataByte", "ab\x1a" "cd", {{'A', 1}, {'B', 1}}},
    {"EndOfDataFirst", "\x1a" "abc", {}},
    {"AcrossBlocks", AcrossBlocks(), {{'Z', 2}, {'Q', 1000}}},
};

INSTANTIATE_TEST_SUITE_P(Tallies, TallyTest, testing::ValuesIn(tallies),
                         [](const testing::TestParamInfo<TallyCase>& info) { return info.param.name; });

// The data ends at the first 0x1A wherever it falls: in a vector, at either
// edge of one, and at either edge of a block.
class EndOfDataTest : public testing::TestWithParam<std::size_t> {};

TEST_P(EndOfDataTest, CountsOnlyTheBytesBeforeIt)
{
    std::size_t position = GetParam();
    std::vector<unsigned char> bytes = MixedBytes(3 * TallyBlockBytes, 3);
    for (unsigned char& byte : bytes)
        if (byte == 0x1a)
            byte = '.';
    bytes[position] = 0x1a;
    LetterCounts expected = {};
    CountLettersPortable(bytes.data(), position, expected);

    std::string path = WriteFixture("end_" + std::to_string(position), std::string(bytes.begin(), bytes.end()));
    LetterCounts Counter = {};
    ASSERT_EQ(TallyFile(path.c_str(), FastestKernel().count, Counter), TallyResult::Complete);
    for (int k = 0; k < LetterCount; ++k)
        EXPECT_EQ(Counter[k], expected[k]) << "letter " << static_cast<char>('A' + k);
}

INSTANTIATE_TEST_SUITE_P(Positions, EndOfDataTest,
                         testing::Values(0, 1, 15, 16, 31, 32, 63, 64, 1000, 1023, 1024, TallyBlockBytes - 1,
                                         TallyBlockBytes, TallyBlockBytes + 1, TallyBlockBytes + 5000,
                                         3 * TallyBlockBytes - 1));

} // namespace
