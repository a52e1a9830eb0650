#include <arm_neon.h>

#include "kernels/kernels.h"
#include "sliced.h"

namespace {

struct Neon {
    using Vector = uint8x16_t;
    static Vector Load(const unsigned char* p) { return vld1q_u8(p); }
    static Vector Splat(char byte) { return vdupq_n_u8(static_cast<unsigned char>(byte)); }
    static Vector Table(const unsigned char* table) { return Load(table); }
    static Vector Or(Vector a, Vector b) { return vorrq_u8(a, b); }
    static Vector And(Vector a, Vector b) { return vandq_u8(a, b); }
    static Vector Xor(Vector a, Vector b) { return veorq_u8(a, b); }
    static Vector Xor3(Vector a, Vector b, Vector c) { return veorq_u8(veorq_u8(a, b), c); }
    // Where a and b differ, c decides; where they agree, either does.
    static Vector Majority(Vector a, Vector b, Vector c) { return vbslq_u8(veorq_u8(a, b), c, a); }
    static Vector Subtract(Vector a, Vector b) { return vsubq_u8(a, b); }
    static Vector Add(Vector a, Vector b) { return vaddq_u8(a, b); }
    static Vector Min(Vector a, Vector b) { return vminq_u8(a, b); }
    static bool HasZero(Vector v) { return vminvq_u8(v) == 0; }
    // The table lookup itself gives 0 for an index of 16 or more.
    static Vector TableIndex(Vector v) { return v; }
    static Vector Lookup(Vector table, Vector index) { return vqtbl1q_u8(table, index); }
    static Vector Sad(Vector v) { return vreinterpretq_u8_u64(vpaddlq_u32(vpaddlq_u16(vpaddlq_u8(v)))); }
    static Vector Add64(Vector a, Vector b)
    {
        return vreinterpretq_u8_u64(vaddq_u64(vreinterpretq_u64_u8(a), vreinterpretq_u64_u8(b)));
    }
    static std::uint64_t Sum64(Vector v) { return vaddvq_u64(vreinterpretq_u64_u8(v)); }
};

} // namespace

std::size_t CountLettersNeon(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    return CountBySlicing<Neon>(bytes, length, counts);
}
