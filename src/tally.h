#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/kernels.h"
#include "letters.h"
#include "platform/input_file.h"

enum class TallyResult { Complete, NotOpened, ReadFailed, OutOfMemory };

// A file is read in blocks of up to this size, each thread into its own;
// the blocks of all threads together stay within AllBlocksBytes, so that
// memory stays small whatever the number of CPUs.
constexpr std::size_t TallyBlockBytes = 256 * 1024;
constexpr std::size_t AllBlocksBytes = 4 << 20;
constexpr int MaximumThreads = 64;
// A regular file is read in chunks, which the threads take in turn as each
// is done with its last: at least 1 MiB each, and no more than 1024 in all.
constexpr std::int64_t SmallestChunkBytes = 1 << 20;
constexpr std::int64_t MaximumChunks = 1024;
// Below this much of the file for each thread, a thread costs more in
// starting than it saves.
constexpr std::int64_t BytesPerThread = std::int64_t{4} << 20;
// Threads for each CPU: a thread waits on the system's copy out of the page
// cache, or on the disk, and another on the same CPU counts meanwhile.
constexpr int ThreadsPerCpu = 2;

// Adds the letters of the file at path to Counter, counting each block with
// the kernel. A byte 0x1A ends the data, as the end of the file does. A
// directory counts as a file that cannot be opened.
TallyResult TallyFile(const char* path, CountingFunction kernel, LetterCounts& Counter);
// The same for standard input, read from where it stands.
TallyResult TallyStandardInput(CountingFunction kernel, LetterCounts& Counter);
// The same for a file already open, which it closes.
TallyResult TallyOpenFile(InputFile& file, CountingFunction kernel, LetterCounts& Counter);

// The block of each of so many threads: whole multiples of 64 KiB, which
// the kernels' steps divide.
std::size_t BlockBytesFor(int threads);

// How many threads read a regular file of size bytes, with cpus CPUs to run
// on: 1 means reading the file in turn.
int ThreadCount(std::int64_t size, int cpus);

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

// Reads the file's first size bytes in chunks on up to the threads asked
// for, the last chunk reading on to the end of the file, and adds what
// comes before its first 0x1A to Counter: the counts are those of reading
// the file in turn, and so is the result. A file that cannot be read by
// position is read in turn; fewer threads run where the system refuses
// them or their memory.
TallyResult TallyInChunks(const InputFile& file, std::int64_t size, int threads, CountingFunction kernel,
                          LetterCounts& Counter);
// Reads the file in turn from where it stands.
TallyResult TallyInTurn(const InputFile& file, CountingFunction kernel, LetterCounts& Counter);
