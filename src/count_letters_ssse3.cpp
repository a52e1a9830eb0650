/*
 * Supplies CountBySlicing with its operations on vectors of 16 bytes. CountLettersSsse3 may be
 * called only where HasSsse3 returns true, as the byte shuffle is an SSSE3 instruction.
 */
#include <tmmintrin.h>

#include "count_letters_x86.h"
#include "sliced_kernel.h"

namespace {

struct Ssse3 : TwoInputLogic<Ssse3> {
    using Vector = __m128i;
    static Vector Load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static Vector Splat(char byte) { return _mm_set1_epi8(byte); }
    // A vector is a single 16-byte lane, so the table is loaded once with no copies; it must have
    // 16 readable bytes.
    static Vector Table(const unsigned char* table) { return Load(table); }
    static Vector Or(Vector a, Vector b) { return _mm_or_si128(a, b); }
    static Vector And(Vector a, Vector b) { return _mm_and_si128(a, b); }
    static Vector Xor(Vector a, Vector b) { return _mm_xor_si128(a, b); }
    static Vector Subtract(Vector a, Vector b) { return _mm_sub_epi8(a, b); }
    static Vector AddSaturated(Vector a, Vector b) { return _mm_adds_epu8(a, b); }
    static Vector Shuffle(Vector table, Vector v) { return _mm_shuffle_epi8(table, v); }
    static std::int64_t SumBytes(Vector v)
    {
        Vector sums = _mm_sad_epu8(v, _mm_setzero_si128());
        // The sums stand in the two 64-bit halves, and the conversion reads only the low one, so
        // the high half is moved down before it is added.
        return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
};

} // namespace

void CountLettersSsse3(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    CountBySlicing<Ssse3>(bytes, length, counts);
}
