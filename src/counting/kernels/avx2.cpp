/*
 * Counts letters 32 bytes at a time by handing the shared bit-sliced count, CountBySlicing, its
 * vector operations as AVX2 intrinsics. The struct holds no state and is passed as a compile-time
 * argument.
 */
#include <immintrin.h>

#include "kernels/kernels.h"
#include "sliced.h"

namespace {

struct Avx2 : TwoInputLogic<Avx2> {
    using Vector = __m256i;
    static Vector Load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static Vector Splat(char byte) { return _mm256_set1_epi8(byte); }
    static Vector Table(const unsigned char* table)
    {
        // Lookup shuffles within each 16-byte half, so both halves need the same table. The load
        // requires table to be 16-byte aligned.
        return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
    }
    static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    static Vector Xor(Vector a, Vector b) { return _mm256_xor_si256(a, b); }
    static Vector Subtract(Vector a, Vector b) { return _mm256_sub_epi8(a, b); }
    static Vector Add(Vector a, Vector b) { return _mm256_add_epi8(a, b); }
    static Vector Min(Vector a, Vector b) { return _mm256_min_epu8(a, b); }
    static bool HasZero(Vector v) { return _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())) != 0; }
    // The shuffle gives 0 where an index has its top bit set: 0x0F becomes 0x7F and picks entry
    // 15, 0x10 becomes 0x80 and gives 0. Saturation holds 0x95 at 0xFF; wrapping would make it
    // 0x05, a valid entry.
    static Vector TableIndex(Vector v) { return _mm256_adds_epu8(v, Splat(0x70)); }
    static Vector Lookup(Vector table, Vector index) { return _mm256_shuffle_epi8(table, index); }
    using NibbleSums = SadNibbleSums<Avx2>;
    static Vector Sad(Vector v) { return _mm256_sad_epu8(v, _mm256_setzero_si256()); }
    static Vector Add64(Vector a, Vector b) { return _mm256_add_epi64(a, b); }
    static std::uint64_t Sum64(Vector v)
    {
        // Folds the upper half onto the lower, leaving two 64-bit lanes to add.
        __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves) +
                                          _mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
    }
};

} // namespace

std::size_t CountLettersAvx2(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    return CountBySlicing<Avx2>(bytes, length, counts);
}
