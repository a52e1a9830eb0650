#pragma once

// The bit-sliced count shared by the vector kernels, each of which includes
// it into its own file with its own Simd type, whose members are
//   Vector; Load(p); Splat(byte); Table(16 bytes), the table in every lane;
//   And, Or, Xor; Xor3(a, b, c) and Majority(a, b, c), bit by bit (from
//   TwoInputLogic where the instruction set has no three-input logic);
//   Subtract and Add (bytes, wrapping);
//   TableIndex(v): per byte, an index that Lookup turns into the table's
//   byte at v where v is 0 to 15, and into 0 where v is 16 or more;
//   Lookup(table, index);
//   Sad(v): the sums of the bytes of each 64-bit lane, in that lane;
//   Add64 (64-bit lanes); Sum64(v), the sum of the 64-bit lanes.
// Everything stays internal to the including file, so that code built for one
// instruction set is never merged with another's.
//
// The alphabet's first 24 letters are split into three planes of eight: a-h,
// i-p and q-x. For one plane, each byte of the data becomes a byte with the
// bit of its letter set, or 0. Those bytes are added up bit by bit, every bit
// of every byte position a counter of its own, kept as bit planes ("levels":
// ones, twos, fours, ...): a tree of carry-save adders takes a step of 16
// vectors into the four lowest levels and carries out one vector of 16s,
// which a ripple adds into the levels above. At the end of a chunk each
// letter's count is read off its bit of every level.
//
// The work per byte is kept small: a byte's offset from 'a' is turned into
// one table index that looks up both a-h and i-p, and its offset from 'q'
// into one that looks up q-x and, as counters of four bits in a byte, y and z.

#include <cstddef>
#include <cstdint>

#include "kernels.h"

// The adder tree is only fast unrolled into one function, its levels in
// registers: every step of it is inlined.
#if defined(__GNUC__)
#define LETTERCHART_INLINE inline __attribute__((always_inline))
#else
#define LETTERCHART_INLINE inline
#endif

namespace {

constexpr int LettersPerPlane = 8;
constexpr int VectorsPerStep = 16;
constexpr int StepLevels = 4;
// Eight levels above the step's own hold up to 255 carries of 16.
constexpr int Levels = StepLevels + 8;
constexpr std::size_t StepsPerChunk = 255;
// y and z count in the low and high four bits of a byte: eight vectors at
// most before those are added up.
constexpr int VectorsPerNibbleCount = 8;
constexpr unsigned char CountY = 0x01;
constexpr unsigned char CountZ = 0x10;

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

// The levels of a step, apart from those above, so that the compiler can
// keep them in registers.
template <typename Simd, int Planes>
struct StepCounts {
    typename Simd::Vector plane[Planes][StepLevels];
};

template <typename Simd, int Planes>
struct UpperCounts {
    typename Simd::Vector plane[Planes][Levels - StepLevels];
};

template <typename Simd>
LETTERCHART_INLINE typename Simd::Vector LetterIndex(const unsigned char* vector, char firstLetter)
{
    // OR 0x20 turns A-Z into a-z and no other byte into a small letter.
    typename Simd::Vector folded = Simd::Or(Simd::Load(vector), Simd::Splat(0x20));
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
        auto letter = LetterIndex<Simd>(data + index * sizeof(typename Simd::Vector), 'a');
        return {{Simd::Lookup(tables[0], letter), Simd::Lookup(tables[1], letter)}};
    }
    void CountNibbles() {}
};

// The bits of q-x, and beside them y and z counted in the nibbles of a byte.
template <typename Simd>
struct LastPlane {
    static constexpr int Planes = 1;
    const unsigned char* data;
    typename Simd::Vector table;
    typename Simd::Vector yzTable;
    typename Simd::Vector nibbles;
    // Per 64-bit lane: the sum of every y and 16 times every z; the sum of
    // 16 times every z.
    typename Simd::Vector yzSums;
    typename Simd::Vector zSums;

    LETTERCHART_INLINE PlaneBits<Simd, Planes> Bits(int index)
    {
        auto letter = LetterIndex<Simd>(data + index * sizeof(typename Simd::Vector), 'q');
        nibbles = Simd::Add(nibbles, Simd::Lookup(yzTable, letter));
        return {{Simd::Lookup(table, letter)}};
    }
    LETTERCHART_INLINE void CountNibbles()
    {
        yzSums = Simd::Add64(yzSums, Simd::Sad(nibbles));
        zSums = Simd::Add64(zSums, Simd::Sad(Simd::And(nibbles, Simd::Splat(static_cast<char>(0xF0)))));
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
template <typename Simd, int Width, typename Source>
LETTERCHART_INLINE PlaneBits<Simd, Source::Planes> AddVectors(StepCounts<Simd, Source::Planes>& levels, Source& source, int first)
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

template <typename Simd, int Planes>
void RippleAdd(UpperCounts<Simd, Planes>& upper, const PlaneBits<Simd, Planes>& carries)
{
    for (int plane = 0; plane < Planes; ++plane) {
        typename Simd::Vector carry = carries.plane[plane];
        for (auto& level : upper.plane[plane]) {
            typename Simd::Vector next = Simd::And(level, carry);
            level = Simd::Xor(level, carry);
            carry = next;
        }
    }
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
std::int64_t LetterTotal(const StepCounts<Simd, Planes>& step, const UpperCounts<Simd, Planes>& upper, int plane,
                         int bit)
{
    typename Simd::Vector letter = Simd::Splat(static_cast<char>(1u << bit));
    std::int64_t total = 0;
    for (int level = 0; level < Levels; ++level) {
        typename Simd::Vector bits =
            level < StepLevels ? step.plane[plane][level] : upper.plane[plane][level - StepLevels];
        total += (SumBytes<Simd>(Simd::And(bits, letter)) >> bit) << level;
    }
    return total;
}

template <typename Simd, int Planes>
void AddPlaneTotals(const StepCounts<Simd, Planes>& step, const UpperCounts<Simd, Planes>& upper, int plane,
                    int firstLetter, LetterCounts& counts)
{
    for (int bit = 0; bit < LettersPerPlane; ++bit)
        counts[firstLetter + bit] += LetterTotal(step, upper, plane, bit);
}

template <typename Simd>
void CountChunk(const unsigned char* bytes, std::size_t steps, LetterCounts& counts)
{
    using Vector = typename Simd::Vector;
    FirstPlanes<Simd> first{bytes, {PlaneTable<Simd>(0), PlaneTable<Simd>(1)}};
    alignas(16) unsigned char yz[16] = {};
    yz['y' - 'q'] = CountY;
    yz['z' - 'q'] = CountZ;
    LastPlane<Simd> last{bytes, PlaneTable<Simd>(0), Simd::Table(yz), Simd::Splat(0), Simd::Splat(0), Simd::Splat(0)};
    StepCounts<Simd, 2> firstStep;
    UpperCounts<Simd, 2> firstUpper;
    StepCounts<Simd, 1> lastStep;
    UpperCounts<Simd, 1> lastUpper;
    Clear<Simd>(firstStep);
    Clear<Simd>(firstUpper);
    Clear<Simd>(lastStep);
    Clear<Simd>(lastUpper);
    for (std::size_t step = 0; step < steps; ++step) {
        first.data = last.data = bytes + step * VectorsPerStep * sizeof(Vector);
        RippleAdd(firstUpper, AddVectors<Simd, VectorsPerStep>(firstStep, first, 0));
        RippleAdd(lastUpper, AddVectors<Simd, VectorsPerStep>(lastStep, last, 0));
    }
    AddPlaneTotals(firstStep, firstUpper, 0, 'a' - 'a', counts);
    AddPlaneTotals(firstStep, firstUpper, 1, 'i' - 'a', counts);
    AddPlaneTotals(lastStep, lastUpper, 0, 'q' - 'a', counts);
    std::int64_t zTimes16 = static_cast<std::int64_t>(Simd::Sum64(last.zSums));
    counts['y' - 'a'] += static_cast<std::int64_t>(Simd::Sum64(last.yzSums)) - zTimes16;
    counts['z' - 'a'] += zTimes16 / 16;
}

template <typename Simd>
void CountBySlicing(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    constexpr std::size_t stepBytes = VectorsPerStep * sizeof(typename Simd::Vector);
    std::size_t steps = length / stepBytes;
    for (std::size_t done = 0; done < steps; done += StepsPerChunk) {
        std::size_t chunk = steps - done < StepsPerChunk ? steps - done : StepsPerChunk;
        CountChunk<Simd>(bytes + done * stepBytes, chunk, counts);
    }
    CountLettersPortable(bytes + steps * stepBytes, length - steps * stepBytes, counts);
}

} // namespace
