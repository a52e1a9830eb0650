#include "chunks.h"

#include <atomic>
#include <chrono>

#include "base/owned_array.h"
#include "blocks.h"
#include "platform/memory.h"
#include "platform/threads.h"
#include "progress.h"
#include "stream_growth.h"

namespace {

// The chunks of one kind, those in the page cache or the others, as their
// readers take them: up to runChunks at once. Readers 0 up to taking of
// the readers there may be take chunks; the others end.
struct ChunkQueue {
    bool cached;
    std::int64_t runChunks;
    int readers;
    std::atomic<std::int64_t> next;
    std::atomic<int> taking;
};

// What the readers share. The chunks' kinds are the plan's, but where no
// reader of the page cache could be started: then the streams take all.
struct SharedRead {
    const ReadingPlan& plan;
    CachedChunks cached;
    CountingFunction countLetters;
    TallyProgress& progress;
    ChunkQueue onDisk;
    ChunkQueue inCache;
    // The first chunk known to end the data (at a 0x1A, or at a read that
    // failed): the chunks after it need not be read.
    std::atomic<std::int64_t> lastNeeded;
    std::atomic<bool> notByPosition;
    // What the streams have read, which their growth measures.
    std::atomic<std::int64_t> streamedBytes;
};

struct StreamTeam;

// One reader: its queue and its place among the queue's readers, its
// handle on the file, its block, and the counts of the chunk it reads. The
// first stream, the count's own thread, leads the team of streams.
struct ReaderThread {
    SharedRead* read;
    ChunkQueue* queue;
    int index;
    InputFile file;
    Pages block;
    ThreadHandle thread;
    LetterCounts counts;
    StreamTeam* team;
};

using Clock = std::chrono::steady_clock;

// The streams, the first readers of all, as the first grows their number,
// interval by interval.
struct StreamTeam {
    OwnedArray<ReaderThread>& readers;
    std::size_t started;
    StreamGrowth growth;
    Clock::time_point intervalStart;
    std::int64_t bytesBefore;
    bool warming;
};

// Chunks from the first up to end.
struct ChunkRun {
    std::int64_t first;
    std::int64_t end;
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

void GrowTeamWhereDue(StreamTeam& team);

bool IsStream(const ReaderThread& reader)
{
    return reader.queue == &reader.read->onDisk;
}

// The last chunk reads on past its end, for a file that grew. A read that
// gives nothing ends the data there, before the chunk's end too, as it ends
// reading in turn.
StretchState CountChunk(ReaderThread& reader, std::int64_t chunk, CountedStretch& stretch)
{
    SharedRead& read = *reader.read;
    ChunkSpan span = SpanOfChunk(read.plan.chunks, read.plan.size, chunk);
    bool last = chunk == read.plan.chunks.chunks - 1;
    ClearLetterCounts(reader.counts);
    for (std::int64_t offset = span.offset; (last || offset < span.end) && IsNeeded(read, chunk);) {
        std::size_t wanted = read.plan.blockBytes;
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
        if (IsStream(reader))
            read.streamedBytes.fetch_add(static_cast<std::int64_t>(got.bytes), std::memory_order_relaxed);
        if (reader.team != nullptr)
            GrowTeamWhereDue(*reader.team);
        if (ended)
            return StretchState::Ended;
        offset += static_cast<std::int64_t>(got.bytes);
    }
    return StretchState::Finished;
}

// The next chunks of the queue's kind, in order: up to runChunks, and no
// more than a share of what is left that lets every reader there may be
// have as much (the first stream, alone at the start, leaves enough for
// those that join it).
ChunkRun TakeRun(SharedRead& read, ChunkQueue& queue)
{
    std::int64_t chunks = read.plan.chunks.chunks;
    std::int64_t next = queue.next.load(std::memory_order_relaxed);
    for (;;) {
        std::int64_t first = next;
        while (first < chunks && IsChunkCached(read.cached, first) != queue.cached)
            ++first;
        if (first >= chunks)
            return {first, first};
        std::int64_t taken = 1;
        if (queue.runChunks > 1) {
            std::int64_t share = ChunksCachedOrNot(read.cached, first, chunks, queue.cached) / queue.readers;
            taken = share < 1 ? 1 : share > queue.runChunks ? queue.runChunks : share;
        }
        std::int64_t end = first + 1;
        while (end < chunks && end - first < taken && IsChunkCached(read.cached, end) == queue.cached)
            ++end;
        if (queue.next.compare_exchange_weak(next, end, std::memory_order_relaxed))
            return {first, end};
    }
}

void ReadChunk(ReaderThread& reader, std::int64_t chunk)
{
    SharedRead& read = *reader.read;
    CountedStretch& stretch = read.progress.chunks[static_cast<std::size_t>(chunk)];
    StretchState state = CountChunk(reader, chunk, stretch);
    if (state == StretchState::Ended || state == StretchState::Failed)
        NoteDataEnd(read, chunk);
    EndStretch(stretch, state);
}

void TakeChunksUntilNoneIsLeft(void* argument)
{
    ReaderThread& reader = *static_cast<ReaderThread*>(argument);
    SharedRead& read = *reader.read;
    while (reader.index < reader.queue->taking.load(std::memory_order_relaxed)) {
        ChunkRun run = TakeRun(read, *reader.queue);
        if (run.first == run.end)
            return;
        for (std::int64_t chunk = run.first; chunk < run.end; ++chunk) {
            // The chunks after one that is not needed are not either.
            if (!IsNeeded(read, chunk))
                return;
            ReadChunk(reader, chunk);
        }
    }
}

// Readers from started up to wanted each get a block, a handle and a
// thread, as far as the system gives them; returns the index after the
// last that runs.
std::size_t StartReaders(OwnedArray<ReaderThread>& readers, std::size_t started, std::size_t wanted)
{
    for (; started < wanted; ++started) {
        ReaderThread& reader = readers[started];
        reader.block = AllocatePages(reader.read->plan.blockBytes);
        if (!reader.block)
            break;
        const InputFileView& file = readers[0].file.view;
        reader.file = IsStream(reader) ? InputFileOfItsOwn(file) : InputFileForThread(file);
        if (!StartThread(reader.thread, TakeChunksUntilNoneIsLeft, &reader, ThreadStackBytes()))
            break;
    }
    return started;
}

// Streams 0 up to wanted take chunks, as far as the system starts threads
// for them; false where it started fewer.
bool LetStreamsTake(StreamTeam& team, std::size_t wanted)
{
    ChunkQueue& streams = team.readers[0].read->onDisk;
    streams.taking.store(static_cast<int>(wanted), std::memory_order_relaxed);
    if (wanted > team.started)
        team.started = StartReaders(team.readers, team.started, wanted);
    if (team.started >= wanted)
        return true;
    streams.taking.store(static_cast<int>(team.started), std::memory_order_relaxed);
    return false;
}

// At the end of an interval, the team grows or settles as its growth says,
// as far as the system gives it threads.
void GrowTeamWhereDue(StreamTeam& team)
{
    if (team.growth.settled)
        return;
    Clock::time_point now = Clock::now();
    std::int64_t microseconds = std::chrono::duration_cast<std::chrono::microseconds>(now - team.intervalStart).count();
    if (microseconds < StreamIntervalMicroseconds)
        return;
    std::int64_t bytes = team.readers[0].read->streamedBytes.load(std::memory_order_relaxed);
    if (team.warming) {
        team.warming = false;
        team.intervalStart = now;
        team.bytesBefore = bytes;
        return;
    }
    int streamsBefore = team.growth.streams;
    NoteStreamInterval(team.growth, bytes - team.bytesBefore, microseconds);
    if (!LetStreamsTake(team, static_cast<std::size_t>(team.growth.streams)))
        team.growth.settled = true;
    team.warming = team.growth.streams != streamsBefore;
    team.intervalStart = now;
    team.bytesBefore = bytes;
}

// The readers of the page cache, all at once, after the streams in the
// array (after the count's own thread where there are none). Where not one
// of them runs beside the streams, the streams take every chunk.
std::size_t StartCacheReaders(SharedRead& read, OwnedArray<ReaderThread>& readers)
{
    std::size_t first = static_cast<std::size_t>(read.plan.mostStreams);
    std::size_t end = first + static_cast<std::size_t>(read.plan.cacheReaders);
    read.inCache.taking.store(read.plan.cacheReaders, std::memory_order_relaxed);
    std::size_t started = StartReaders(readers, first == 0 ? 1 : first, end);
    read.inCache.taking.store(static_cast<int>(started - first), std::memory_order_relaxed);
    if (started == first && first > 0)
        read.cached = CachedChunks{};
    return started;
}

void JoinReaders(OwnedArray<ReaderThread>& readers, std::size_t first, std::size_t end)
{
    for (std::size_t reader = first == 0 ? 1 : first; reader < end; ++reader)
        JoinThread(readers[reader].thread);
}

// Before any chunk is shown, the chunks' memory goes back for reading in
// turn.
bool GiveUpBeforeReading(TallyProgress& progress)
{
    progress.chunks = OwnedArray<CountedStretch>();
    return false;
}

// Each reader's queue and place in it: the streams first.
bool PrepareReaders(SharedRead& read, OwnedArray<ReaderThread>& readers, const InputFileView& file)
{
    if (!readers.Allocated())
        return false;
    std::size_t streams = static_cast<std::size_t>(read.plan.mostStreams);
    std::size_t all = streams + static_cast<std::size_t>(read.plan.cacheReaders);
    for (std::size_t reader = 0; reader < all; ++reader) {
        readers[reader].read = &read;
        readers[reader].queue = reader < streams ? &read.onDisk : &read.inCache;
        readers[reader].index = static_cast<int>(reader < streams ? reader : reader - streams);
    }
    readers[0].block = AllocatePages(read.plan.blockBytes);
    readers[0].file = BorrowedInputFile(file);
    return static_cast<bool>(readers[0].block);
}

bool ReadOnThreads(SharedRead& read, const InputFileView& file, TallyOutcome& outcome)
{
    const ReadingPlan& plan = read.plan;
    OwnedArray<ReaderThread> readers(static_cast<std::size_t>(plan.mostStreams + plan.cacheReaders));
    if (!PrepareReaders(read, readers, file))
        return GiveUpBeforeReading(read.progress);
    read.progress.chunksInUse.store(plan.chunks.chunks, std::memory_order_release);
    std::size_t cacheEnd = StartCacheReaders(read, readers);
    StreamTeam team{readers,      1, StartStreamGrowth(plan.firstStreams, plan.mostStreams, plan.sureStreams),
                    Clock::now(), 0, false};
    if (plan.mostStreams > 0) {
        LetStreamsTake(team, static_cast<std::size_t>(team.growth.streams));
        readers[0].team = team.growth.settled ? nullptr : &team;
    }
    TakeChunksUntilNoneIsLeft(&readers[0]);
    JoinReaders(readers, 0, plan.mostStreams > 0 ? team.started : 0);
    JoinReaders(readers, static_cast<std::size_t>(plan.mostStreams), cacheEnd);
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

bool TallyInChunks(const InputFileView& file, const ReadingPlan& plan, CountingFunction countLetters,
                   TallyProgress& progress, TallyOutcome& outcome)
{
    progress.chunks = OwnedArray<CountedStretch>(static_cast<std::size_t>(plan.chunks.chunks));
    if (!progress.chunks.Allocated())
        return false;
    SharedRead read{plan,
                    plan.cached,
                    countLetters,
                    progress,
                    {false, plan.runChunks, plan.mostStreams, {0}, {1}},
                    {true, 1, plan.cacheReaders, {0}, {0}},
                    {plan.chunks.chunks},
                    {false},
                    {0}};
    return ReadOnThreads(read, file, outcome);
}
