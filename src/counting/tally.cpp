#include "tally_parts.h"

#include "base/sizes.h"
#include "blocks.h"
#include "chunks.h"
#include "platform/cpus.h"
#include "platform/memory.h"
#include "platform/threads.h"
#include "progress.h"

namespace {

// Reading in turn makes do with a smaller block where memory is short.
constexpr std::size_t LeastBlockBytes = 4_KiB;

// The largest block that memory gives, from bytes down to LeastBlockBytes;
// bytes becomes its size.
Pages LargestBlock(std::size_t& bytes)
{
    for (; bytes >= LeastBlockBytes; bytes /= 2)
        if (Pages block = AllocatePages(bytes))
            return block;
    return nullptr;
}

// A tally, as the thread that runs it gets it.
struct TallyTask {
    const InputFileView* file;
    CountingFunction countLetters;
    TallyProgress* progress;
    TallyOutcome outcome;
};

void RunTally(void* argument)
{
    TallyTask& task = *static_cast<TallyTask*>(argument);
    std::int64_t size = RegularFileSize(*task.file);
    task.progress->size.store(size, std::memory_order_relaxed);
    int threads = size > 0 ? ThreadCount(size, UsableCpuCount()) : 1;
    task.outcome = TallyOnThreads(*task.file, size, threads, task.countLetters, *task.progress);
}

// Joins the thread, showing the progress meanwhile as the watch asks.
void WatchUntilEnded(ThreadHandle& thread, const TallyProgress& progress, const TallyWatch& watch)
{
    if (watch.show == nullptr) {
        JoinThread(thread);
        return;
    }
    for (int wait = watch.firstMilliseconds; !JoinThreadWithin(thread, wait); wait = watch.everyMilliseconds)
        watch.show(progress, watch.context);
}

} // namespace

TallyOutcome TallyOnThreads(const InputFileView& file, std::int64_t size, int threads, CountingFunction countLetters,
                            TallyProgress& progress)
{
    // Where the chunks add nothing, positioned reads moved nothing either:
    // reading in turn starts where the file stood.
    TallyOutcome outcome;
    if (threads > 1 && TallyInChunks(file, size, threads, countLetters, progress, outcome))
        return outcome;
    return TallyInTurn(file, countLetters, progress);
}

TallyOutcome TallyInTurn(const InputFileView& file, CountingFunction countLetters, TallyProgress& progress)
{
    std::size_t blockBytes = TallyBlockBytes;
    Pages block = LargestBlock(blockBytes);
    if (!block)
        return TallyOutcome::OutOfMemory;
    LetterCounts counts = {};
    for (;;) {
        BytesRead got = ReadWhatCanBeRead(file, block.get(), blockBytes, -1);
        if (got.outcome != ReadOutcome::Read) {
            EndStretch(progress.inTurn, StretchState::Failed);
            return TallyOutcome::Failed;
        }
        bool ended = got.bytes == 0 || countLetters(block.get(), got.bytes, counts) < got.bytes;
        PublishBlock(progress.inTurn, counts, got.bytes);
        if (ended)
            break;
    }
    EndStretch(progress.inTurn, StretchState::Ended);
    return TallyOutcome::Counted;
}

TallyOutcome TallyFile(const char* path, CountingFunction countLetters, LetterCounts& Counter, const TallyWatch& watch)
{
    InputFile file;
    if (!OpenInputFile(path, file))
        return TallyOutcome::NotOpened;
    return TallyOpenFile(std::move(file), countLetters, Counter, watch);
}

TallyOutcome TallyStandardInput(CountingFunction countLetters, LetterCounts& Counter, const TallyWatch& watch)
{
    InputFile file;
    if (!OpenStandardInput(file))
        return TallyOutcome::NotOpened;
    return TallyOpenFile(std::move(file), countLetters, Counter, watch);
}

// The count runs on a thread of its own, whose stack is the size that it
// needs, whatever the process's stack limit leaves the first thread; on
// this one, and with nothing shown, where the system refuses a thread.
TallyOutcome TallyOpenFile(InputFile file, CountingFunction countLetters, LetterCounts& Counter,
                           const TallyWatch& watch)
{
    TallyProgress progress;
    TallyTask task{&file.view, countLetters, &progress, TallyOutcome::Counted};
    ThreadHandle thread;
    if (StartThread(thread, RunTally, &task, ThreadStackBytes()))
        WatchUntilEnded(thread, progress, watch);
    else
        RunTally(&task);
    if (task.outcome != TallyOutcome::Counted)
        return task.outcome;
    LetterCounts counts;
    SumCountsSoFar(progress, counts);
    for (int k = 0; k < AlphabetLength; ++k)
        Counter[k] += counts[k];
    return TallyOutcome::Counted;
}
