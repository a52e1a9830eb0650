#include "reading_facts.h"

#include "platform/cpus.h"

namespace {

// Where the samples over the whole file agree, the chunks need not be asked
// one by one.
CachedChunks FindCachedChunks(const InputFileView& file, std::int64_t size)
{
    CachedChunks cached{};
    ChunkPlan chunks = PlanChunks(size);
    int samples = CachedSamples(file, size);
    if (samples == CacheSamples)
        for (std::int64_t chunk = 0; chunk < chunks.chunks; ++chunk)
            MarkChunkCached(cached, chunk);
    else if (samples > 0)
        MarkCachedStretches(file, size, chunks.chunkBytes, cached.bits);
    return cached;
}

} // namespace

ReadingFacts GatherReadingFacts(const InputFileView& file)
{
    ReadingFacts facts{};
    facts.size = RegularFileSize(file);
    if (!WorthAsking(facts.size))
        return facts;
    facts.cached = FindCachedChunks(file, facts.size);
    facts.diskSpins = IsOnSpinningDisk(file);
    facts.usableCpus = UsableCpuCount();
    return facts;
}
