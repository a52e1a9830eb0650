#include "tally.h"

#include "blocks.h"
#include "chunks.h"
#include "platform/cpus.h"
#include "platform/memory.h"
#include "platform/threads.h"
#include "sizes.h"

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
    LetterCounts* Counter;
    ReadOutcome outcome;
};

void RunTally(void* argument)
{
    TallyTask& task = *static_cast<TallyTask*>(argument);
    std::int64_t size = RegularFileSize(*task.file);
    int threads = size > 0 ? ThreadCount(size, UsableCpuCount()) : 1;
    task.outcome = TallyOnThreads(*task.file, size, threads, task.countLetters, *task.Counter);
}

} // namespace

ReadOutcome TallyOnThreads(const InputFileView& file, std::int64_t size, int threads, CountingFunction countLetters,
                           LetterCounts& Counter)
{
    if (threads > 1) {
        ReadOutcome outcome = TallyInChunks(file, size, threads, countLetters, Counter);
        // Otherwise nothing was added, and positioned reads move nothing:
        // reading in turn starts where the file stood.
        if (outcome == ReadOutcome::Read || outcome == ReadOutcome::Failed)
            return outcome;
    }
    return TallyInTurn(file, countLetters, Counter);
}

ReadOutcome TallyInTurn(const InputFileView& file, CountingFunction countLetters, LetterCounts& Counter)
{
    std::size_t blockBytes = TallyBlockBytes;
    Pages block = LargestBlock(blockBytes);
    if (!block)
        return ReadOutcome::OutOfMemory;
    LetterCounts counts = {};
    for (;;) {
        BytesRead got = ReadWhatCanBeRead(file, block.get(), blockBytes, -1);
        if (got.outcome != ReadOutcome::Read)
            return ReadOutcome::Failed;
        if (got.bytes == 0 || CountBlock(block.get(), got.bytes, countLetters, counts))
            break;
    }
    for (int k = 0; k < AlphabetLength; ++k)
        Counter[k] += counts[k];
    return ReadOutcome::Read;
}

ReadOutcome TallyFile(const char* path, CountingFunction countLetters, LetterCounts& Counter)
{
    InputFile file;
    if (!OpenInputFile(path, file))
        return ReadOutcome::NotOpened;
    return TallyOpenFile(std::move(file), countLetters, Counter);
}

ReadOutcome TallyStandardInput(CountingFunction countLetters, LetterCounts& Counter)
{
    InputFile file;
    if (!OpenStandardInput(file))
        return ReadOutcome::NotOpened;
    return TallyOpenFile(std::move(file), countLetters, Counter);
}

// The count runs on a thread of its own, whose stack is the size that it
// needs, whatever the process's stack limit leaves the first thread; on
// this one where the system refuses a thread.
ReadOutcome TallyOpenFile(InputFile file, CountingFunction countLetters, LetterCounts& Counter)
{
    TallyTask task{&file.view, countLetters, &Counter, ReadOutcome::Read};
    ThreadHandle thread;
    if (StartThread(thread, RunTally, &task, ThreadStackBytes()))
        JoinThread(thread);
    else
        RunTally(&task);
    return task.outcome;
}
