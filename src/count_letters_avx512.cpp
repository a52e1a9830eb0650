/*
 * Supplies CountBySlicing with its operations on vectors of 64 bytes. The code uses AVX-512F and
 * AVX-512BW instructions, so CountLettersAvx512 may be called only after HasAvx512 has returned
 * true.
 */
#include <immintrin.h>

#include <cstring>

#include "count_letters_x86.h"
#include "sliced_kernel.h"

namespace {

struct Avx512 {
    using Vector = __m512i;
    static Vector Load(const unsigned char* p) { return _mm512_loadu_si512(p); }
    static Vector Splat(char byte) { return _mm512_set1_epi8(byte); }
    static Vector Table(const unsigned char* table)
    {
        // The shuffle looks up within each 16-byte lane on its own, so every lane needs its own
        // copy of the table. The aligned load below requires the 64-byte alignment.
        alignas(64) unsigned char lanes[64];
        for (int lane = 0; lane < 4; ++lane)
            std::memcpy(lanes + 16 * lane, table, 16);
        return _mm512_load_si512(lanes);
    }
    static Vector Or(Vector a, Vector b) { return _mm512_or_si512(a, b); }
    static Vector And(Vector a, Vector b) { return _mm512_and_si512(a, b); }
    static Vector Xor(Vector a, Vector b) { return _mm512_xor_si512(a, b); }
    // One ternary logic instruction each: 0x96 is a ^ b ^ c, 0xE8 the majority.
    static Vector Xor3(Vector a, Vector b, Vector c) { return _mm512_ternarylogic_epi64(a, b, c, 0x96); }
    static Vector Majority(Vector a, Vector b, Vector c) { return _mm512_ternarylogic_epi64(a, b, c, 0xE8); }
    static Vector Subtract(Vector a, Vector b) { return _mm512_sub_epi8(a, b); }
    // Stops at 255 instead of wrapping: 250 + 10 gives 255, not 4.
    static Vector AddSaturated(Vector a, Vector b) { return _mm512_adds_epu8(a, b); }
    // The low four bits of each byte in v pick the table entry; a byte with its top bit set gives
    // 0.
    static Vector Shuffle(Vector table, Vector v) { return _mm512_shuffle_epi8(table, v); }
    static std::int64_t SumBytes(Vector v)
    {
        alignas(64) std::uint64_t sums[8];
        // The differences from zero add up each group of eight bytes into a 64-bit sum of at most
        // 8 * 255 = 2040, so no byte sum overflows.
        _mm512_store_si512(sums, _mm512_sad_epu8(v, _mm512_setzero_si512()));
        std::uint64_t sum = 0;
        for (std::uint64_t part : sums)
            sum += part;
        return static_cast<std::int64_t>(sum);
    }
};

} // namespace

void CountLettersAvx512(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    CountBySlicing<Avx512>(bytes, length, counts);
}
