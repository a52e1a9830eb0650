#pragma once

// A read into a block that loses no byte before a fault.

#include <cstddef>
#include <cstdint>

#include "platform/input_file.h"

// The blocks themselves come from AllocatePages (platform/memory.h).

// Reads as ReadInputFile does, but where a read fails, the fault is sought
// by halves within what it asked: every byte before the fault is read,
// however the blocks fall, so that a 0x1A before it ends the data as reading
// byte by byte would. A read that meets the fault after some bytes gives
// those bytes, and the next, which starts at the fault, fails after trying
// its first byte alone: a fault costs one read for each halving of the
// block and a few more, not one for each stretch of the block before it.
inline BytesRead ReadWhatCanBeRead(const InputFileView& file, unsigned char* block, std::size_t length,
                                   std::int64_t offset)
{
    BytesRead got = ReadInputFile(file, block, length, offset);
    if (got.outcome != ReadOutcome::Failed || length == 1)
        return got;
    got = ReadInputFile(file, block, 1, offset);
    if (got.outcome != ReadOutcome::Read || got.bytes == 0)
        return got;
    // The fault lies within the span of bytes after those read so far.
    std::size_t read = 1;
    for (std::size_t span = length - 1; span > 1;) {
        std::size_t half = span / 2;
        std::int64_t at = offset < 0 ? offset : offset + static_cast<std::int64_t>(read);
        BytesRead part = ReadInputFile(file, block + read, half, at);
        if (part.outcome == ReadOutcome::NotByPosition)
            return part;
        if (part.outcome == ReadOutcome::Failed) {
            span = half;
            continue;
        }
        read += part.bytes;
        if (part.bytes < half)
            break;
        span -= half;
    }
    return {ReadOutcome::Read, read};
}
