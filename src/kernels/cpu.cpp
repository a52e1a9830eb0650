/*
 * Asks the processor at run time for x86-64 features; one whose case is not compiled in for this
 * architecture falls to default and counts as absent.
 */
#include "cpu.h"

bool CpuHas(CpuFeature feature)
{
    switch (feature) {
    case CpuFeature::None:
        return true;
#if defined(__x86_64__) && defined(__GNUC__)
    case CpuFeature::Ssse3:
        return __builtin_cpu_supports("ssse3");
    case CpuFeature::Avx2:
        return __builtin_cpu_supports("avx2");
    case CpuFeature::Avx512bw:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
#if defined(__aarch64__)
    case CpuFeature::Neon:
        return true;
#endif
    default:
        return false;
    }
}
