#pragma once

#include <atomic>
#include <cstdint>

#include "base/letters.h"
#include "base/owned_array.h"
#include "kernels/kernels.h"

// How a tally of a file ended, which main turns into its message.
enum class TallyOutcome {
    // Every letter before the end of the data is counted.
    Counted,
    // No such file, or a directory.
    NotOpened,
    // A read failed, as the system reported it.
    Failed,
    // Not even the smallest block could be had.
    OutOfMemory,
};

// Where the count of a stretch of the data stands.
enum class StretchState {
    Counting,
    // Counted to its end, which is not the end of the data.
    Finished,
    // The data ended in it (at a 0x1A, or at a read that gave nothing).
    Ended,
    Failed,
};

// A stretch of the data (a chunk of a file, or all of it read in turn), as
// its reader publishes it after each block: counts that never run ahead of
// the data read, the bytes read, and at the end the state. Each stretch has
// one reader, and no reader writes where another does.
struct CountedStretch {
    std::atomic<std::int64_t> counts[AlphabetLength];
    std::atomic<std::int64_t> bytes;
    std::atomic<StretchState> state;
};

// What a tally has done so far, for the thread that started it to read
// while the count runs.
struct TallyProgress {
    // The bytes to read, where the file's size is known; -1 elsewhere.
    std::atomic<std::int64_t> size{-1};
    // Read in turn, the data is one stretch; read in chunks, one stretch a
    // chunk, in the file's order, chunksInUse of them.
    CountedStretch inTurn{};
    OwnedArray<CountedStretch> chunks;
    std::atomic<std::int64_t> chunksInUse{0};
};

// Sets sum to the counts of the stretches in order, up to the first not
// finished, that one included: the counts of the data before its end, and
// never more. Returns that last stretch's state.
StretchState SumCountsSoFar(const TallyProgress& progress, LetterCounts& sum);
// The bytes that every stretch has read so far.
std::int64_t BytesCountedSoFar(const TallyProgress& progress);

// Adds the letters of the file at path to Counter, counting each block with
// countLetters, and publishes how far it has got in progress, which another
// thread may read meanwhile. A byte 0x1A ends the data, as the end of the
// file does. A directory counts as a file that cannot be opened. The counts
// are added only where it is Counted.
TallyOutcome TallyFile(const char* path, CountingFunction countLetters, LetterCounts& Counter, TallyProgress& progress);
TallyOutcome TallyFile(const char* path, CountingFunction countLetters, LetterCounts& Counter);
// The same for standard input, read from where it stands.
TallyOutcome TallyStandardInput(CountingFunction countLetters, LetterCounts& Counter, TallyProgress& progress);
