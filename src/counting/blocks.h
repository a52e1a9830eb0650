#pragma once

// The blocks that the file is read into, and their counting.

#include <cstddef>
#include <cstdint>

#include "base/letters.h"
#include "base/sizes.h"
#include "kernels/kernels.h"
#include "platform/input_file.h"

// A file is read in blocks of up to this size, each thread into its own;
// the blocks of all threads together stay within AllBlocksBytes, so that
// memory stays small whatever the number of CPUs.
constexpr std::size_t TallyBlockBytes = 256_KiB;
constexpr std::size_t AllBlocksBytes = 4_MiB;
// Blocks are whole multiples of this, which the kernels' steps divide.
constexpr std::size_t SmallestBlockBytes = 64_KiB;

// The blocks themselves come from AllocatePages (platform/memory.h).

// Reads as ReadInputFile does, but a read that fails is tried again for the
// first half of what it asked, down to a single byte: every byte before a
// fault is read, however the blocks fall, so that a 0x1A before it ends the
// data as reading byte by byte would.
inline BytesRead ReadWhatCanBeRead(const InputFileView& file, unsigned char* block, std::size_t length,
                                   std::int64_t offset)
{
    for (;;) {
        BytesRead got = ReadInputFile(file, block, length, offset);
        if (got.outcome != ReadOutcome::Failed || length == 1)
            return got;
        length /= 2;
    }
}
