#include "progress.h"

void PublishBlock(TallyProgress& progress, CountedStretch& stretch, const LetterCounts& counts, std::size_t bytes)
{
    for (int k = 0; k < AlphabetLength; ++k)
        stretch.counts[k].store(counts[k], std::memory_order_relaxed);
    progress.bytesCounted.fetch_add(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
}

void EndStretch(CountedStretch& stretch, StretchState state)
{
    stretch.state.store(state, std::memory_order_release);
}

// A stretch still counting may show counts of any of its blocks so far,
// each no more than its final one; a stretch after it is never added, since
// the data may end before it.
StretchState SumCountsSoFar(const TallyProgress& progress, LetterCounts& sum)
{
    std::int64_t chunks = progress.chunksInUse.load(std::memory_order_acquire);
    const CountedStretch* stretches = chunks > 0 ? &progress.chunks[0] : &progress.inTurn;
    std::int64_t count = chunks > 0 ? chunks : 1;
    ClearLetterCounts(sum);
    StretchState state = StretchState::Finished;
    for (std::int64_t stretch = 0; stretch < count && state == StretchState::Finished; ++stretch) {
        state = stretches[stretch].state.load(std::memory_order_acquire);
        for (int k = 0; k < AlphabetLength; ++k)
            sum[k] += stretches[stretch].counts[k].load(std::memory_order_relaxed);
    }
    return state;
}
