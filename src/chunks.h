#pragma once

// A regular file read in chunks by several threads at once: each takes the
// next chunk from a shared counter as soon as it is done with its last, and
// reads it by position into a block of its own. The counts of the chunks
// are kept apart and added up in order, up to the first that met a 0x1A.

#include <cstddef>
#include <cstdint>

#include "kernels/kernels.h"
#include "letters.h"
#include "platform/input_file.h"

// At least 1 MiB a chunk, and no more than 1024 chunks in all.
constexpr std::int64_t SmallestChunkBytes = 1 << 20;
constexpr std::int64_t MaximumChunks = 1024;
constexpr int MaximumThreads = 64;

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

ChunkPlan PlanChunks(std::int64_t size);
ChunkSpan SpanOfChunk(const ChunkPlan& plan, std::int64_t size, std::int64_t chunk);
// The block of each of so many threads: whole multiples of 64 KiB.
std::size_t BlockBytesFor(int threads);

// NotRead: the file cannot be read by position, or not even one thread's
// memory could be had; nothing was added, and the file stands where it did.
enum class ChunksRead { Complete, ReadFailed, NotRead };

// Reads the file's first size bytes in chunks on up to the threads asked
// for, the last chunk reading on to the end of the file, and adds what
// comes before the first 0x1A to Counter. Fewer threads run where the
// system refuses them or their memory.
ChunksRead ReadInChunks(const InputFile& file, std::int64_t size, int threads, CountingFunction kernel,
                        LetterCounts& Counter);
