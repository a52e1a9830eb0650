#include <arm_neon.h>

#include "kernels/kernels.h"
#include "sliced.h"

namespace {

// y and z as this kernel sums their nibbles, a pairwise add of bytes into
// 16-bit lanes each: of y + 16 z, which may wrap, and of z, which does not.
// A lane's y is the first less 16 times the second, exact modulo 2^16, as
// fewer y than that reach a lane in a batch.
struct NeonNibbleSums {
    uint16x8_t yz = vdupq_n_u16(0);
    uint16x8_t z = vdupq_n_u16(0);

    LETTERCHART_INLINE void Add(uint8x16_t nibbles)
    {
        yz = vpadalq_u8(yz, nibbles);
        z = vpadalq_u8(z, vshrq_n_u8(nibbles, 4));
    }
    void AddTo(LetterCounts& counts) const
    {
        counts['y' - 'a'] += vaddlvq_u16(vsubq_u16(yz, vshlq_n_u16(z, 4)));
        counts['z' - 'a'] += vaddlvq_u16(z);
    }
};

static_assert(2 * StepsPerBatch * VectorsPerStep < 1 << 16, "a 16-bit lane holds every z and every y of a batch");

struct Neon {
    using Vector = uint8x16_t;
    static Vector Load(const unsigned char* p) { return vld1q_u8(p); }
    static Vector Splat(char byte) { return vdupq_n_u8(static_cast<unsigned char>(byte)); }
    static Vector Table(const unsigned char* table) { return Load(table); }
    static Vector Or(Vector a, Vector b) { return vorrq_u8(a, b); }
    static Vector And(Vector a, Vector b) { return vandq_u8(a, b); }
    static Vector Xor(Vector a, Vector b) { return veorq_u8(a, b); }
    // Both begin with b ^ c, which the adders call with the two new vectors
    // as b and c: the selection then overwrites one of them with the carry
    // and the sum stays in its register, with no register moves between.
    static Vector Xor3(Vector a, Vector b, Vector c) { return veorq_u8(a, veorq_u8(b, c)); }
    // Where b and c differ, a decides; where they agree, either does.
    static Vector Majority(Vector a, Vector b, Vector c) { return vbslq_u8(veorq_u8(b, c), a, b); }
    static Vector Subtract(Vector a, Vector b) { return vsubq_u8(a, b); }
    static Vector Add(Vector a, Vector b) { return vaddq_u8(a, b); }
    static Vector Min(Vector a, Vector b) { return vminq_u8(a, b); }
    static bool HasZero(Vector v) { return vminvq_u8(v) == 0; }
    // The table lookup itself gives 0 for an index of 16 or more.
    static Vector TableIndex(Vector v) { return v; }
    static Vector Lookup(Vector table, Vector index) { return vqtbl1q_u8(table, index); }
    using NibbleSums = NeonNibbleSums;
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
