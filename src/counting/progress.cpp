#include "progress.h"

void PublishBlock(CountedStretch& stretch, const LetterCounts& counts, std::size_t bytes)
{
    for (int k = 0; k < AlphabetLength; ++k)
        stretch.counts[k].store(counts[k], std::memory_order_relaxed);
    stretch.bytes.store(stretch.bytes.load(std::memory_order_relaxed) + static_cast<std::int64_t>(bytes),
                        std::memory_order_relaxed);
}

void EndStretch(CountedStretch& stretch, StretchState state)
{
    stretch.state.store(state, std::memory_order_release);
}

namespace {

// The stretches that the data is read in, as far as they are in use.
struct Stretches {
    const CountedStretch* first;
    std::int64_t count;
};

Stretches StretchesInUse(const TallyProgress& progress)
{
    std::int64_t chunks = progress.chunksInUse.load(std::memory_order_acquire);
    if (chunks > 0)
        return {&progress.chunks[0], chunks};
    return {&progress.inTurn, 1};
}

} // namespace

// A stretch still counting may show counts of any of its blocks so far,
// each no more than its final one; a stretch after it is never added, since
// the data may end before it.
StretchState SumCountsSoFar(const TallyProgress& progress, LetterCounts& sum)
{
    Stretches stretches = StretchesInUse(progress);
    ClearLetterCounts(sum);
    StretchState state = StretchState::Finished;
    for (std::int64_t stretch = 0; stretch < stretches.count && state == StretchState::Finished; ++stretch) {
        state = stretches.first[stretch].state.load(std::memory_order_acquire);
        for (int k = 0; k < AlphabetLength; ++k)
            sum[k] += stretches.first[stretch].counts[k].load(std::memory_order_relaxed);
    }
    return state;
}

std::int64_t BytesCountedSoFar(const TallyProgress& progress)
{
    Stretches stretches = StretchesInUse(progress);
    std::int64_t bytes = 0;
    for (std::int64_t stretch = 0; stretch < stretches.count; ++stretch)
        bytes += stretches.first[stretch].bytes.load(std::memory_order_relaxed);
    return bytes;
}
