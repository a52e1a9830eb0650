/*
 * Compares the counts of the kernels in CountingKernels with the portable kernel's, or with a
 * total known beforehand. FastKernels picks the table entries, and Google Test runs each
 * KernelTest once per entry. The last test stands apart and checks the kernel that FastestKernel
 * chooses.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kernels/kernels.h"
#include "fixtures.h"

namespace {

class KernelTest : public testing::TestWithParam<const CountingKernel*> {
protected:
    void SetUp() override
    {
        // Skipping here also leaves out the test body, so a kernel is not called on a processor
        // that cannot run it.
        if (!RunsHere(*GetParam()))
            GTEST_SKIP() << "this processor cannot run the " << GetParam()->name << " kernel";
    }

    // ASSERT_EQ leaves only this helper, at the first letter that differs; the caller's loop goes
    // on to its next length.
    void ExpectSameCounts(const unsigned char* bytes, std::size_t length, const std::string& what)
    {
        LetterCounts expected = {};
        CountLettersPortable(bytes, length, expected);
        LetterCounts counted = {};
        GetParam()->count(bytes, length, counted);
        for (int k = 0; k < LetterCount; ++k)
            ASSERT_EQ(counted[k], expected[k]) << "letter " << static_cast<char>('A' + k) << ", " << what;
    }
};

TEST_P(KernelTest, CountsEveryByteValue)
{
    std::vector<unsigned char> bytes;
    for (int repeat = 0; repeat < 300; ++repeat)
        for (int value = 0; value < 256; ++value)
            bytes.push_back(static_cast<unsigned char>(value));
    ExpectSameCounts(bytes.data(), bytes.size(), "all byte values");
}

TEST_P(KernelTest, CountsEveryLengthAndStart)
{
    // Past two of the widest kernel's 1 KiB steps, from each start in a cache line.
    std::vector<unsigned char> bytes = MixedBytes(2200 + 64, 7);
    // Start 0 takes every length from 0 to 2264; the others step by 61, so start 63 ends at length
    // 2196, still inside the vector.
    for (std::size_t start = 0; start < 64; ++start)
        for (std::size_t length = 0; length + start <= bytes.size(); length += start == 0 ? 1 : 61)
            ExpectSameCounts(bytes.data() + start, length,
                             "start " + std::to_string(start) + ", length " + std::to_string(length));
}

TEST_P(KernelTest, CountsAroundChunkBoundaries)
{
    // A kernel sums its narrow counters into the counts every 255 steps of 16
    // vectors: 256 bytes, 512 bytes or 1 KiB.
    std::vector<unsigned char> bytes = MixedBytes(3 * 255 * 1024 + 4096, 11);
    // The longest run, 3 * 261120 = 783360 bytes, fits in the 787456 made above.
    for (std::size_t chunk : {255 * 256, 255 * 512, 255 * 1024})
        for (std::size_t length : {chunk - 1, chunk, chunk + 1, 2 * chunk + 17, 3 * chunk})
            ExpectSameCounts(bytes.data(), length, "length " + std::to_string(length));
}

TEST_P(KernelTest, CountsLongRunsOfOneLetter)
{
    // Far more than any narrow counter holds before it is widened.
    for (char letter : {'a', 'p', 'Q', 'x', 'y', 'Z'}) {
        // 5000003 leaves 3 bytes over after vectors of 16, 32 or 64 bytes, so the tail must be
        // counted too.
        std::vector<unsigned char> bytes(5'000'003, static_cast<unsigned char>(letter));
        LetterCounts counted = {};
        GetParam()->count(bytes.data(), bytes.size(), counted);
        // Setting bit 0x20 makes a capital small: 'Q' (0x51) becomes 'q' (0x71), index 16.
        int k = (letter | 0x20) - 'a';
        EXPECT_EQ(counted[k], 5'000'003) << "letter " << letter;
    }
}

std::vector<const CountingKernel*> FastKernels()
{
    std::vector<const CountingKernel*> kernels;
    // The portable kernel would only be compared with itself.
    for (int k = 0; k < CountingKernelCount; ++k)
        if (CountingKernels[k].count != CountLettersPortable)
            kernels.push_back(&CountingKernels[k]);
    return kernels;
}

INSTANTIATE_TEST_SUITE_P(Kernels, KernelTest, testing::ValuesIn(FastKernels()),
                         [](const testing::TestParamInfo<const CountingKernel*>& info) {
                             return std::string(info.param->name);
                         });
// FastKernels may return nothing, which Google Test would otherwise report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KernelTest);

TEST(FastestKernelTest, RunsOnThisProcessor)
{
    EXPECT_TRUE(RunsHere(FastestKernel())) << FastestKernel().name;
}

} // namespace
