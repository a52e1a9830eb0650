#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures.h"
#include "kernels/kernels.h"

// Names the kernel in test output.
void PrintTo(const CountingKernel& kernel, std::ostream* out)
{
    *out << kernel.name;
}

namespace {

std::string KernelName(const testing::TestParamInfo<CountingKernel>& info)
{
    return info.param.name;
}

// Every kernel that the processor cannot run is reported as skipped.
class AnyKernelTest : public testing::TestWithParam<CountingKernel> {
protected:
    void SetUp() override
    {
        if (!RunsHere(GetParam()))
            GTEST_SKIP() << "this processor cannot run the " << GetParam().name << " kernel";
    }
};

// The vector kernels, against the portable one.
class KernelTest : public AnyKernelTest {
protected:
    void ExpectSameCounts(const unsigned char* bytes, std::size_t length, const std::string& what)
    {
        LetterCounts expected = {};
        std::size_t expectedLength = CountLettersPortable(bytes, length, expected);
        LetterCounts counted = {};
        ASSERT_EQ(GetParam().count(bytes, length, counted), expectedLength) << what;
        ASSERT_TRUE(SameCounts(counted, expected)) << what;
    }
};

TEST_P(KernelTest, CountsEveryByteValue)
{
    std::vector<unsigned char> bytes;
    for (int repeat = 0; repeat < 300; ++repeat)
        for (int value = 0; value < 256; ++value)
            if (value != EndOfData)
                bytes.push_back(static_cast<unsigned char>(value));
    ExpectSameCounts(bytes.data(), bytes.size(), "all byte values but 0x1A");
}

// The count stops at the first 0x1A wherever it stands: at every position
// of the widest kernel's vector (64 bytes) and of two of its steps (1 KiB
// each), and around the batchs after which a kernel adds up its counters;
// a second 0x1A after it changes nothing.
TEST_P(KernelTest, StopsAtTheFirstEndOfData)
{
    std::vector<std::size_t> positions;
    for (std::size_t position = 0; position < 2 * 1024 + 64; ++position)
        positions.push_back(position);
    for (std::size_t batch : {255 * 256, 255 * 512, 255 * 1024})
        for (std::size_t position : {batch - 1, batch, batch + 1, 2 * batch + 63})
            positions.push_back(position);
    for (std::size_t position : positions) {
        std::size_t length = position < 4096 ? 4096 + 100 : 3 * 255 * 1024 + 100;
        std::vector<unsigned char> bytes = MixedBytesEndingAt(length, 29, {position, length - 50});
        ExpectSameCounts(bytes.data(), bytes.size(), "0x1A at " + std::to_string(position));
    }
}

TEST_P(KernelTest, CountsEveryLengthAndStart)
{
    // Past two of the widest kernel's 1 KiB steps, from each start in a cache line.
    std::vector<unsigned char> bytes = MixedBytesEndingAt(2200 + 64, 7, {});
    for (std::size_t start = 0; start < 64; ++start)
        for (std::size_t length = 0; length + start <= bytes.size(); length += start == 0 ? 1 : 61)
            ExpectSameCounts(bytes.data() + start, length,
                             "start " + std::to_string(start) + ", length " + std::to_string(length));
}

TEST_P(KernelTest, CountsAroundBatchBoundaries)
{
    // A kernel sums its narrow counters into the counts every 255 steps of 16
    // vectors: 256 bytes, 512 bytes or 1 KiB.
    std::vector<unsigned char> bytes = MixedBytesEndingAt(3 * 255 * 1024 + 4096, 11, {});
    for (std::size_t batch : {255 * 256, 255 * 512, 255 * 1024})
        for (std::size_t length : {batch - 1, batch, batch + 1, 2 * batch + 17, 3 * batch})
            ExpectSameCounts(bytes.data(), length, "length " + std::to_string(length));
}

// Every kernel, the portable one too, on runs of one letter in one block,
// far longer than any narrow counter holds before it is widened.
TEST_P(AnyKernelTest, CountsLongRunsOfOneLetter)
{
    for (char letter : {'a', 'p', 'Q', 'x', 'y', 'Z'}) {
        std::vector<unsigned char> bytes(5'000'003, static_cast<unsigned char>(letter));
        LetterCounts counted = {};
        EXPECT_EQ(GetParam().count(bytes.data(), bytes.size(), counted), bytes.size()) << "letter " << letter;
        LetterCounts expected = {};
        expected[(letter | 0x20) - 'a'] = 5'000'003;
        EXPECT_TRUE(SameCounts(counted, expected)) << "letter " << letter;
    }
}

std::vector<CountingKernel> Kernels(bool withPortable)
{
    std::vector<CountingKernel> kernels;
    for (int k = 0; k < CountingKernelCount; ++k)
        if (withPortable || CountingKernels[k].count != CountLettersPortable)
            kernels.push_back(CountingKernels[k]);
    return kernels;
}

INSTANTIATE_TEST_SUITE_P(Kernels, KernelTest, testing::ValuesIn(Kernels(false)), KernelName);
INSTANTIATE_TEST_SUITE_P(Kernels, AnyKernelTest, testing::ValuesIn(Kernels(true)), KernelName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KernelTest);

// The fastest kernel that each kind of processor has is the one chosen.
struct MachineCase : NamedCase {
    std::vector<CpuFeature> features;
    const char* kernel;
};

std::vector<CpuFeature> machineFeatures;

bool MachineHas(CpuFeature feature)
{
    return feature == CpuFeature::None ||
           std::find(machineFeatures.begin(), machineFeatures.end(), feature) != machineFeatures.end();
}

class FastestKernelTest : public testing::TestWithParam<MachineCase> {};

TEST_P(FastestKernelTest, IsChosenForEachKindOfProcessor)
{
    machineFeatures = GetParam().features;
    EXPECT_STREQ(FastestKernelFor(MachineHas).name, GetParam().kernel);
}

const MachineCase machines[] = {
#if defined(__x86_64__)
    {{"Ssse3"}, {CpuFeature::Ssse3}, "ssse3"},
    {{"Avx2"}, {CpuFeature::Ssse3, CpuFeature::Avx2}, "avx2"},
    {{"Avx512bw"}, {CpuFeature::Ssse3, CpuFeature::Avx2, CpuFeature::Avx512bw}, "avx512bw"},
    {{"Avx512vbmi"}, {CpuFeature::Ssse3, CpuFeature::Avx2, CpuFeature::Avx512bw, CpuFeature::Avx512vbmi}, "avx512vbmi"},
#elif defined(__aarch64__)
    {{"Arm64"}, {CpuFeature::Neon}, "neon"},
#endif
    {{"NoFeatures"}, {}, "portable"},
};

INSTANTIATE_TEST_SUITE_P(Machines, FastestKernelTest, testing::ValuesIn(machines), CaseName<MachineCase>);

// A kernel added to the table is chosen on some processor of the table
// above, which says what it needs.
TEST(KernelTableTest, HasAProcessorForEveryKernel)
{
    for (int k = 0; k < CountingKernelCount; ++k) {
        bool chosen = std::any_of(std::begin(machines), std::end(machines), [k](const MachineCase& machine) {
            return std::strcmp(machine.kernel, CountingKernels[k].name) == 0;
        });
        EXPECT_TRUE(chosen) << "no processor of the table runs " << CountingKernels[k].name;
    }
}

} // namespace
