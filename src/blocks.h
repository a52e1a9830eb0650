#pragma once

// The blocks that the file is read into, and their counting.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kernels/kernels.h"
#include "letters.h"
#include "platform/input_file.h"

// A file is read in blocks of up to this size, each thread into its own;
// the blocks of all threads together stay within AllBlocksBytes, so that
// memory stays small whatever the number of CPUs.
constexpr std::size_t TallyBlockBytes = 256 * 1024;
constexpr std::size_t AllBlocksBytes = 4 << 20;
// Blocks are whole multiples of this, which the kernels' steps divide.
constexpr std::size_t SmallestBlockBytes = 64 * 1024;

// The blocks themselves come from AllocatePages (platform/memory.h). The
// rest of a read's memory (its tallies, its readers) comes from here: a null
// pointer where it may not be had, never an exception, which itself needs
// memory to be thrown. Zeroed; freed with std::free.
template <typename Thing>
Thing* Allocate(std::size_t count)
{
    return static_cast<Thing*>(std::calloc(count, sizeof(Thing)));
}

// Counts the block up to its first 0x1A; returns whether it held one.
inline bool CountBlock(const unsigned char* block, std::size_t length, CountingFunction kernel, LetterCounts& counts)
{
    return kernel(block, length, counts) < length;
}

// Reads as ReadInputFile does, but a read that fails is tried again for the
// first half of what it asked, down to a single byte: every byte before a
// fault is read, however the blocks fall, so that a 0x1A before it ends the
// data as reading byte by byte would.
inline long ReadWhatCanBeRead(const InputFile& file, unsigned char* block, std::size_t length, std::int64_t offset)
{
    for (;;) {
        long got = ReadInputFile(file, block, length, offset);
        if (got != ReadFailed || length == 1)
            return got;
        length /= 2;
    }
}
