#pragma once

// How a file is read, decided once, before its first read, from what is
// known of it and of the machine: in turn, or in chunks, by readers of the
// chunks in the page cache all at once and by streams of the others, each
// stream through a handle of its own, as many as pay (stream_growth.h).
// Every choice of the reading is made here, and the readers carry it out.

#include <cstddef>
#include <cstdint>

#include "base/sizes.h"

// At least 1 MiB a chunk, and no more than 1024 chunks in all.
constexpr std::int64_t SmallestChunkBytes = 1_MiB;
constexpr std::int64_t MaximumChunks = 1024;
// Below this much of the file for each thread, a thread costs more in
// starting than it saves.
constexpr std::int64_t BytesPerThread = 4_MiB;
// Readers of the page cache for each CPU: a thread waits on the system's
// copy, and another on the same CPU counts meanwhile. On a single CPU, a
// file all in the page cache is read by the count's own thread alone: two
// threads would only take turns at the copy.
constexpr int ThreadsPerCpu = 2;
constexpr int MaximumThreads = 64;
// A file is read in blocks of up to this size, each reader into its own;
// the blocks of all readers together stay within AllBlocksBytes, so that
// memory stays small whatever the number of CPUs. Blocks are whole
// multiples of SmallestBlockBytes, which the kernels' steps divide.
constexpr std::size_t TallyBlockBytes = 256_KiB;
constexpr std::size_t AllBlocksBytes = 4_MiB;
constexpr std::size_t SmallestBlockBytes = 64_KiB;
// Streams read in whole blocks of TallyBlockBytes (a smaller read fetches
// less from a disk with a small read-ahead), so there are no more than fit
// within AllBlocksBytes.
constexpr int MostStreams = static_cast<int>(AllBlocksBytes / TallyBlockBytes);
// The streams at the start: one where the disk says it spins, whose head
// pays for every other stream in seeks; elsewhere a few, since one stream
// alone left a disk whose reads each wait idle for the intervals that the
// doublings up from it took. The growth measures the rest: from one, it
// goes to FirstStreams at once, and they stay unless they read slower
// (stream_growth.h).
constexpr int FirstStreamsOnASpinningDisk = 1;
constexpr int FirstStreams = 4;
// A stream takes up to this much of the file at once, so that its reads
// stay in order for the system's read-ahead; near the end of the file it
// takes less, so that the streams end together.
constexpr std::int64_t RunBytes = 64_MiB;

// The chunks of a file of a given size: all but the last chunkBytes long.
struct ChunkPlan {
    std::int64_t chunkBytes;
    std::int64_t chunks;
};

// Where a chunk stands: from offset up to end.
struct ChunkSpan {
    std::int64_t offset;
    std::int64_t end;
};

// Which chunks of a file are in the page cache, a bit each.
struct CachedChunks {
    std::uint64_t bits[MaximumChunks / 64];
};

// What the plan is made from.
struct ReadingFacts {
    // The bytes to read; -1 where the size is not known (a pipe, a device).
    std::int64_t size;
    // Gathered only where the size is WorthAsking.
    CachedChunks cached;
    bool diskSpins;
    int usableCpus;
};

// How the readers read. In turn: from where the file stands, in blocks of
// TallyBlockBytes. In chunks: cacheReaders read the cached chunks, all
// started at once; streams read the others, firstStreams of them at the
// start and up to mostStreams as the growth finds they pay, each taking up
// to runChunks chunks at once. The count's own thread is the first stream,
// or where there are none, the first reader of the page cache. Up to
// sureStreams, a doubling of the streams stands unless it reads slower.
struct ReadingPlan {
    bool inTurn;
    std::int64_t size;
    ChunkPlan chunks;
    CachedChunks cached;
    int cacheReaders;
    int firstStreams;
    int mostStreams;
    int sureStreams;
    std::int64_t runChunks;
    std::size_t blockBytes;
};

// Whether a file of size bytes may be read by more than one thread, so
// that the facts beyond its size are worth asking for.
bool WorthAsking(std::int64_t size);
ReadingPlan PlanReading(const ReadingFacts& facts);

ChunkPlan PlanChunks(std::int64_t size);
ChunkSpan SpanOfChunk(const ChunkPlan& plan, std::int64_t size, std::int64_t chunk);

inline bool IsChunkCached(const CachedChunks& cached, std::int64_t chunk)
{
    return (cached.bits[chunk / 64] >> (chunk % 64) & 1) != 0;
}

inline void MarkChunkCached(CachedChunks& cached, std::int64_t chunk)
{
    cached.bits[chunk / 64] |= std::uint64_t{1} << (chunk % 64);
}

// The chunks from first up to end that are cached, or not.
std::int64_t ChunksCachedOrNot(const CachedChunks& cached, std::int64_t first, std::int64_t end, bool inCache);
