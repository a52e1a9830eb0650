#include "tally.h"

#include "blocks.h"
#include "chunks.h"
#include "platform/cpus.h"
#include "platform/memory.h"
#include "platform/threads.h"

namespace {

// Reading in turn makes do with a smaller block where memory is short.
constexpr std::size_t LeastBlockBytes = 4 * 1024;

// The largest block that memory gives, from bytes down to LeastBlockBytes;
// bytes becomes its size.
unsigned char* LargestBlock(std::size_t& bytes)
{
    for (; bytes >= LeastBlockBytes; bytes /= 2)
        if (unsigned char* block = AllocatePages(bytes))
            return block;
    return nullptr;
}

// A tally, as the thread that runs it gets it.
struct TallyTask {
    InputFile* file;
    CountingFunction count;
    LetterCounts* Counter;
    TallyResult result;
};

void RunTally(void* argument)
{
    TallyTask& task = *static_cast<TallyTask*>(argument);
    std::int64_t size = RegularFileSize(*task.file);
    int threads = size > 0 ? ThreadCount(size, UsableCpuCount()) : 1;
    task.result = threads > 1 ? TallyInChunks(*task.file, size, threads, task.count, *task.Counter)
                              : TallyInTurn(*task.file, task.count, *task.Counter);
}

} // namespace

int ThreadCount(std::int64_t size, int cpus)
{
    std::int64_t threads = size / BytesPerThread;
    if (threads > std::int64_t{ThreadsPerCpu} * cpus)
        threads = std::int64_t{ThreadsPerCpu} * cpus;
    if (threads > MaximumThreads)
        threads = MaximumThreads;
    return threads < 1 ? 1 : static_cast<int>(threads);
}

TallyResult TallyInChunks(const InputFile& file, std::int64_t size, int threads, CountingFunction kernel,
                          LetterCounts& Counter)
{
    switch (ReadInChunks(file, size, threads, kernel, Counter)) {
    case ChunksRead::Complete:
        return TallyResult::Complete;
    case ChunksRead::ReadFailed:
        return TallyResult::ReadFailed;
    case ChunksRead::NotRead:
        break;
    }
    // Positioned reads move nothing: reading in turn starts where the file
    // stood.
    return TallyInTurn(file, kernel, Counter);
}

TallyResult TallyInTurn(const InputFile& file, CountingFunction kernel, LetterCounts& Counter)
{
    std::size_t blockBytes = TallyBlockBytes;
    unsigned char* block = LargestBlock(blockBytes);
    if (block == nullptr)
        return TallyResult::OutOfMemory;
    LetterCounts counts = {};
    TallyResult result = TallyResult::Complete;
    for (;;) {
        long got = ReadWhatCanBeRead(file, block, blockBytes, -1);
        if (got < 0)
            result = TallyResult::ReadFailed;
        if (got <= 0 || CountBlock(block, static_cast<std::size_t>(got), kernel, counts))
            break;
    }
    FreePages(block);
    if (result == TallyResult::Complete)
        for (int k = 0; k < AlphabetLength; ++k)
            Counter[k] += counts[k];
    return result;
}

TallyResult TallyFile(const char* path, CountingFunction kernel, LetterCounts& Counter)
{
    InputFile file;
    if (!OpenInputFile(path, file))
        return TallyResult::NotOpened;
    return TallyOpenFile(file, kernel, Counter);
}

TallyResult TallyStandardInput(CountingFunction kernel, LetterCounts& Counter)
{
    InputFile file;
    if (!OpenStandardInput(file))
        return TallyResult::NotOpened;
    return TallyOpenFile(file, kernel, Counter);
}

// The count runs on a thread of its own, whose stack is the size that it
// needs, whatever the process's stack limit leaves the first thread; on
// this one where the system refuses a thread.
TallyResult TallyOpenFile(InputFile& file, CountingFunction kernel, LetterCounts& Counter)
{
    TallyTask task{&file, kernel, &Counter, TallyResult::Complete};
    ThreadHandle thread;
    if (StartThread(thread, RunTally, &task, ThreadStackBytes()))
        JoinThread(thread);
    else
        RunTally(&task);
    CloseInputFile(file);
    return task.result;
}
