// Prints how letterchart would read the file here, from the facts that it
// would gather: on standard output, for the reading floor to take, the
// readers at the start (1 for reading in turn), the bytes of each reader's
// block and of each chunk; on standard error, the whole plan.
#include <cstdio>

#include "reading_facts.h"
#include "reading_plan.h"

int main(int argc, char* argv[])
{
    InputFile file;
    if (argc != 2 || !OpenInputFile(argv[1], file))
        return 2;
    ReadingFacts facts = GatherReadingFacts(file.view);
    ReadingPlan plan = PlanReading(facts);
    std::int64_t cached = ChunksCachedOrNot(plan.cached, 0, plan.chunks.chunks, true);
    std::printf("%d %zu %lld\n", plan.inTurn ? 1 : plan.cacheReaders + plan.firstStreams, plan.blockBytes,
                static_cast<long long>(PlanChunks(facts.size).chunkBytes));
    std::fprintf(stderr, "%lld bytes, %d CPUs, the disk %s\n", static_cast<long long>(facts.size), facts.usableCpus,
                 facts.diskSpins ? "says it spins" : "says it does not spin");
    if (plan.inTurn) {
        std::fprintf(stderr, "in turn, in blocks of %zu bytes\n", plan.blockBytes);
        return 0;
    }
    std::fprintf(stderr,
                 "%lld chunks of %lld bytes, %lld in the page cache: %d readers of those; %d streams up to %d of the "
                 "others, runs of up to %lld chunks; blocks of %zu bytes\n",
                 static_cast<long long>(plan.chunks.chunks), static_cast<long long>(plan.chunks.chunkBytes),
                 static_cast<long long>(cached), plan.cacheReaders, plan.firstStreams, plan.mostStreams,
                 static_cast<long long>(plan.runChunks), plan.blockBytes);
    return 0;
}
