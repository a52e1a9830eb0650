#pragma once

// The bit-sliced count shared by the vector kernels, each of which includes
// it into its own file with its own Simd type, whose members are
//   Vector; Load(p); Splat(byte); Table(16 bytes), the table in every lane;
//   And, Or, Xor; Xor3(a, b, c) and Majority(a, b, c), bit by bit (from
//   TwoInputLogic where the instruction set has no three-input logic);
//   Subtract and Add (bytes, wrapping); Min (unsigned bytes);
//   HasZero(v): whether any byte is 0;
//   TableIndex(v): per byte, an index that Lookup turns into the table's
//   byte at v where v is 0 to 15, and into 0 where v is 16 or more (on x86,
//   a saturating add of 0x70: 0 to 15 become 0x70 to 0x7F, 16 and up 0x80
//   or more, which the shuffle turns into 0);
//   Lookup(table, index);
//   Sad(v): the sums of the bytes of each 64-bit lane, in that lane;
//   Add64 (64-bit lanes); Sum64(v), the sum of the 64-bit lanes;
//   NibbleSums: what sums the nibbles in which y and z are counted, with
//   Add(nibbles) and AddTo(counts) (SadNibbleSums below, or the kernel's
//   own).
// Everything stays internal to the including file, so that code built for one
// instruction set is never merged with another's.
//
// The adder tree reads its vectors of letter bits from a source, which is
// FirstPlanes or LastPlane below, or the carries of a round's steps:
//   Planes, how many planes of eight letters it gives bits for;
//   Bits(index): the bits of each plane for the index-th vector of the step;
//   CountNibbles(): called after every VectorsPerNibbleCount vectors, for a
//   source that counts in the nibbles of a byte beside its planes.
//
// The alphabet's first 24 letters are split into three planes of eight: a-h,
// i-p and q-x. For one plane, each byte of the data becomes a byte with the
// bit of its letter set, or 0. Those bytes are added up bit by bit, every bit
// of every byte position a counter of its own, kept as bit planes ("levels":
// ones, twos, fours, ...): a tree of carry-save adders takes a step of 16
// vectors into the four lowest levels and carries out one vector of 16s; the
// same tree takes sixteen such carries into the next four levels, and a
// ripple adds what carries out of those into the levels above. At the end of
// a batch (up to 255 steps, which the levels hold) each letter's count is
// read off its bit of every level.
//
// The work per byte is kept small: a byte's offset from 'a' is turned into
// one table index that looks up both a-h and i-p, and its offset from 'q'
// into one that looks up q-x and, as counters of four bits in a byte, y and z.

#include <cstddef>
#include <cstdint>

#include "kernels/kernels.h"

// The adder tree is only fast unrolled into one function, its levels in
// registers: every step of it is inlined.
#if defined(__GNUC__)
#define LETTERCHART_INLINE inline __attribute__((always_inline))
#else
#define LETTERCHART_INLINE inline
#endif

// Marks a step for llvm-mca, in the build that bench/kernel_speeds makes;
// nothing elsewhere.
#if defined(LETTERCHART_MCA)
#define LETTERCHART_MCA_BEGIN() __asm__ volatile("# LLVM-MCA-BEGIN step")
#define LETTERCHART_MCA_END() __asm__ volatile("# LLVM-MCA-END step")
#else
#define LETTERCHART_MCA_BEGIN()
#define LETTERCHART_MCA_END()
#endif

namespace {

constexpr int LettersPerPlane = 8;
constexpr int VectorsPerStep = 16;
constexpr int StepLevels = 4;
// The carries of sixteen steps go through a second tree of carry-save adders
// into the next four levels, and what carries out of those ripples on.
constexpr int StepsPerRound = 16;
constexpr int RoundLevels = 4;
// Four levels more hold up to 255 steps' carries.
constexpr int UpperLevels = 4;
constexpr int Levels = StepLevels + RoundLevels + UpperLevels;
constexpr std::size_t StepsPerBatch = 255;
// y and z count in the low and high four bits of a byte: eight vectors at
// most before those are added up.
constexpr int VectorsPerNibbleCount = 8;
constexpr unsigned char CountY = 0x01;
constexpr unsigned char CountZ = 0x10;

// The bounds that the count rests on, so that a change that breaks one
// fails to build.
static_assert(VectorsPerStep == 1 << StepLevels, "a step's tree fills its levels and carries out one vector");
static_assert(StepsPerRound == 1 << RoundLevels, "a round's tree fills its levels and carries out one vector");
static_assert(StepsPerBatch * VectorsPerStep < std::size_t{1} << Levels,
              "the levels hold every byte of a batch: each bit counts to at most 2^Levels - 1");
static_assert(StepsPerBatch < std::size_t{1} << (RoundLevels + UpperLevels),
              "the levels above a step's hold every carry of a batch");
static_assert(VectorsPerNibbleCount < 16 && VectorsPerStep % VectorsPerNibbleCount == 0,
              "a nibble counts to 15, and its counts are added up within each step");

// Xor3 and Majority built from two-input logic, for a Simd type that derives
// from TwoInputLogic<itself>.
template <typename Simd>
struct TwoInputLogic {
    template <typename Vector>
    static Vector Xor3(Vector a, Vector b, Vector c)
    {
        return Simd::Xor(Simd::Xor(a, b), c);
    }
    template <typename Vector>
    static Vector Majority(Vector a, Vector b, Vector c)
    {
        return Simd::Or(Simd::And(a, b), Simd::And(Simd::Xor(a, b), c));
    }
};

template <typename Simd, int Planes>
struct PlaneBits {
    typename Simd::Vector plane[Planes];
};

// Levels of some planes; a step's own apart from those above, so that the
// compiler can keep them in registers.
template <typename Simd, int Planes, int Count>
struct LevelCounts {
    typename Simd::Vector plane[Planes][Count];
};

// The carries of a round's steps, as the source of the second tree.
template <typename Simd, int PlaneCount>
struct StepCarries {
    static constexpr int Planes = PlaneCount;
    PlaneBits<Simd, Planes> ofStep[StepsPerRound];

    LETTERCHART_INLINE PlaneBits<Simd, Planes> Bits(int index) { return ofStep[index]; }
    void CountNibbles() {}
};

template <typename Simd, int Planes>
struct PlaneCounts {
    LevelCounts<Simd, Planes, StepLevels> step;
    LevelCounts<Simd, Planes, RoundLevels> round;
    LevelCounts<Simd, Planes, UpperLevels> upper;
};

template <typename Simd>
LETTERCHART_INLINE typename Simd::Vector LetterIndex(typename Simd::Vector bytes, char firstLetter)
{
    // OR 0x20 turns A-Z into a-z and no other byte into a small letter.
    typename Simd::Vector folded = Simd::Or(bytes, Simd::Splat(0x20));
    return Simd::TableIndex(Simd::Subtract(folded, Simd::Splat(firstLetter)));
}

// The bits of a-h and of i-p, from one index.
template <typename Simd>
struct FirstPlanes {
    static constexpr int Planes = 2;
    const unsigned char* data;
    typename Simd::Vector tables[Planes];

    LETTERCHART_INLINE PlaneBits<Simd, Planes> Bits(int index)
    {
        auto letter = LetterIndex<Simd>(Simd::Load(data + index * sizeof(typename Simd::Vector)), 'a');
        return {{Simd::Lookup(tables[0], letter), Simd::Lookup(tables[1], letter)}};
    }
    void CountNibbles() {}
};

// The sums of the nibbles in which y and z are counted, by Sad: per 64-bit
// lane, the sum of every y and 16 times every z, and the sum of 16 times
// every z.
template <typename Simd>
struct SadNibbleSums {
    typename Simd::Vector yz = Simd::Splat(0);
    typename Simd::Vector zTimes16 = Simd::Splat(0);

    LETTERCHART_INLINE void Add(typename Simd::Vector nibbles)
    {
        yz = Simd::Add64(yz, Simd::Sad(nibbles));
        zTimes16 = Simd::Add64(zTimes16, Simd::Sad(Simd::And(nibbles, Simd::Splat(static_cast<char>(0xF0)))));
    }
    void AddTo(LetterCounts& counts) const
    {
        auto z = static_cast<std::int64_t>(Simd::Sum64(zTimes16));
        counts['y' - 'a'] += static_cast<std::int64_t>(Simd::Sum64(yz)) - z;
        counts['z' - 'a'] += z / 16;
    }
};

// The bits of q-x, and beside them y and z counted in the nibbles of a byte;
// and, as it reads, whether the data holds an EndOfData: a zero byte in
// ends.
template <typename Simd>
struct LastPlane {
    static constexpr int Planes = 1;
    const unsigned char* data;
    typename Simd::Vector table;
    typename Simd::Vector yzTable;
    typename Simd::Vector nibbles;
    typename Simd::NibbleSums sums;
    typename Simd::Vector ends;

    LETTERCHART_INLINE PlaneBits<Simd, Planes> Bits(int index)
    {
        auto bytes = Simd::Load(data + index * sizeof(typename Simd::Vector));
        ends = Simd::Min(ends, Simd::Xor(bytes, Simd::Splat(static_cast<char>(EndOfData))));
        auto letter = LetterIndex<Simd>(bytes, 'q');
        nibbles = Simd::Add(nibbles, Simd::Lookup(yzTable, letter));
        return {{Simd::Lookup(table, letter)}};
    }
    LETTERCHART_INLINE void CountNibbles()
    {
        sums.Add(nibbles);
        nibbles = Simd::Splat(0);
    }
};

template <typename Simd>
LETTERCHART_INLINE void CarrySave(typename Simd::Vector& carry, typename Simd::Vector& sum, typename Simd::Vector a,
                                  typename Simd::Vector b)
{
    carry = Simd::Majority(sum, a, b);
    sum = Simd::Xor3(sum, a, b);
}

constexpr int Log2(int n)
{
    return n == 1 ? 0 : 1 + Log2(n / 2);
}

// Adds Width vectors of letter bits from source, from the first-th on, into
// the levels below log2(Width), and returns what carries out, each bit worth
// Width.
template <typename Simd, int Width, typename Source, int Count>
LETTERCHART_INLINE PlaneBits<Simd, Source::Planes> AddVectors(LevelCounts<Simd, Source::Planes, Count>& levels,
                                                              Source& source, int first)
{
    PlaneBits<Simd, Source::Planes> low, high, carry;
    if constexpr (Width == 2) {
        low = source.Bits(first);
        high = source.Bits(first + 1);
    } else {
        low = AddVectors<Simd, Width / 2>(levels, source, first);
        high = AddVectors<Simd, Width / 2>(levels, source, first + Width / 2);
    }
    if constexpr (Width == VectorsPerNibbleCount)
        source.CountNibbles();
    for (int plane = 0; plane < Source::Planes; ++plane)
        CarrySave<Simd>(carry.plane[plane], levels.plane[plane][Log2(Width) - 1], low.plane[plane], high.plane[plane]);
    return carry;
}

// Adds the carry into the levels, each worth twice the one before, and
// returns what carries out of the last.
template <typename Simd, int Count>
typename Simd::Vector RippleAdd(typename Simd::Vector (&levels)[Count], typename Simd::Vector carry)
{
    for (auto& level : levels) {
        typename Simd::Vector next = Simd::And(level, carry);
        level = Simd::Xor(level, carry);
        carry = next;
    }
    return carry;
}

// Adds the carries of a round's steps into the levels above the steps': by
// the second tree when the round is whole, else one by one.
template <typename Simd, int Planes>
void AddRound(PlaneCounts<Simd, Planes>& counts, StepCarries<Simd, Planes>& carries, int steps)
{
    if (steps == StepsPerRound) {
        PlaneBits<Simd, Planes> carry = AddVectors<Simd, StepsPerRound>(counts.round, carries, 0);
        for (int plane = 0; plane < Planes; ++plane)
            RippleAdd<Simd>(counts.upper.plane[plane], carry.plane[plane]);
        return;
    }
    for (int step = 0; step < steps; ++step)
        for (int plane = 0; plane < Planes; ++plane)
            RippleAdd<Simd>(counts.upper.plane[plane],
                            RippleAdd<Simd>(counts.round.plane[plane], carries.ofStep[step].plane[plane]));
}

template <typename Simd, typename Counts>
void Clear(Counts& counts)
{
    for (auto& plane : counts.plane)
        for (auto& level : plane)
            level = Simd::Splat(0);
}

// A table whose bytes 8 * half to 8 * half + 7 hold the bits of a plane's
// eight letters.
template <typename Simd>
typename Simd::Vector PlaneTable(int half)
{
    alignas(16) unsigned char table[16] = {};
    for (int bit = 0; bit < LettersPerPlane; ++bit)
        table[LettersPerPlane * half + bit] = static_cast<unsigned char>(1u << bit);
    return Simd::Table(table);
}

template <typename Simd>
std::int64_t SumBytes(typename Simd::Vector v)
{
    return static_cast<std::int64_t>(Simd::Sum64(Simd::Sad(v)));
}

// The count of the letter on bit of a plane: that bit in every level, each
// level's worth 2 to the level.
template <typename Simd, int Planes>
std::int64_t LetterTotal(const PlaneCounts<Simd, Planes>& counts, int plane, int bit)
{
    typename Simd::Vector letter = Simd::Splat(static_cast<char>(1u << bit));
    std::int64_t total = 0;
    for (int level = 0; level < Levels; ++level) {
        typename Simd::Vector bits = level < StepLevels ? counts.step.plane[plane][level]
                                     : level < StepLevels + RoundLevels
                                         ? counts.round.plane[plane][level - StepLevels]
                                         : counts.upper.plane[plane][level - StepLevels - RoundLevels];
        total += (SumBytes<Simd>(Simd::And(bits, letter)) >> bit) << level;
    }
    return total;
}

template <typename Simd, int Planes>
void AddPlaneTotals(const PlaneCounts<Simd, Planes>& planeCounts, int plane, int firstLetter, LetterCounts& counts)
{
    for (int bit = 0; bit < LettersPerPlane; ++bit)
        counts[firstLetter + bit] += LetterTotal(planeCounts, plane, bit);
}

template <typename Simd, int Planes>
void ClearCounts(PlaneCounts<Simd, Planes>& counts)
{
    Clear<Simd>(counts.step);
    Clear<Simd>(counts.round);
    Clear<Simd>(counts.upper);
}

// Adds the batch's steps into the counts of the source's planes, round
// after round. Each source reads the batch in a pass of its own, so that
// only its own levels and tables need registers; the step's levels and the
// carries are locals of their own, which the compiler can tell apart from
// the counts and keep in registers.
template <typename Simd, typename Source>
void CountSteps(Source& source, PlaneCounts<Simd, Source::Planes>& counts, const unsigned char* bytes,
                std::size_t steps)
{
    using Vector = typename Simd::Vector;
    ClearCounts(counts);
    LevelCounts<Simd, Source::Planes, StepLevels> levels = counts.step;
    StepCarries<Simd, Source::Planes> carries;
    for (std::size_t done = 0; done < steps; done += StepsPerRound) {
        int round = steps - done < StepsPerRound ? static_cast<int>(steps - done) : StepsPerRound;
        for (int step = 0; step < round; ++step) {
            LETTERCHART_MCA_BEGIN();
            source.data = bytes + (done + step) * VectorsPerStep * sizeof(Vector);
            carries.ofStep[step] = AddVectors<Simd, VectorsPerStep>(levels, source, 0);
            LETTERCHART_MCA_END();
        }
        AddRound(counts, carries, round);
    }
    counts.step = levels;
}

// Adds the letters of the batch's steps to counts; false, adding nothing,
// where the batch holds an EndOfData. The pass that looks for one comes
// first.
template <typename Simd>
bool CountBatch(const unsigned char* bytes, std::size_t steps, LetterCounts& counts)
{
    alignas(16) unsigned char yz[16] = {};
    yz['y' - 'q'] = CountY;
    yz['z' - 'q'] = CountZ;
    LastPlane<Simd> last{bytes, PlaneTable<Simd>(0), Simd::Table(yz), Simd::Splat(0), {}, Simd::Splat(-1)};
    PlaneCounts<Simd, 1> lastCounts;
    CountSteps(last, lastCounts, bytes, steps);
    if (Simd::HasZero(last.ends))
        return false;
    FirstPlanes<Simd> first{bytes, {PlaneTable<Simd>(0), PlaneTable<Simd>(1)}};
    PlaneCounts<Simd, 2> firstCounts;
    CountSteps(first, firstCounts, bytes, steps);
    AddPlaneTotals(firstCounts, 0, 'a' - 'a', counts);
    AddPlaneTotals(firstCounts, 1, 'i' - 'a', counts);
    AddPlaneTotals(lastCounts, 0, 'q' - 'a', counts);
    last.sums.AddTo(counts);
    return true;
}

// The batch's count of a kernel: adds the letters of a batch's steps to
// counts, or returns false, adding nothing, where the batch holds an
// EndOfData.
using BatchCount = bool (*)(const unsigned char* bytes, std::size_t steps, LetterCounts& counts);

template <typename Simd, BatchCount CountBatchOf = CountBatch<Simd>>
std::size_t CountBySlicing(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    constexpr std::size_t stepBytes = VectorsPerStep * sizeof(typename Simd::Vector);
    std::size_t steps = length / stepBytes;
    for (std::size_t done = 0; done < steps; done += StepsPerBatch) {
        std::size_t batch = steps - done < StepsPerBatch ? steps - done : StepsPerBatch;
        const unsigned char* start = bytes + done * stepBytes;
        if (CountBatchOf(start, batch, counts))
            continue;
        // The data ends in this batch, which is counted again up to the end
        // the plain way: it happens once in a file at most.
        std::size_t before = CountLettersPortable(start, batch * stepBytes, counts);
        return done * stepBytes + before;
    }
    return steps * stepBytes + CountLettersPortable(bytes + steps * stepBytes, length - steps * stepBytes, counts);
}

} // namespace
