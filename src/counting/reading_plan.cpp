#include "reading_plan.h"

namespace {

std::int64_t Least(std::int64_t a, std::int64_t b)
{
    return a < b ? a : b;
}

// Readers for so many chunks: enough of the file for each, and no more than
// most. No product passes the largest size: the chunks are at most
// MaximumChunks.
int ReadersFor(std::int64_t chunks, std::int64_t chunkBytes, std::int64_t most)
{
    std::int64_t readers =
        chunkBytes >= BytesPerThread ? chunks * (chunkBytes / BytesPerThread) : chunks * chunkBytes / BytesPerThread;
    readers = Least(readers, most);
    return readers < 1 ? 1 : static_cast<int>(readers);
}

// The block of each of so many readers: whole multiples of
// SmallestBlockBytes, together within AllBlocksBytes.
std::size_t BlockBytesFor(int readers)
{
    std::size_t share = AllBlocksBytes / static_cast<std::size_t>(readers);
    share -= share % SmallestBlockBytes;
    return share < SmallestBlockBytes ? SmallestBlockBytes : share > TallyBlockBytes ? TallyBlockBytes : share;
}

ReadingPlan InTurn(std::int64_t size)
{
    ReadingPlan plan{};
    plan.inTurn = true;
    plan.size = size;
    plan.blockBytes = TallyBlockBytes;
    return plan;
}

// The page cache's chunks are read by two threads a CPU (one on one CPU,
// beside the streams), the disk's by streams whatever the CPUs: a stream
// waits on the disk, taking no CPU, and where the CPUs bound the reading,
// the growth keeps no more than pay. All readers together are no more than
// MaximumThreads, whose smallest blocks fill AllBlocksBytes.
void PlanReaders(const ReadingFacts& facts, std::int64_t inCache, ReadingPlan& plan)
{
    std::int64_t onDisk = plan.chunks.chunks - inCache;
    std::int64_t chunkBytes = plan.chunks.chunkBytes;
    if (onDisk > 0)
        plan.mostStreams = ReadersFor(onDisk, chunkBytes, Least(MostStreams, onDisk));
    int first = facts.diskSpins ? FirstStreamsOnASpinningDisk : FirstStreams;
    plan.firstStreams = plan.mostStreams < first ? plan.mostStreams : first;
    plan.sureStreams = plan.mostStreams < FirstStreams ? plan.mostStreams : FirstStreams;
    int cpus = facts.usableCpus < 1 ? 1 : facts.usableCpus;
    std::int64_t perCpus = cpus == 1 ? 1 : std::int64_t{ThreadsPerCpu} * cpus;
    if (inCache > 0)
        plan.cacheReaders =
            ReadersFor(inCache, chunkBytes, Least(Least(perCpus, MaximumThreads - plan.mostStreams), inCache));
}

} // namespace

bool WorthAsking(std::int64_t size)
{
    return size >= 2 * BytesPerThread;
}

ReadingPlan PlanReading(const ReadingFacts& facts)
{
    if (!WorthAsking(facts.size))
        return InTurn(facts.size);
    ReadingPlan plan{};
    plan.size = facts.size;
    plan.chunks = PlanChunks(facts.size);
    plan.cached = facts.cached;
    std::int64_t inCache = ChunksCachedOrNot(plan.cached, 0, plan.chunks.chunks, true);
    if (inCache == plan.chunks.chunks && facts.usableCpus <= 1)
        return InTurn(facts.size);
    PlanReaders(facts, inCache, plan);
    plan.runChunks = RunBytes < plan.chunks.chunkBytes ? 1 : RunBytes / plan.chunks.chunkBytes;
    plan.blockBytes = BlockBytesFor(plan.cacheReaders + plan.mostStreams);
    return plan;
}

ChunkPlan PlanChunks(std::int64_t size)
{
    std::int64_t chunkBytes = size / MaximumChunks + (size % MaximumChunks != 0);
    std::int64_t block = static_cast<std::int64_t>(SmallestBlockBytes);
    chunkBytes = (chunkBytes / block + (chunkBytes % block != 0)) * block;
    if (chunkBytes < SmallestChunkBytes)
        chunkBytes = SmallestChunkBytes;
    std::int64_t chunks = size / chunkBytes + (size % chunkBytes != 0);
    return {chunkBytes, chunks < 1 ? 1 : chunks};
}

ChunkSpan SpanOfChunk(const ChunkPlan& plan, std::int64_t size, std::int64_t chunk)
{
    // Below the size, so that neither sum nor product can overflow.
    std::int64_t offset = chunk * plan.chunkBytes;
    return {offset, size - offset <= plan.chunkBytes ? size : offset + plan.chunkBytes};
}

std::int64_t ChunksCachedOrNot(const CachedChunks& cached, std::int64_t first, std::int64_t end, bool inCache)
{
    std::int64_t count = 0;
    for (std::int64_t chunk = first; chunk < end; ++chunk)
        count += IsChunkCached(cached, chunk) == inCache;
    return count;
}
