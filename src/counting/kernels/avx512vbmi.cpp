#include "avx512.h"
#include "kernels/kernels.h"
#include "sliced.h"

// The bit-sliced count with one byte permutation for each plane: a byte of
// 0x40 to 0x7F (where every letter lies) picks its plane's bits out of a
// table of 64 by its low six bits, and every other byte gives none. The
// tables fold the case. Four planes, a-h, i-p, q-x and y-z, are counted in
// two passes of two, the first also looking for an EndOfData, so that a batch
// that holds one is given up after one pass.

namespace {

using Vector = Avx512::Vector;

constexpr int LetterBlock = 0x40;
constexpr int TableLength = 64;
// Independent chains of the EndOfData test, so that its masks do not wait on
// each other.
constexpr int EndChains = 4;
constexpr __mmask64 AllBytes = ~__mmask64{0};

// The table of the plane whose first letter is given: the bit of each of its
// letters at both of that letter's bytes, less 0x40.
Vector PermutedTable(int firstLetter)
{
    alignas(64) unsigned char table[TableLength] = {};
    for (int bit = 0; bit < LettersPerPlane && firstLetter + bit < AlphabetLength; ++bit) {
        auto letterBit = static_cast<unsigned char>(1u << bit);
        table['A' + firstLetter + bit - LetterBlock] = letterBit;
        table['a' + firstLetter + bit - LetterBlock] = letterBit;
    }
    return _mm512_load_si512(table);
}

// The bits of two planes, and, where LooksForEnd, whether any byte position
// held an EndOfData: a bit of noEnd cleared.
template <bool LooksForEnd>
struct PermutedPlanes {
    static constexpr int Planes = 2;
    const unsigned char* data;
    Vector tables[Planes];
    __mmask64 noEnd[EndChains];

    LETTERCHART_INLINE PlaneBits<Avx512, Planes> Bits(int index)
    {
        Vector bytes = Avx512::Load(data + index * sizeof(Vector));
        if constexpr (LooksForEnd)
            noEnd[index % EndChains] = _mm512_mask_cmpneq_epi8_mask(noEnd[index % EndChains], bytes,
                                                                    Avx512::Splat(static_cast<char>(EndOfData)));
        __mmask64 inBlock = _mm512_cmpgt_epi8_mask(bytes, Avx512::Splat(LetterBlock - 1));
        return {{_mm512_maskz_permutexvar_epi8(inBlock, bytes, tables[0]),
                 _mm512_maskz_permutexvar_epi8(inBlock, bytes, tables[1])}};
    }
    void CountNibbles() {}
};

constexpr int FirstOfPlane[] = {'a' - 'a', 'i' - 'a', 'q' - 'a', 'y' - 'a'};

void AddPlanes(const PlaneCounts<Avx512, 2>& planeCounts, int firstPlane, LetterCounts& counts)
{
    for (int plane = 0; plane < 2; ++plane) {
        int first = FirstOfPlane[firstPlane + plane];
        for (int bit = 0; bit < LettersPerPlane && first + bit < AlphabetLength; ++bit)
            counts[first + bit] += LetterTotal(planeCounts, plane, bit);
    }
}

// The pass that looks for an EndOfData comes first.
bool CountBatchPermuted(const unsigned char* bytes, std::size_t steps, LetterCounts& counts)
{
    PermutedPlanes<true> last{bytes,
                              {PermutedTable(FirstOfPlane[2]), PermutedTable(FirstOfPlane[3])},
                              {AllBytes, AllBytes, AllBytes, AllBytes}};
    PlaneCounts<Avx512, 2> lastCounts;
    CountSteps(last, lastCounts, bytes, steps);
    if ((last.noEnd[0] & last.noEnd[1] & last.noEnd[2] & last.noEnd[3]) != AllBytes)
        return false;
    PermutedPlanes<false> first{bytes, {PermutedTable(FirstOfPlane[0]), PermutedTable(FirstOfPlane[1])}, {}};
    PlaneCounts<Avx512, 2> firstCounts;
    CountSteps(first, firstCounts, bytes, steps);
    AddPlanes(firstCounts, 0, counts);
    AddPlanes(lastCounts, 2, counts);
    return true;
}

} // namespace

std::size_t CountLettersAvx512vbmi(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    return CountBySlicing<Avx512, CountBatchPermuted>(bytes, length, counts);
}
