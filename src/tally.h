#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/kernels.h"
#include "letters.h"
#include "platform/input_file.h"

enum class TallyResult { Complete, NotOpened, ReadFailed, OutOfMemory };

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

// How many threads read a regular file of size bytes, with cpus CPUs to run
// on: 1 means reading the file in turn.
int ThreadCount(std::int64_t size, int cpus);

// Reads the file's first size bytes in chunks on up to the threads asked
// for (chunks.h), and adds what comes before its first 0x1A to Counter: the
// counts are those of reading the file in turn, and so is the result. A
// file that cannot be read by position is read in turn.
TallyResult TallyInChunks(const InputFile& file, std::int64_t size, int threads, CountingFunction kernel,
                          LetterCounts& Counter);
// Reads the file in turn from where it stands.
TallyResult TallyInTurn(const InputFile& file, CountingFunction kernel, LetterCounts& Counter);
