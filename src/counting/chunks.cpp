#include "chunks.h"

#include <atomic>

#include "base/owned_array.h"
#include "blocks.h"
#include "platform/cpus.h"
#include "platform/memory.h"
#include "platform/threads.h"
#include "progress.h"

namespace {

// What the threads share as they read the chunks.
struct SharedRead {
    std::int64_t size;
    ChunkPlan plan;
    CountingFunction countLetters;
    std::size_t blockBytes;
    TallyProgress& progress;
    std::atomic<std::int64_t> nextChunk;
    // The first chunk known to end the data (at a 0x1A, or at a read that
    // failed): the chunks after it need not be read.
    std::atomic<std::int64_t> lastNeeded;
    std::atomic<bool> notByPosition;
};

// One thread's part: its handle on the file, its block, and the counts of
// the chunk it reads.
struct ReaderThread {
    SharedRead* read;
    InputFile file;
    Pages block;
    ThreadHandle thread;
    LetterCounts counts;
};

void NoteDataEnd(SharedRead& read, std::int64_t chunk)
{
    std::int64_t seen = read.lastNeeded.load();
    while (chunk < seen && !read.lastNeeded.compare_exchange_weak(seen, chunk)) {
    }
}

bool IsNeeded(const SharedRead& read, std::int64_t chunk)
{
    return chunk <= read.lastNeeded.load(std::memory_order_relaxed) &&
           !read.notByPosition.load(std::memory_order_relaxed);
}

// The last chunk reads on past its end, for a file that grew. A read that
// gives nothing ends the data there, before the chunk's end too, as it ends
// reading in turn.
StretchState CountChunk(ReaderThread& reader, std::int64_t chunk, CountedStretch& stretch)
{
    SharedRead& read = *reader.read;
    ChunkSpan span = SpanOfChunk(read.plan, read.size, chunk);
    bool last = chunk == read.plan.chunks - 1;
    ClearLetterCounts(reader.counts);
    WillReadInputFile(reader.file.view, span.offset, span.end - span.offset);
    for (std::int64_t offset = span.offset; (last || offset < span.end) && IsNeeded(read, chunk);) {
        std::size_t wanted = read.blockBytes;
        if (!last && static_cast<std::uint64_t>(span.end - offset) < wanted)
            wanted = static_cast<std::size_t>(span.end - offset);
        BytesRead got = ReadWhatCanBeRead(reader.file.view, reader.block.get(), wanted, offset);
        if (got.outcome == ReadOutcome::NotByPosition) {
            read.notByPosition = true;
            return StretchState::Counting;
        }
        if (got.outcome == ReadOutcome::Failed)
            return StretchState::Failed;
        bool ended = got.bytes == 0 || read.countLetters(reader.block.get(), got.bytes, reader.counts) < got.bytes;
        PublishBlock(stretch, reader.counts, got.bytes);
        if (ended)
            return StretchState::Ended;
        offset += static_cast<std::int64_t>(got.bytes);
    }
    return StretchState::Finished;
}

void TakeChunksUntilNoneIsLeft(void* argument)
{
    ReaderThread& reader = *static_cast<ReaderThread*>(argument);
    SharedRead& read = *reader.read;
    for (;;) {
        std::int64_t chunk = read.nextChunk.fetch_add(1);
        if (chunk >= read.plan.chunks || !IsNeeded(read, chunk))
            return;
        CountedStretch& stretch = read.progress.chunks[static_cast<std::size_t>(chunk)];
        StretchState state = CountChunk(reader, chunk, stretch);
        if (state == StretchState::Ended || state == StretchState::Failed)
            NoteDataEnd(read, chunk);
        EndStretch(stretch, state);
    }
}

// Readers 1 and up each get a block, a handle and a thread, as far as the
// system gives them; returns how many readers there are, this thread's
// among them.
std::size_t StartReaders(OwnedArray<ReaderThread>& readers, std::size_t wanted)
{
    std::size_t started = 1;
    for (; started < wanted; ++started) {
        ReaderThread& reader = readers[started];
        reader.block = AllocatePages(reader.read->blockBytes);
        if (!reader.block)
            break;
        reader.file = InputFileForThread(readers[0].file.view);
        if (!StartThread(reader.thread, TakeChunksUntilNoneIsLeft, &reader, ThreadStackBytes()))
            break;
    }
    return started;
}

void JoinReaders(OwnedArray<ReaderThread>& readers, std::size_t started)
{
    for (std::size_t reader = 1; reader < started; ++reader)
        JoinThread(readers[reader].thread);
}

// Before any chunk is shown, the chunks' memory goes back for reading in
// turn.
bool GiveUpBeforeReading(TallyProgress& progress)
{
    progress.chunks = OwnedArray<CountedStretch>();
    return false;
}

bool ReadOnEveryThread(SharedRead& read, const InputFileView& file, int threads, TallyOutcome& outcome)
{
    OwnedArray<ReaderThread> readers(static_cast<std::size_t>(threads));
    if (!readers.Allocated())
        return GiveUpBeforeReading(read.progress);
    readers[0].block = AllocatePages(read.blockBytes);
    if (!readers[0].block)
        return GiveUpBeforeReading(read.progress);
    for (std::size_t reader = 0; reader < static_cast<std::size_t>(threads); ++reader)
        readers[reader].read = &read;
    readers[0].file = BorrowedInputFile(file);
    read.progress.chunksInUse.store(read.plan.chunks, std::memory_order_release);
    std::size_t started = StartReaders(readers, static_cast<std::size_t>(threads));
    TakeChunksUntilNoneIsLeft(&readers[0]);
    JoinReaders(readers, started);
    // The chunks may be shown still: their memory stays.
    if (read.notByPosition) {
        read.progress.chunksInUse.store(0, std::memory_order_release);
        return false;
    }
    LetterCounts counts;
    outcome =
        SumCountsSoFar(read.progress, counts) == StretchState::Failed ? TallyOutcome::Failed : TallyOutcome::Counted;
    return true;
}

} // namespace

std::size_t BlockBytesFor(int threads)
{
    std::size_t share = AllBlocksBytes / static_cast<std::size_t>(threads);
    share -= share % SmallestBlockBytes;
    return share < SmallestBlockBytes ? SmallestBlockBytes : share > TallyBlockBytes ? TallyBlockBytes : share;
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

int ThreadCount(std::int64_t size, int cpus, bool cached)
{
    if (cpus <= 1 && cached)
        return 1;
    std::int64_t threads = size / BytesPerThread;
    if (threads > std::int64_t{ThreadsPerCpu} * cpus)
        threads = std::int64_t{ThreadsPerCpu} * cpus;
    if (threads > MaximumThreads)
        threads = MaximumThreads;
    return threads < 1 ? 1 : static_cast<int>(threads);
}

// A file too small for a second thread on any number of CPUs asks neither
// the CPUs (a container's quota takes some files to read) nor the page
// cache, which only one CPU's count asks.
int ThreadsToRead(const InputFileView& file, std::int64_t size)
{
    if (ThreadCount(size, MaximumThreads, false) == 1)
        return 1;
    int cpus = UsableCpuCount();
    return ThreadCount(size, cpus, cpus <= 1 && IsCachedSpan(file, 0, size));
}

bool TallyInChunks(const InputFileView& file, std::int64_t size, int threads, CountingFunction countLetters,
                   TallyProgress& progress, TallyOutcome& outcome)
{
    ChunkPlan plan = PlanChunks(size);
    if (threads > plan.chunks)
        threads = static_cast<int>(plan.chunks);
    if (threads < 1)
        threads = 1;
    progress.chunks = OwnedArray<CountedStretch>(static_cast<std::size_t>(plan.chunks));
    if (!progress.chunks.Allocated())
        return false;
    SharedRead read{size, plan, countLetters, BlockBytesFor(threads), progress, {0}, {plan.chunks}, {false}};
    return ReadOnEveryThread(read, file, threads, outcome);
}
