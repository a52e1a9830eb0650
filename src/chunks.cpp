#include "chunks.h"

#include <atomic>
#include <cstdlib>

#include "blocks.h"
#include "platform/memory.h"
#include "platform/threads.h"

namespace {

// What one chunk of the file gave: its letters up to its first 0x1A, and
// whether it met one, or a read that failed.
struct ChunkTally {
    LetterCounts letters;
    bool ended;
    bool failed;
};

// What the threads share as they read the chunks.
struct ChunkedRead {
    std::int64_t size;
    ChunkPlan plan;
    CountingFunction kernel;
    std::size_t blockBytes;
    ChunkTally* chunks;
    std::atomic<std::int64_t> nextChunk;
    // The first chunk known to end the data (at a 0x1A, or at a read that
    // failed): the chunks after it need not be read.
    std::atomic<std::int64_t> lastNeeded;
    std::atomic<bool> notByPosition;
};

// One thread's part: its handle on the file and its block.
struct ChunkReader {
    ChunkedRead* read;
    InputFile file;
    unsigned char* block;
    ThreadHandle thread;
};

void NoteDataEnd(ChunkedRead& read, std::int64_t chunk)
{
    std::int64_t seen = read.lastNeeded.load();
    while (chunk < seen && !read.lastNeeded.compare_exchange_weak(seen, chunk)) {
    }
}

bool IsNeeded(const ChunkedRead& read, std::int64_t chunk)
{
    return chunk <= read.lastNeeded.load(std::memory_order_relaxed) &&
           !read.notByPosition.load(std::memory_order_relaxed);
}

// The last chunk reads on past its end, for a file that grew.
void CountChunk(ChunkReader& reader, std::int64_t chunk)
{
    ChunkedRead& read = *reader.read;
    ChunkTally& tally = read.chunks[chunk];
    ChunkSpan span = SpanOfChunk(read.plan, read.size, chunk);
    bool last = chunk == read.plan.chunks - 1;
    WillReadInputFile(reader.file, span.offset, span.end - span.offset);
    for (std::int64_t offset = span.offset; (last || offset < span.end) && IsNeeded(read, chunk);) {
        std::size_t wanted = read.blockBytes;
        if (!last && static_cast<std::uint64_t>(span.end - offset) < wanted)
            wanted = static_cast<std::size_t>(span.end - offset);
        long got = ReadWhatCanBeRead(reader.file, reader.block, wanted, offset);
        if (got == ReadNotByPosition) {
            read.notByPosition = true;
            return;
        }
        if (got == 0)
            return;
        tally.failed = got < 0;
        tally.ended =
            !tally.failed && CountBlock(reader.block, static_cast<std::size_t>(got), read.kernel, tally.letters);
        if (tally.failed || tally.ended) {
            NoteDataEnd(read, chunk);
            return;
        }
        offset += got;
    }
}

void ReadChunks(void* argument)
{
    ChunkReader& reader = *static_cast<ChunkReader*>(argument);
    for (;;) {
        std::int64_t chunk = reader.read->nextChunk.fetch_add(1);
        if (chunk >= reader.read->plan.chunks || !IsNeeded(*reader.read, chunk))
            return;
        CountChunk(reader, chunk);
    }
}

// The chunks in order, up to the first that ended the data.
ChunksRead AddChunks(const ChunkTally* chunks, std::int64_t count, LetterCounts& Counter)
{
    for (std::int64_t chunk = 0; chunk < count; ++chunk) {
        if (chunks[chunk].failed)
            return ChunksRead::ReadFailed;
        for (int k = 0; k < AlphabetLength; ++k)
            Counter[k] += chunks[chunk].letters[k];
        if (chunks[chunk].ended)
            break;
    }
    return ChunksRead::Complete;
}

// Readers 1 and up each get a block, a handle and a thread, as far as the
// system gives them; returns how many readers there are, this thread's
// among them.
int StartReaders(ChunkReader* readers, int wanted)
{
    int started = 1;
    for (; started < wanted; ++started) {
        ChunkReader& reader = readers[started];
        reader.block = AllocatePages(reader.read->blockBytes);
        if (reader.block == nullptr)
            break;
        OpenInputFileAgain(readers[0].file, reader.file);
        if (!StartThread(reader.thread, ReadChunks, &reader, ThreadStackBytes())) {
            CloseInputFile(reader.file);
            FreePages(reader.block);
            break;
        }
    }
    return started;
}

void JoinReaders(ChunkReader* readers, int started)
{
    for (int reader = 1; reader < started; ++reader) {
        JoinThread(readers[reader].thread);
        CloseInputFile(readers[reader].file);
        FreePages(readers[reader].block);
    }
}

ChunksRead ReadAllChunks(ChunkedRead& read, const InputFile& file, int threads, LetterCounts& Counter)
{
    ChunkReader* readers = Allocate<ChunkReader>(static_cast<std::size_t>(threads));
    unsigned char* block = AllocatePages(read.blockBytes);
    if (readers == nullptr || block == nullptr) {
        std::free(readers);
        FreePages(block);
        return ChunksRead::NotRead;
    }
    for (int reader = 0; reader < threads; ++reader)
        readers[reader].read = &read;
    readers[0].file = file;
    readers[0].block = block;
    int started = StartReaders(readers, threads);
    ReadChunks(&readers[0]);
    JoinReaders(readers, started);
    FreePages(block);
    std::free(readers);
    if (read.notByPosition)
        return ChunksRead::NotRead;
    return AddChunks(read.chunks, read.plan.chunks, Counter);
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

ChunksRead ReadInChunks(const InputFile& file, std::int64_t size, int threads, CountingFunction kernel,
                        LetterCounts& Counter)
{
    ChunkPlan plan = PlanChunks(size);
    if (threads > plan.chunks)
        threads = static_cast<int>(plan.chunks);
    if (threads > MaximumThreads)
        threads = MaximumThreads;
    if (threads < 1)
        threads = 1;
    ChunkTally* chunks = Allocate<ChunkTally>(static_cast<std::size_t>(plan.chunks));
    if (chunks == nullptr)
        return ChunksRead::NotRead;
    ChunkedRead read{size, plan, kernel, BlockBytesFor(threads), chunks, {0}, {plan.chunks}, {false}};
    ChunksRead result = ReadAllChunks(read, file, threads, Counter);
    std::free(chunks);
    return result;
}
