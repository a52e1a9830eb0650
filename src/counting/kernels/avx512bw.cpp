#include <immintrin.h>

#include <cstring>

#include "kernels/kernels.h"
#include "sliced.h"

namespace {

struct Avx512bw {
    using Vector = __m512i;
    static Vector Load(const unsigned char* p) { return _mm512_loadu_si512(p); }
    static Vector Splat(char byte) { return _mm512_set1_epi8(byte); }
    static Vector Table(const unsigned char* table)
    {
        alignas(64) unsigned char lanes[64];
        for (std::size_t lane = 0; lane < 4; ++lane)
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
    static Vector Add(Vector a, Vector b) { return _mm512_add_epi8(a, b); }
    static Vector Min(Vector a, Vector b) { return _mm512_min_epu8(a, b); }
    static bool HasZero(Vector v) { return _mm512_cmpeq_epi8_mask(v, _mm512_setzero_si512()) != 0; }
    static Vector TableIndex(Vector v) { return _mm512_adds_epu8(v, Splat(0x70)); }
    static Vector Lookup(Vector table, Vector index) { return _mm512_shuffle_epi8(table, index); }
    static Vector Sad(Vector v) { return _mm512_sad_epu8(v, _mm512_setzero_si512()); }
    static Vector Add64(Vector a, Vector b) { return _mm512_add_epi64(a, b); }
    static std::uint64_t Sum64(Vector v)
    {
        alignas(64) std::uint64_t lanes[8];
        _mm512_store_si512(lanes, v);
        std::uint64_t sum = 0;
        for (std::uint64_t lane : lanes)
            sum += lane;
        return sum;
    }
};

} // namespace

std::size_t CountLettersAvx512bw(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    return CountBySlicing<Avx512bw>(bytes, length, counts);
}
