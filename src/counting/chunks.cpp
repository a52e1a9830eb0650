#include "chunks.h"

#include <atomic>
#include <chrono>

#include "base/owned_array.h"
#include "blocks.h"
#include "platform/cpus.h"
#include "platform/memory.h"
#include "platform/threads.h"
#include "progress.h"
#include "stream_growth.h"

namespace {

// What the threads share as they read the chunks.
struct SharedRead {
    std::int64_t size;
    ChunkPlan plan;
    // The chunks a thread takes at most at once, and whether each thread
    // reads through a handle of its own.
    std::int64_t runChunks;
    bool streams;
    CountingFunction countLetters;
    std::size_t blockBytes;
    TallyProgress& progress;
    std::atomic<std::int64_t> nextChunk;
    // The first chunk known to end the data (at a 0x1A, or at a read that
    // failed): the chunks after it need not be read.
    std::atomic<std::int64_t> lastNeeded;
    std::atomic<bool> notByPosition;
    // The readers there may be; readers 0 up to readersTaking take chunks,
    // the others end.
    int readers;
    std::atomic<int> readersTaking;
};

struct StreamTeam;

// One thread's part: its place among the readers, its handle on the file,
// its block, and the counts of the chunk it reads. The first reader, the
// caller's own thread, leads the team of streams where there is one.
struct ReaderThread {
    SharedRead* read;
    int index;
    InputFile file;
    Pages block;
    ThreadHandle thread;
    LetterCounts counts;
    StreamTeam* team;
};

using Clock = std::chrono::steady_clock;

// The readers as the first grows their number, interval by interval.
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

// The last chunk reads on past its end, for a file that grew. A read that
// gives nothing ends the data there, before the chunk's end too, as it ends
// reading in turn.
StretchState CountChunk(ReaderThread& reader, std::int64_t chunk, CountedStretch& stretch)
{
    SharedRead& read = *reader.read;
    ChunkSpan span = SpanOfChunk(read.plan, read.size, chunk);
    bool last = chunk == read.plan.chunks - 1;
    ClearLetterCounts(reader.counts);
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
        if (reader.team != nullptr)
            GrowTeamWhereDue(*reader.team);
        if (ended)
            return StretchState::Ended;
        offset += static_cast<std::int64_t>(got.bytes);
    }
    return StretchState::Finished;
}

// Up to runChunks chunks, and no more than a share of what is left that
// lets every reader there may be have as much: the first, alone at the
// start, leaves enough for the streams that join it.
ChunkRun TakeRun(SharedRead& read)
{
    std::int64_t first = read.nextChunk.load(std::memory_order_relaxed);
    for (;;) {
        std::int64_t left = read.plan.chunks - first;
        if (left <= 0)
            return {first, first};
        std::int64_t share = left / read.readers;
        std::int64_t taken = share < 1 ? 1 : share > read.runChunks ? read.runChunks : share;
        if (read.nextChunk.compare_exchange_weak(first, first + taken, std::memory_order_relaxed))
            return {first, first + taken};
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
    while (reader.index < read.readersTaking.load(std::memory_order_relaxed)) {
        ChunkRun run = TakeRun(read);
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
// thread, as far as the system gives them; returns how many readers there
// are now, this thread's among them.
std::size_t StartReaders(OwnedArray<ReaderThread>& readers, std::size_t started, std::size_t wanted)
{
    for (; started < wanted; ++started) {
        ReaderThread& reader = readers[started];
        reader.block = AllocatePages(reader.read->blockBytes);
        if (!reader.block)
            break;
        const InputFileView& file = readers[0].file.view;
        reader.file = reader.read->streams ? InputFileOfItsOwn(file) : InputFileForThread(file);
        if (!StartThread(reader.thread, TakeChunksUntilNoneIsLeft, &reader, ThreadStackBytes()))
            break;
    }
    return started;
}

// Readers 0 up to wanted take chunks, as far as the system starts threads
// for them; false where it started fewer.
bool LetReadersTake(StreamTeam& team, std::size_t wanted)
{
    SharedRead& read = *team.readers[0].read;
    read.readersTaking.store(static_cast<int>(wanted), std::memory_order_relaxed);
    if (wanted > team.started)
        team.started = StartReaders(team.readers, team.started, wanted);
    if (team.started >= wanted)
        return true;
    read.readersTaking.store(static_cast<int>(team.started), std::memory_order_relaxed);
    return false;
}

// At the end of an interval, the team grows or settles as its growth says,
// as far as the system gives it threads. The bytes read are those that the
// chunks have published.
void GrowTeamWhereDue(StreamTeam& team)
{
    if (team.growth.settled)
        return;
    Clock::time_point now = Clock::now();
    std::int64_t microseconds = std::chrono::duration_cast<std::chrono::microseconds>(now - team.intervalStart).count();
    if (microseconds < StreamIntervalMicroseconds)
        return;
    std::int64_t bytes = BytesCountedSoFar(team.readers[0].read->progress);
    if (team.warming) {
        team.warming = false;
        team.intervalStart = now;
        team.bytesBefore = bytes;
        return;
    }
    int streamsBefore = team.growth.streams;
    NoteStreamInterval(team.growth, bytes - team.bytesBefore, microseconds);
    if (!LetReadersTake(team, static_cast<std::size_t>(team.growth.streams)))
        team.growth.settled = true;
    team.warming = team.growth.streams != streamsBefore;
    team.intervalStart = now;
    team.bytesBefore = bytes;
}

// The first readers, all at once for data in the page cache; the first
// leads the growth of the streams elsewhere.
void StartTeam(StreamTeam& team, int readers)
{
    LetReadersTake(team, static_cast<std::size_t>(readers));
    team.readers[0].team = team.growth.settled ? nullptr : &team;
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

bool ReadOnThreads(SharedRead& read, const InputFileView& file, int threads, TallyOutcome& outcome)
{
    OwnedArray<ReaderThread> readers(static_cast<std::size_t>(threads));
    if (!readers.Allocated())
        return GiveUpBeforeReading(read.progress);
    readers[0].block = AllocatePages(read.blockBytes);
    if (!readers[0].block)
        return GiveUpBeforeReading(read.progress);
    for (std::size_t reader = 0; reader < static_cast<std::size_t>(threads); ++reader) {
        readers[reader].read = &read;
        readers[reader].index = static_cast<int>(reader);
    }
    readers[0].file = BorrowedInputFile(file);
    read.progress.chunksInUse.store(read.plan.chunks, std::memory_order_release);
    StreamTeam team{readers, 1, StartStreamGrowth(read.streams ? threads : 1), Clock::now(), 0, false};
    StartTeam(team, read.streams ? team.growth.streams : threads);
    TakeChunksUntilNoneIsLeft(&readers[0]);
    JoinReaders(readers, team.started);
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

int StreamCount(std::int64_t size)
{
    std::int64_t streams = size / BytesPerThread;
    return streams < 1 ? 1 : streams > MostStreams ? MostStreams : static_cast<int>(streams);
}

// A file too small for a second thread on any number of CPUs asks neither
// the CPUs (a container's quota takes some files to read) nor the page
// cache.
ReadingPlan PlanReading(const InputFileView& file, std::int64_t size)
{
    if (ThreadCount(size, MaximumThreads, false) == 1)
        return {1, false, false};
    // Mostly in the page cache, as where another program read part of it,
    // the file is read as if all of it were.
    int cached = CachedSamples(file, size);
    if (2 * cached < CacheSamples) {
        bool spinning = IsOnSpinningDisk(file);
        return {spinning ? 1 : StreamCount(size), false, spinning};
    }
    int cpus = UsableCpuCount();
    return {ThreadCount(size, cpus, cpus <= 1 && cached == CacheSamples), true, false};
}

bool TallyInChunks(const InputFileView& file, std::int64_t size, ReadingPlan plan, CountingFunction countLetters,
                   TallyProgress& progress, TallyOutcome& outcome)
{
    ChunkPlan chunks = PlanChunks(size);
    int most = plan.cached ? MaximumThreads : MostStreams;
    int threads = plan.threads < most ? plan.threads : most;
    if (threads > chunks.chunks)
        threads = static_cast<int>(chunks.chunks);
    if (threads < 1)
        threads = 1;
    progress.chunks = OwnedArray<CountedStretch>(static_cast<std::size_t>(chunks.chunks));
    if (!progress.chunks.Allocated())
        return false;
    std::int64_t runChunks = plan.cached || RunBytes < chunks.chunkBytes ? 1 : RunBytes / chunks.chunkBytes;
    SharedRead read{size,     chunks, runChunks,       !plan.cached, countLetters, BlockBytesFor(threads),
                    progress, {0},    {chunks.chunks}, {false},      threads,      {1}};
    return ReadOnThreads(read, file, threads, outcome);
}
