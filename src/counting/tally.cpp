/*
 * Counts the letters of one input and adds them to the caller's totals. An opened file is sized up
 * and planned, then read in chunks or, failing that, in turn. The counts travel through the shared
 * TallyProgress rather than a return value, so another thread can watch them grow, and they are
 * summed from there only once the reading has succeeded.
 */
#include "tally_parts.h"

#include "base/sizes.h"
#include "blocks.h"
#include "chunks.h"
#include "platform/memory.h"
#include "progress.h"
#include "reading_facts.h"

namespace {

// Reading in turn makes do with a smaller block where memory is short.
constexpr std::size_t LeastBlockBytes = 4_KiB;

// The largest block that memory gives, from bytes down to LeastBlockBytes;
// bytes becomes its size.
Pages LargestBlock(std::size_t& bytes)
{
    // From 256 KiB, halving tries seven sizes, the last 4 KiB. After a failure bytes is below
    // LeastBlockBytes and describes no block.
    for (; bytes >= LeastBlockBytes; bytes /= 2)
        if (Pages block = AllocatePages(bytes))
            return block;
    return nullptr;
}

// The size of the file, where it is known, goes into the progress first.
TallyOutcome TallyOnThreadsItAsks(const InputFileView& file, CountingFunction countLetters, TallyProgress& progress)
{
    ReadingFacts facts = GatherReadingFacts(file);
    progress.size.store(facts.size, std::memory_order_relaxed);
    return TallyAsPlanned(file, PlanReading(facts), countLetters, progress);
}

} // namespace

TallyOutcome TallyAsPlanned(const InputFileView& file, const ReadingPlan& plan, CountingFunction countLetters,
                            TallyProgress& progress)
{
    // Where the chunks add nothing, positioned reads moved nothing either:
    // reading in turn starts where the file stood.
    TallyOutcome outcome;
    if (!plan.inTurn && TallyInChunks(file, plan, countLetters, progress, outcome))
        return outcome;
    // SumCountsSoFar looks at progress.inTurn only while chunksInUse is zero, so these counts are
    // seen only if no chunks are in use by now.
    return TallyInTurn(file, countLetters, progress);
}

TallyOutcome TallyInTurn(const InputFileView& file, CountingFunction countLetters, TallyProgress& progress)
{
    std::size_t blockBytes = TallyBlockBytes;
    Pages block = LargestBlock(blockBytes);
    if (!block)
        return TallyOutcome::OutOfMemory;
    // Running totals over all blocks: PublishBlock overwrites the published counts with them, but
    // adds got.bytes to the published bytes.
    LetterCounts counts = {};
    for (;;) {
        BytesRead got = ReadWhatCanBeRead(file, block.get(), blockBytes, -1);
        if (got.outcome != ReadOutcome::Read) {
            EndStretch(progress.inTurn, StretchState::Failed);
            return TallyOutcome::Failed;
        }
        // The data ends at an empty read, which never reaches countLetters, or inside a block,
        // when countLetters stops short of its end.
        bool ended = got.bytes == 0 || countLetters(block.get(), got.bytes, counts) < got.bytes;
        PublishBlock(progress.inTurn, counts, got.bytes);
        if (ended)
            break;
    }
    // Comes after the last PublishBlock: its release store lets a thread that sees Ended see the
    // final counts too.
    EndStretch(progress.inTurn, StretchState::Ended);
    return TallyOutcome::Counted;
}

TallyOutcome TallyFile(const char* path, CountingFunction countLetters, LetterCounts& Counter, TallyProgress& progress)
{
    InputFile file;
    if (!OpenInputFile(path, file))
        return TallyOutcome::NotOpened;
    return TallyOpenFile(std::move(file), countLetters, Counter, progress);
}

TallyOutcome TallyFile(const char* path, CountingFunction countLetters, LetterCounts& Counter)
{
    TallyProgress progress;
    return TallyFile(path, countLetters, Counter, progress);
}

TallyOutcome TallyStandardInput(CountingFunction countLetters, LetterCounts& Counter, TallyProgress& progress)
{
    InputFile file;
    if (!OpenStandardInput(file))
        return TallyOutcome::NotOpened;
    return TallyOpenFile(std::move(file), countLetters, Counter, progress);
}

TallyOutcome TallyOpenFile(InputFile file, CountingFunction countLetters, LetterCounts& Counter,
                           TallyProgress& progress)
{
    TallyOutcome outcome = TallyOnThreadsItAsks(file.view, countLetters, progress);
    // A failed reading leaves Counter untouched, though progress may hold counts of earlier
    // blocks.
    if (outcome != TallyOutcome::Counted)
        return outcome;
    LetterCounts counts;
    SumCountsSoFar(progress, counts);
    // Adds to what Counter holds, so the caller clears it for a fresh tally.
    for (int k = 0; k < AlphabetLength; ++k)
        Counter[k] += counts[k];
    return TallyOutcome::Counted;
}
