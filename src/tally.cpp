#include "tally.h"

#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

constexpr unsigned char EndOfData = 0x1A;
// The blocks of every slice together stay within this, so that memory stays
// small whatever the number of CPUs.
constexpr std::size_t AllBlocksBytes = 4 << 20;
constexpr std::size_t SmallestBlockBytes = 64 * 1024;

// A stretch of the file: from offset (negative: from where the file stands)
// up to end, or on to the end of the file.
struct Span {
    std::int64_t offset;
    std::int64_t end;
    bool toEndOfFile;
};

struct SliceTally {
    LetterCounts counts;
    bool stopped;
    bool failed;
};

// Counts the block up to its first 0x1A; returns whether it held one.
bool CountBlock(const unsigned char* block, std::size_t length, LetterCounter countLetters, LetterCounts& counts)
{
    const void* end = std::memchr(block, EndOfData, length);
    if (end != nullptr)
        length = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - block);
    countLetters(block, length, counts);
    return end != nullptr;
}

// Whole multiples of the smallest block, which the kernels' steps divide.
std::size_t BlockBytes(int slices)
{
    std::size_t share = AllBlocksBytes / static_cast<std::size_t>(slices);
    share -= share % SmallestBlockBytes;
    return share < SmallestBlockBytes ? SmallestBlockBytes : share > TallyBlockBytes ? TallyBlockBytes : share;
}

// The first slice known to have met a 0x1A. The slices after it need not be
// read: nothing after a 0x1A counts.
using FirstStop = std::atomic<int>;

void NoteStop(FirstStop& firstStop, int slice)
{
    int seen = firstStop.load();
    while (slice < seen && !firstStop.compare_exchange_weak(seen, slice)) {
    }
}

bool IsNeedless(const FirstStop& firstStop, int slice)
{
    return firstStop.load(std::memory_order_relaxed) < slice;
}

void CountSpan(const InputFile& file, Span span, std::size_t blockBytes, LetterCounter countLetters, SliceTally& count,
               FirstStop& firstStop, int slice)
{
    unsigned char block[TallyBlockBytes];
    std::int64_t offset = span.offset;
    while (span.toEndOfFile || offset < span.end) {
        if (IsNeedless(firstStop, slice))
            return;
        std::size_t wanted = blockBytes;
        if (!span.toEndOfFile && static_cast<std::uint64_t>(span.end - offset) < wanted)
            wanted = static_cast<std::size_t>(span.end - offset);
        long got = ReadInputFile(file, block, wanted, offset);
        if (got < 0) {
            count.failed = true;
            return;
        }
        if (got == 0)
            return;
        if (CountBlock(block, static_cast<std::size_t>(got), countLetters, count.counts)) {
            count.stopped = true;
            NoteStop(firstStop, slice);
            return;
        }
        if (offset >= 0)
            offset += got;
    }
}

// The slices in order, up to and including the first that stopped at a 0x1A.
TallyResult AddSlices(const SliceTally* counts, int slices, LetterCounts& Counter)
{
    for (int slice = 0; slice < slices; ++slice) {
        if (counts[slice].failed)
            return TallyResult::ReadFailed;
        for (int k = 0; k < LetterCount; ++k)
            Counter[k] += counts[slice].counts[k];
        if (counts[slice].stopped)
            break;
    }
    return TallyResult::Complete;
}

Span SliceSpan(std::int64_t size, int slices, int slice)
{
    return {size * slice / slices, size * (slice + 1) / slices, slice == slices - 1};
}

} // namespace

int SliceCount(std::int64_t size, int cpus)
{
    std::int64_t slices = size / MinimumSliceBytes;
    if (slices > cpus)
        slices = cpus;
    if (slices > MaximumSlices)
        slices = MaximumSlices;
    return slices < 1 ? 1 : static_cast<int>(slices);
}

TallyResult TallySlices(const InputFile& file, std::int64_t size, int slices, LetterCounter countLetters,
                        LetterCounts& Counter)
{
    if (slices > MaximumSlices)
        slices = MaximumSlices;
    SliceTally counts[MaximumSlices] = {};
    FirstStop firstStop{slices};
    std::size_t blockBytes = BlockBytes(slices);
    auto countSlice = [&](int slice) {
        CountSpan(file, SliceSpan(size, slices, slice), blockBytes, countLetters, counts[slice], firstStop, slice);
    };
    // The first slice is this thread's. A slice whose thread cannot be
    // started is counted here too, after it.
    std::thread threads[MaximumSlices];
    for (int slice = 1; slice < slices; ++slice) {
        try {
            threads[slice] = std::thread(countSlice, slice);
        } catch (const std::system_error&) {
        }
    }
    countSlice(0);
    for (int slice = 1; slice < slices; ++slice) {
        if (threads[slice].joinable())
            threads[slice].join();
        else
            countSlice(slice);
    }
    return AddSlices(counts, slices, Counter);
}

TallyResult TallyFile(const char* path, LetterCounter countLetters, LetterCounts& Counter)
{
    InputFile file;
    if (!OpenInputFile(path, file))
        return TallyResult::NotOpened;
    return TallyOpenFile(file, countLetters, Counter);
}

TallyResult TallyStandardInput(LetterCounter countLetters, LetterCounts& Counter)
{
    InputFile file;
    OpenStandardInput(file);
    return TallyOpenFile(file, countLetters, Counter);
}

TallyResult TallyOpenFile(InputFile& file, LetterCounter countLetters, LetterCounts& Counter)
{
    std::int64_t size = RegularFileSize(file);
    int slices = size > 0 ? SliceCount(size, UsableCpuCount()) : 1;
    TallyResult result;
    if (slices > 1) {
        result = TallySlices(file, size, slices, countLetters, Counter);
    } else {
        SliceTally count = {};
        FirstStop firstStop{1};
        CountSpan(file, {-1, 0, true}, TallyBlockBytes, countLetters, count, firstStop, 0);
        result = AddSlices(&count, 1, Counter);
    }
    CloseInputFile(file);
    return result;
}
