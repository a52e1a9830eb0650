#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/sizes.h"
#include "fixtures.h"
#include "reading_plan.h"

namespace {

// Which chunks the facts say are in the page cache.
enum class Cached { All, None, EveryOther, AllButTheLastTwo };

ReadingFacts Facts(std::int64_t size, Cached cached, bool diskSpins, int cpus)
{
    ReadingFacts facts{};
    facts.size = size;
    facts.diskSpins = diskSpins;
    facts.usableCpus = cpus;
    ChunkPlan chunks = PlanChunks(size);
    for (std::int64_t chunk = 0; chunk < chunks.chunks; ++chunk)
        if (cached == Cached::All || (cached == Cached::EveryOther && chunk % 2 == 0) ||
            (cached == Cached::AllButTheLastTwo && chunk < chunks.chunks - 2))
            MarkChunkCached(facts.cached, chunk);
    return facts;
}

struct PlanCase : NamedCase {
    std::int64_t size;
    Cached cached;
    bool diskSpins;
    int cpus;
    // The plan: in turn, or in chunks of chunkBytes by cacheReaders and
    // firstStreams up to mostStreams streams; their blocks.
    bool inTurn;
    std::int64_t chunkBytes;
    int cacheReaders;
    int firstStreams;
    int mostStreams;
    std::size_t blockBytes;
};

class PlanReadingTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanReadingTest, ChoosesTheReadersThatPay)
{
    const PlanCase& c = GetParam();
    ReadingPlan plan = PlanReading(Facts(c.size, c.cached, c.diskSpins, c.cpus));
    EXPECT_EQ(plan.size, c.size);
    EXPECT_EQ(plan.inTurn, c.inTurn);
    EXPECT_EQ(plan.blockBytes, c.blockBytes);
    if (c.inTurn)
        return;
    EXPECT_EQ(plan.chunks.chunkBytes, c.chunkBytes);
    EXPECT_EQ(plan.cacheReaders, c.cacheReaders);
    EXPECT_EQ(plan.firstStreams, c.firstStreams);
    EXPECT_EQ(plan.mostStreams, c.mostStreams);
    EXPECT_EQ(plan.runChunks, RunBytes / c.chunkBytes);
}

constexpr std::int64_t Threshold = 2 * BytesPerThread;
constexpr std::int64_t GiB = 1_GiB;
constexpr std::int64_t MiB = 1_MiB;
constexpr std::size_t KiB = 1_KiB;

const PlanCase planCases[] = {
    // Too small for a second reader, or of no known size: in turn.
    {{"UnknownSize"}, -1, Cached::None, false, 4, true, 0, 0, 0, 0, 256 * KiB},
    {{"Empty"}, 0, Cached::None, false, 4, true, 0, 0, 0, 0, 256 * KiB},
    {{"JustBelowTwoReaders"}, Threshold - 1, Cached::None, false, 64, true, 0, 0, 0, 0, 256 * KiB},
    // All in the page cache: two readers a CPU, each with 4 MiB of it.
    {{"CachedOnOneCpu"}, GiB, Cached::All, false, 1, true, 0, 0, 0, 0, 256 * KiB},
    {{"CachedTwoReaders"}, Threshold, Cached::All, false, 4, false, MiB, 2, 0, 0, 256 * KiB},
    {{"CachedOnTwoCpus"}, GiB, Cached::All, false, 2, false, MiB, 4, 0, 0, 256 * KiB},
    {{"CachedOnFifteenCpus"}, GiB, Cached::All, false, 15, false, MiB, 30, 0, 0, 128 * KiB},
    {{"CachedOnSixtyFourCpus"}, GiB, Cached::All, true, 64, false, MiB, 64, 0, 0, 64 * KiB},
    {{"CachedOnAThousandCpus"}, 5 * GiB, Cached::All, false, 1000, false, 5 * MiB, 64, 0, 0, 64 * KiB},
    // None of it: streams, one at the start where the disk says it spins,
    // a few elsewhere, one for each 4 MiB at most, whatever the CPUs.
    {{"DiskTwoStreams"}, Threshold, Cached::None, false, 4, false, MiB, 0, 2, 2, 256 * KiB},
    {{"DiskTenStreams"}, 40 * MiB, Cached::None, false, 1, false, MiB, 0, 4, 10, 256 * KiB},
    {{"SpinningDiskTenStreams"}, 40 * MiB, Cached::None, true, 64, false, MiB, 0, 1, 10, 256 * KiB},
    {{"Disk"}, GiB, Cached::None, false, 15, false, MiB, 0, 4, 16, 256 * KiB},
    {{"SpinningDisk"}, GiB, Cached::None, true, 15, false, MiB, 0, 1, 16, 256 * KiB},
    {{"SpinningDiskOneCpu"}, GiB, Cached::None, true, 1, false, MiB, 0, 1, 16, 256 * KiB},
    {{"DiskPastAThousandChunks"}, GiB + 1, Cached::None, false, 4, false, 1088 * 1024, 0, 4, 16, 256 * KiB},
    // Part of it: the page cache's chunks by its readers, the others by
    // streams, their blocks together within 4 MiB.
    {{"HalfOnOneCpu"}, GiB, Cached::EveryOther, true, 1, false, MiB, 1, 1, 16, 192 * KiB},
    {{"HalfOnFourCpus"}, GiB, Cached::EveryOther, false, 4, false, MiB, 8, 4, 16, 128 * KiB},
    {{"HalfOnFifteenCpus"}, GiB, Cached::EveryOther, true, 15, false, MiB, 30, 1, 16, 64 * KiB},
    {{"HalfOnSixtyFourCpus"}, GiB, Cached::EveryOther, false, 64, false, MiB, 48, 4, 16, 64 * KiB},
    {{"AllButTwoChunks"}, 40 * MiB, Cached::AllButTheLastTwo, false, 4, false, MiB, 8, 1, 1, 256 * KiB},
};

INSTANTIATE_TEST_SUITE_P(Plans, PlanReadingTest, testing::ValuesIn(planCases), CaseName<PlanCase>);

// Whatever the facts: blocks in whole steps of the kernels, within their
// bounds together; no more readers of a kind than chunks of it, than the
// CPUs pay for or than the streams' blocks allow; streams start with one
// at least, no more than there may be.
TEST(PlanReadingTest, KeepsEveryPlanWithinItsBounds)
{
    const std::int64_t sizes[] = {Threshold, Threshold + 1, 17 * MiB, 64 * MiB + 3, GiB, 7 * GiB + 5, INT64_MAX};
    for (std::int64_t size : sizes)
        for (Cached cached : {Cached::All, Cached::None, Cached::EveryOther, Cached::AllButTheLastTwo})
            for (int cpus : {0, 1, 2, 3, 4, 15, 64, 65, 4096})
                for (bool spins : {false, true}) {
                    ReadingPlan plan = PlanReading(Facts(size, cached, spins, cpus));
                    std::string named = std::to_string(size) + " bytes, " + std::to_string(cpus) + " CPUs, kind " +
                                        std::to_string(static_cast<int>(cached)) + (spins ? ", spinning" : "");
                    EXPECT_EQ(plan.blockBytes % SmallestBlockBytes, 0u) << named;
                    EXPECT_LE(plan.blockBytes, TallyBlockBytes) << named;
                    if (plan.inTurn)
                        continue;
                    int readers = plan.cacheReaders + plan.mostStreams;
                    EXPECT_GE(readers, 1) << named;
                    EXPECT_LE(plan.blockBytes * static_cast<std::size_t>(readers), AllBlocksBytes) << named;
                    std::int64_t inCache = ChunksCachedOrNot(plan.cached, 0, plan.chunks.chunks, true);
                    EXPECT_LE(plan.cacheReaders, inCache) << named;
                    EXPECT_LE(plan.cacheReaders, cpus <= 1 ? 1 : ThreadsPerCpu * cpus) << named;
                    EXPECT_LE(readers, MaximumThreads) << named;
                    EXPECT_LE(plan.mostStreams, plan.chunks.chunks - inCache) << named;
                    EXPECT_LE(plan.mostStreams, MostStreams) << named;
                    EXPECT_LE(plan.firstStreams, plan.mostStreams) << named;
                    EXPECT_EQ(plan.firstStreams >= 1, plan.mostStreams >= 1) << named;
                    EXPECT_GE(plan.runChunks, 1) << named;
                }
}

// The chunks cover the file exactly, in order, up to the largest size a
// file system allows.
TEST(PlanChunksTest, CoversTheFileExactlyInOrder)
{
    for (std::int64_t size :
         {std::int64_t{1}, SmallestChunkBytes - 1, SmallestChunkBytes, SmallestChunkBytes + 1, std::int64_t{5_GiB},
          MaximumChunks * SmallestChunkBytes + 1, std::int64_t{1} << 62, INT64_MAX}) {
        ChunkPlan plan = PlanChunks(size);
        ASSERT_LE(plan.chunks, MaximumChunks) << size;
        ASSERT_GE(plan.chunkBytes, SmallestChunkBytes) << size;
        std::int64_t covered = 0;
        for (std::int64_t chunk = 0; chunk < plan.chunks; ++chunk) {
            ChunkSpan span = SpanOfChunk(plan, size, chunk);
            ASSERT_EQ(span.offset, covered) << size << " bytes, chunk " << chunk;
            ASSERT_GT(span.end, span.offset) << size << " bytes, chunk " << chunk;
            covered = span.end;
        }
        EXPECT_EQ(covered, size);
    }
}

} // namespace
