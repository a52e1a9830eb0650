#pragma once

// What the AVX-512 kernels share of their Simd types: AVX-512 Foundation
// and Byte and Word instructions on 64-byte vectors.

#include <immintrin.h>

#include <cstdint>

namespace {

struct Avx512 {
    using Vector = __m512i;
    static Vector Load(const unsigned char* p) { return _mm512_loadu_si512(p); }
    static Vector Splat(char byte) { return _mm512_set1_epi8(byte); }
    static Vector Or(Vector a, Vector b) { return _mm512_or_si512(a, b); }
    static Vector And(Vector a, Vector b) { return _mm512_and_si512(a, b); }
    static Vector Xor(Vector a, Vector b) { return _mm512_xor_si512(a, b); }
    // One ternary logic instruction each: 0x96 is a ^ b ^ c, 0xE8 the majority.
    static Vector Xor3(Vector a, Vector b, Vector c) { return _mm512_ternarylogic_epi64(a, b, c, 0x96); }
    static Vector Majority(Vector a, Vector b, Vector c) { return _mm512_ternarylogic_epi64(a, b, c, 0xE8); }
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
