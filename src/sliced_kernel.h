#pragma once

// The bit-sliced count shared by the SSSE3, AVX2 and AVX-512 kernels, each of which
// includes it into its own file with its own Simd type, whose members are
//   Vector; Load(p); Splat(byte); Table(16 bytes), the table in every lane;
//   And, Xor, Or; Xor3(a, b, c) and Majority(a, b, c), bit by bit (from
//   TwoInputLogic where the instruction set has no three-input logic);
//   Subtract (bytes, wrapping), AddSaturated (unsigned bytes);
//   Shuffle(table, v): per byte, 0 where bit 7 of v is set, else the table's
//   byte at the low four bits of v; SumBytes(v), the sum of all bytes.
// Everything stays internal to the including file, so that code built for one
// instruction set is never merged with another's.
//
// The alphabet is split into four planes of eight letters. For one plane, each
// byte of the data becomes a byte with the bit of its letter set, or 0. Those
// bytes are added up bit by bit, every bit of every byte position a counter of
// its own, kept as bit planes ("levels": ones, twos, fours, ...): a tree of
// carry-save adders takes sixteen vectors into the four lowest levels and
// carries out one vector of sixteens, which a ripple adds into the levels
// above. At the end of a chunk each letter's count is read off its bit of
// every level.

#include <cstddef>
#include <cstdint>

#include "count_letters.h"

namespace {

constexpr int LettersPerPlane = 8;
constexpr int Planes = (LetterCount + LettersPerPlane - 1) / LettersPerPlane;
constexpr int VectorsPerStep = 16;
constexpr int StepLevels = 4;
// Eight levels above the step's own hold up to 255 carries of sixteen.
constexpr int Levels = StepLevels + 8;
constexpr std::size_t StepsPerChunk = 255;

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

template <typename Simd>
struct PlaneCount {
    using Vector = typename Simd::Vector;
    const unsigned char* data;
    Vector firstLetter;
    Vector table;
    Vector levels[Levels];

    // The bits of the plane's letters in the index-th vector of the data.
    Vector LetterBits(int index) const
    {
        // OR 0x20 turns A-Z into a-z and no other byte into a small letter.
        Vector folded = Simd::Or(Simd::Load(data + index * sizeof(Vector)), Simd::Splat(0x20));
        Vector offset = Simd::Subtract(folded, firstLetter);
        // The plane's letters go to 0x78 to 0x7F, the table's upper half; every
        // other byte to 0x80 or more, which the shuffle turns into 0.
        return Simd::Shuffle(table, Simd::AddSaturated(offset, Simd::Splat(0x78)));
    }
};

template <typename Simd>
void CarrySave(typename Simd::Vector& carry, typename Simd::Vector& sum, typename Simd::Vector a,
               typename Simd::Vector b)
{
    carry = Simd::Majority(sum, a, b);
    sum = Simd::Xor3(sum, a, b);
}

constexpr int Log2(int n)
{
    return n == 1 ? 0 : 1 + Log2(n / 2);
}

// Adds Width vectors of letter bits, from the first-th on, into the levels
// below log2(Width) and returns what carries out, each bit worth Width.
template <typename Simd, int Width>
typename Simd::Vector AddVectors(PlaneCount<Simd>& plane, int first)
{
    typename Simd::Vector low, high, carry;
    if constexpr (Width == 2) {
        low = plane.LetterBits(first);
        high = plane.LetterBits(first + 1);
    } else {
        low = AddVectors<Simd, Width / 2>(plane, first);
        high = AddVectors<Simd, Width / 2>(plane, first + Width / 2);
    }
    CarrySave<Simd>(carry, plane.levels[Log2(Width) - 1], low, high);
    return carry;
}

template <typename Simd>
void RippleAdd(PlaneCount<Simd>& plane, typename Simd::Vector carry)
{
    for (int level = StepLevels; level < Levels; ++level) {
        typename Simd::Vector next = Simd::And(plane.levels[level], carry);
        plane.levels[level] = Simd::Xor(plane.levels[level], carry);
        carry = next;
    }
}

// The last plane holds only y and z.
int LettersIn(int plane)
{
    int left = LetterCount - plane * LettersPerPlane;
    return left < LettersPerPlane ? left : LettersPerPlane;
}

template <typename Simd>
typename Simd::Vector PlaneTable(int plane)
{
    alignas(16) unsigned char table[16] = {};
    for (int bit = 0; bit < LettersIn(plane); ++bit)
        table[8 + bit] = static_cast<unsigned char>(1u << bit);
    return Simd::Table(table);
}

// The count of the plane's letter on bit: that bit in every level, each
// level's worth 2 to the level.
template <typename Simd>
std::int64_t LetterTotal(const PlaneCount<Simd>& plane, int bit)
{
    typename Simd::Vector letter = Simd::Splat(static_cast<char>(1u << bit));
    std::int64_t total = 0;
    for (int level = 0; level < Levels; ++level)
        total += (Simd::SumBytes(Simd::And(plane.levels[level], letter)) >> bit) << level;
    return total;
}

template <typename Simd>
void CountPlane(const unsigned char* bytes, std::size_t steps, int planeIndex, LetterCounts& counts)
{
    using Vector = typename Simd::Vector;
    PlaneCount<Simd> plane;
    plane.firstLetter = Simd::Splat(static_cast<char>('a' + planeIndex * LettersPerPlane));
    plane.table = PlaneTable<Simd>(planeIndex);
    for (Vector& level : plane.levels)
        level = Simd::Splat(0);
    for (std::size_t step = 0; step < steps; ++step) {
        plane.data = bytes + step * VectorsPerStep * sizeof(Vector);
        RippleAdd(plane, AddVectors<Simd, VectorsPerStep>(plane, 0));
    }
    for (int bit = 0; bit < LettersIn(planeIndex); ++bit)
        counts[planeIndex * LettersPerPlane + bit] += LetterTotal(plane, bit);
}

template <typename Simd>
void CountBySlicing(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    constexpr std::size_t stepBytes = VectorsPerStep * sizeof(typename Simd::Vector);
    std::size_t steps = length / stepBytes;
    for (std::size_t done = 0; done < steps; done += StepsPerChunk) {
        std::size_t chunk = steps - done < StepsPerChunk ? steps - done : StepsPerChunk;
        for (int plane = 0; plane < Planes; ++plane)
            CountPlane<Simd>(bytes + done * stepBytes, chunk, plane, counts);
    }
    CountLettersPortable(bytes + steps * stepBytes, length - steps * stepBytes, counts);
}

} // namespace
