/*
 * Counts letters 64 bytes at a time through CountBySlicing, adding byte arithmetic and a 16-entry
 * table lookup to the logic and 64-bit sums inherited from Avx512.
 */
#include <cstring>

#include "avx512.h"
#include "kernels/kernels.h"
#include "sliced.h"

namespace {

struct Avx512bw : Avx512 {
    static Vector Table(const unsigned char* table)
    {
        // The shuffle in Lookup stays within each 16-byte lane, so all four lanes get the table.
        // The copy is aligned for the load below; table itself need not be.
        alignas(64) unsigned char lanes[64];
        for (std::size_t lane = 0; lane < 4; ++lane)
            std::memcpy(lanes + 16 * lane, table, 16);
        return _mm512_load_si512(lanes);
    }
    static Vector Subtract(Vector a, Vector b) { return _mm512_sub_epi8(a, b); }
    static Vector Add(Vector a, Vector b) { return _mm512_add_epi8(a, b); }
    static Vector Min(Vector a, Vector b) { return _mm512_min_epu8(a, b); }
    static bool HasZero(Vector v) { return _mm512_cmpeq_epi8_mask(v, _mm512_setzero_si512()) != 0; }
    // Indexes from 0x10 up reach 0x80 or more, which the shuffle turns into 0.
    static Vector TableIndex(Vector v) { return _mm512_adds_epu8(v, Splat(0x70)); }
    static Vector Lookup(Vector table, Vector index) { return _mm512_shuffle_epi8(table, index); }
    using NibbleSums = SadNibbleSums<Avx512bw>;
};

} // namespace

std::size_t CountLettersAvx512bw(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    return CountBySlicing<Avx512bw>(bytes, length, counts);
}
