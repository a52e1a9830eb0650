/*
 * Runs the shared bit-sliced count on 16-byte vectors, so that a step is 256 bytes and a shorter
 * rest goes to the portable count.
 */
#include <tmmintrin.h>

#include "kernels/kernels.h"
#include "sliced.h"

namespace {

struct Ssse3 : TwoInputLogic<Ssse3> {
    using Vector = __m128i;
    // The data may start at any address, so the load is an unaligned one.
    static Vector Load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static Vector Splat(char byte) { return _mm_set1_epi8(byte); }
    static Vector Table(const unsigned char* table) { return Load(table); }
    static Vector Or(Vector a, Vector b) { return _mm_or_si128(a, b); }
    static Vector And(Vector a, Vector b) { return _mm_and_si128(a, b); }
    static Vector Xor(Vector a, Vector b) { return _mm_xor_si128(a, b); }
    static Vector Subtract(Vector a, Vector b) { return _mm_sub_epi8(a, b); }
    static Vector Add(Vector a, Vector b) { return _mm_add_epi8(a, b); }
    static Vector Min(Vector a, Vector b) { return _mm_min_epu8(a, b); }
    static bool HasZero(Vector v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) != 0; }
    static Vector TableIndex(Vector v) { return _mm_adds_epu8(v, Splat(0x70)); }
    // The shuffle takes the index's low four bits, or gives 0 where its top bit is set: 'c' - 'a'
    // = 2 becomes 0x72 and picks byte 2.
    static Vector Lookup(Vector table, Vector index) { return _mm_shuffle_epi8(table, index); }
    using NibbleSums = SadNibbleSums<Ssse3>;
    static Vector Sad(Vector v) { return _mm_sad_epu8(v, _mm_setzero_si128()); }
    static Vector Add64(Vector a, Vector b) { return _mm_add_epi64(a, b); }
    static std::uint64_t Sum64(Vector v)
    {
        // The upper lane is moved down first, as the conversion reads only the lower one.
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(v) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
    }
};

} // namespace

// The CPU must have SSSE3.
std::size_t CountLettersSsse3(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    return CountBySlicing<Ssse3>(bytes, length, counts);
}
