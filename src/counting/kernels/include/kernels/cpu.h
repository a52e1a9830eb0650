#pragma once

// What a kernel needs of the processor.
enum class CpuFeature {
    None,
    Ssse3,
    Avx2,
    // AVX-512 Foundation and Byte and Word instructions.
    Avx512bw,
    // Those and the Vector Byte Manipulation Instructions.
    Avx512vbmi,
    // Advanced SIMD, part of every 64-bit ARM processor.
    Neon,
};

// Whether the processor running the program has the feature. This is the
// one place that asks it.
bool CpuHas(CpuFeature feature);
