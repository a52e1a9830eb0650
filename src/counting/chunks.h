#pragma once

// A regular file read in chunks by several threads at once: each takes the
// next chunks from a shared counter as soon as it is done with its last,
// and reads them by position into a block of its own. The counts of the
// chunks are kept apart and added up in order, up to the first that met a
// 0x1A. Data in the page cache is read by every thread at once, a chunk at
// a time; data on the disk by streams (stream_growth.h), each through a
// handle of its own and taking runs of chunks, as many streams as pay.

#include <cstddef>
#include <cstdint>

#include "base/letters.h"
#include "base/sizes.h"
#include "blocks.h"
#include "counting/tally.h"
#include "kernels/kernels.h"
#include "platform/input_file.h"

// At least 1 MiB a chunk, and no more than 1024 chunks in all.
constexpr std::int64_t SmallestChunkBytes = 1_MiB;
constexpr std::int64_t MaximumChunks = 1024;
// Below this much of the file for each thread, a thread costs more in
// starting than it saves.
constexpr std::int64_t BytesPerThread = 4_MiB;
// Threads for each CPU: a thread waits on the system's copy out of the page
// cache, or on the disk, and another on the same CPU counts meanwhile. On a
// single CPU, data in the page cache is read by the count's own thread
// alone: two threads would only take turns at the copy.
constexpr int ThreadsPerCpu = 2;
constexpr int MaximumThreads = 64;
// A read in turn from a spinning disk asks for this much at once, more than
// a small read-ahead fetches (larger reads came back at times many times
// slower from a disk with a read-ahead of 128 KiB).
constexpr std::size_t SpinningDiskBlockBytes = 1_MiB;
// Streams read in whole blocks of TallyBlockBytes: a smaller read fetches
// less from a disk with a small read-ahead. So there are no more than fit
// within AllBlocksBytes.
constexpr int MostStreams = static_cast<int>(AllBlocksBytes / TallyBlockBytes);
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

// How a regular file is read: by up to so many threads, 1 meaning in turn;
// all at once where its data is in the page cache, as streams elsewhere.
// A file that is not, on a disk that spins, is one stream read in turn in
// blocks of SpinningDiskBlockBytes, as a head reads best.
struct ReadingPlan {
    int threads;
    bool cached;
    bool spinning;
};

ChunkPlan PlanChunks(std::int64_t size);
ChunkSpan SpanOfChunk(const ChunkPlan& plan, std::int64_t size, std::int64_t chunk);
// How many threads read a regular file of size bytes, with cpus CPUs to run
// on, its data in the page cache or not: 1 means reading the file in turn.
// Never more than the file's chunks.
int ThreadCount(std::int64_t size, int cpus, bool cached);
// How many streams may read a file of size bytes that is not in the page
// cache: one for each BytesPerThread, up to MostStreams, whatever the CPUs.
// Streams that wait on a slow disk take no CPU, and where the CPUs bound
// the reading, the growth keeps no more streams than pay.
int StreamCount(std::int64_t size);
// The plan for the file given, as it stands in the page cache now: by its
// disk where it is not there, with the CPUs this process may use where it
// is.
ReadingPlan PlanReading(const InputFileView& file, std::int64_t size);
// The block of each of so many threads: whole multiples of 64 KiB.
std::size_t BlockBytesFor(int threads);

// Reads the file's first size bytes in chunks as planned, on up to the
// threads asked for (no more than there are chunks), the last chunk reading on to the end
// of the file, and publishes in progress, chunk by chunk, what comes before
// the first 0x1A; the outcome becomes Counted or Failed. Fewer threads run where the system
// refuses them or their memory. False where nothing was added, and the file
// stands where it did: it cannot be read by position, or not even one
// thread's memory could be had.
bool TallyInChunks(const InputFileView& file, std::int64_t size, ReadingPlan plan, CountingFunction countLetters,
                   TallyProgress& progress, TallyOutcome& outcome);
