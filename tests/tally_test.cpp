/*
 * Checks that letter counts of files come out right whether a file is read in turn or in slices.
 * Each test builds bytes in memory, writes them to a fixture file, has the file tallied and
 * compares all letters with counts from a list, from the portable kernel or from a reading in
 * turn. Much of it turns on the byte 0x1A, which ends the data, so random bytes are first cleared
 * of it and it is then put at chosen positions.
 */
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

// Called with 0x1a, which would otherwise end the data at position 26, before 'A' at 65. The loop
// variable is an int because an unsigned char could never reach 256.
std::string AllBytesBut(unsigned char left_out)
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != left_out)
            bytes += static_cast<char>(byte);
    return bytes;
}

// Among these are bytes that differ from a letter only in the top bit, such as 0xC1 and 'A'
// (0x41); none may be counted.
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
    // The dots put 'Z' on the last byte of the first block and 'z' on the first byte of the
    // second. The three z behind the 0x1A must not count, so the table expects Z twice and not
    // five times.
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
    // Starts at zero, so a letter missing from the case's list is expected not to occur at all.
    LetterCounts expected = {};
    for (const Occurrences& count : tally.expected)
        expected[count.letter - 'A'] = count.count;

    LetterCounts Counter = {};
    // An assertion that ends the test here, since counts from a reading that did not complete are
    // not worth comparing.
    ASSERT_EQ(TallyFile(WriteFixture(tally.name, tally.bytes).c_str(), FastestKernel().count, Counter), TallyResult::Complete);
    for (int k = 0; k < LetterCount; ++k)
        EXPECT_EQ(Counter[k], expected[k]) << "letter " << static_cast<char>('A' + k);
}

// The literals are split after "\x1a" because a hex escape takes in every hex digit that follows:
// in "\x1acd" the c and d would belong to the escape. Names serve as file names and as test names,
// so they must be unique and made of letters and digits.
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

// The position is both where the 0x1A stands and how many bytes count, so the portable kernel is
// given exactly that length. At position 0 nothing is counted.
TEST_P(EndOfDataTest, CountsOnlyTheBytesBeforeIt)
{
    std::size_t position = GetParam();
    std::vector<unsigned char> bytes = MixedBytes(3 * TallyBlockBytes, 3);
    // The mixture can contain 0x1A by itself, and one before the chosen position would end the
    // data early.
    for (unsigned char& byte : bytes)
        if (byte == 0x1a)
            byte = '.';
    bytes[position] = 0x1a;
    LetterCounts expected = {};
    CountLettersPortable(bytes.data(), position, expected);

    // The position is in the name, so each case writes a file of its own.
    std::string path = WriteFixture("end_" + std::to_string(position), std::string(bytes.begin(), bytes.end()));
    LetterCounts Counter = {};
    ASSERT_EQ(TallyFile(path.c_str(), FastestKernel().count, Counter), TallyResult::Complete);
    for (int k = 0; k < LetterCount; ++k)
        EXPECT_EQ(Counter[k], expected[k]) << "letter " << static_cast<char>('A' + k);
}

// Pairs such as 15 and 16 or 1023 and 1024 stand on both sides of a boundary. The last value is
// the final byte of the three blocks; a larger one would write outside the vector.
INSTANTIATE_TEST_SUITE_P(Positions, EndOfDataTest,
                         testing::Values(0, 1, 15, 16, 31, 32, 63, 64, 1000, 1023, 1024, TallyBlockBytes - 1,
                                         TallyBlockBytes, TallyBlockBytes + 1, TallyBlockBytes + 5000,
                                         3 * TallyBlockBytes - 1));

} // namespace

namespace {

struct SliceCase {
    const char* name;
    // The bytes really written to the file; every entry of ends must be below it.
    std::size_t size;
    // Where bytes 0x1A stand.
    std::vector<std::size_t> ends;
    int slices;
    // The size the reading is told the file has: another than its own
    // stands for a file that shrank or grew after it was measured.
    std::size_t statedSize;
};

void PrintTo(const SliceCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class SliceTest : public testing::TestWithParam<SliceCase> {};

// The reference is the same file read through TallyFile with the portable kernel, so a difference
// can come from the slicing or from the fastest kernel.
TEST_P(SliceTest, CountsWhatReadingInTurnCounts)
{
    const SliceCase& slice = GetParam();
    std::vector<unsigned char> bytes = MixedBytes(slice.size, 5);
    for (unsigned char& byte : bytes)
        if (byte == 0x1a)
            byte = '.';
    for (std::size_t end : slice.ends)
        bytes[end] = 0x1a;
    std::string path = WriteFixture(slice.name, std::string(bytes.begin(), bytes.end()));

    LetterCounts inTurn = {};
    ASSERT_EQ(TallyFile(path.c_str(), CountLettersPortable, inTurn), TallyResult::Complete);
    LetterCounts inSlices = {};
    InputFile file;
    ASSERT_TRUE(OpenInputFile(path.c_str(), file));
    TallyResult result = TallySlices(file, static_cast<std::int64_t>(slice.statedSize), slice.slices,
                                     FastestKernel().count, inSlices);
    // Closed before the result is asserted, because a failing assertion returns from the test at
    // once and would leave the file open.
    CloseInputFile(file);
    ASSERT_EQ(result, TallyResult::Complete);
    for (int k = 0; k < LetterCount; ++k)
        EXPECT_EQ(inSlices[k], inTurn[k]) << "letter " << static_cast<char>('A' + k);
}

// The cases place their ends at fractions of this size: with 4 slices, Odd / 8 and 3 * Odd / 8 are
// the middles of the first and second quarter, and Odd / 4 is where the second quarter starts.
constexpr std::size_t Odd = 3 * TallyBlockBytes + 12345;

// With several ends only the first matters: in a file of 10 bytes with an end at 6, bytes 0 to 5
// count. The case that grew has its end at Odd - 100, far behind the stated Odd / 3, so the bytes
// past the stated size must be counted as well. The case that shrank states twice the real size
// and must still complete.
const SliceCase sliceCases[] = {
    {"NoEnd", Odd, {}, 4, Odd},
    {"EndInEachSlice", Odd, {Odd / 8, 3 * Odd / 8, 5 * Odd / 8, 7 * Odd / 8}, 4, Odd},
    {"EndInTheLastSliceOnly", Odd, {Odd - 2}, 4, Odd},
    {"EndAtTheSecondSlicesFirstByte", Odd, {Odd / 4}, 4, Odd},
    {"EndAtTheFirstSlicesLastByte", Odd, {Odd / 4 - 1}, 4, Odd},
    {"EndAtTheLastByte", Odd, {Odd - 1}, 3, Odd},
    {"EndAtTheFirstByte", Odd, {0}, 3, Odd},
    {"OddSizeSevenSlices", 7 * TallyBlockBytes + 1, {}, 7, 7 * TallyBlockBytes + 1},
    {"MoreSlicesThanBytes", 10, {}, 64, 10},
    {"MoreSlicesThanBytesWithEnd", 10, {6}, 64, 10},
    {"TooManySlicesAsked", 1000, {}, 1000, 1000},
    {"ShrankAfterItWasMeasured", Odd, {}, 5, 2 * Odd},
    {"GrewAfterItWasMeasured", Odd, {Odd - 100}, 5, Odd / 3},
};

INSTANTIATE_TEST_SUITE_P(Slices, SliceTest, testing::ValuesIn(sliceCases),
                         [](const testing::TestParamInfo<SliceCase>& info) { return info.param.name; });

TEST(SliceCountTest, GivesEachThreadEnoughToPayAndNoMoreThreadsThanCpus)
{
    // The second slice comes exactly at twice the minimum: one byte less gives 1. Above that the
    // CPUs set the limit, 8 slices for 8 CPUs, and MaximumSlices caps even 1000 CPUs. An empty
    // file still gets one slice.
    const struct {
        std::int64_t size;
        int cpus;
        int slices;
    } cases[] = {
        {0, 8, 1},
        {2 * MinimumSliceBytes - 1, 8, 1},
        {2 * MinimumSliceBytes, 8, 2},
        {100 * MinimumSliceBytes, 8, 8},
        {100 * MinimumSliceBytes, 1, 1},
        {std::int64_t{1} << 50, 1000, MaximumSlices},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliceCount(c.size, c.cpus), c.slices) << c.size << " bytes, " << c.cpus << " CPUs";
}

TEST(SlicedTallyTest, CountsAFileLargeEnoughForSlices)
{
    // Read in slices wherever this machine has two CPUs or more.
    std::vector<unsigned char> bytes = MixedBytes(static_cast<std::size_t>(2 * MinimumSliceBytes + 777), 9);
    // Close to the end of the file, so that nearly all the data counts while the last 999 bytes
    // must be left out.
    std::size_t end = bytes.size() - 1000;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == 0x1a)
            bytes[i] = '.';
    bytes[end] = 0x1a;
    LetterCounts expected = {};
    CountLettersPortable(bytes.data(), end, expected);
    std::string path = WriteFixture("large", std::string(bytes.begin(), bytes.end()));
    LetterCounts Counter = {};
    ASSERT_EQ(TallyFile(path.c_str(), FastestKernel().count, Counter), TallyResult::Complete);
    for (int k = 0; k < LetterCount; ++k)
        EXPECT_EQ(Counter[k], expected[k]) << "letter " << static_cast<char>('A' + k);
}

} // namespace
