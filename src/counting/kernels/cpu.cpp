#include "kernels/cpu.h"

// What the processor says of an x86-64 feature; false on any other.
#if defined(__x86_64__) && defined(__GNUC__)
#define LETTERCHART_X86_HAS(name) __builtin_cpu_supports(name)
#else
#define LETTERCHART_X86_HAS(name) false
#endif

// Every feature has its case, on every architecture, so that the compiler
// names one that has none.
bool CpuHas(CpuFeature feature)
{
    switch (feature) {
    case CpuFeature::None:
        return true;
    case CpuFeature::Ssse3:
        return LETTERCHART_X86_HAS("ssse3");
    case CpuFeature::Avx2:
        return LETTERCHART_X86_HAS("avx2");
    case CpuFeature::Avx512bw:
        return LETTERCHART_X86_HAS("avx512f") && LETTERCHART_X86_HAS("avx512bw");
    case CpuFeature::Avx512vbmi:
        return CpuHas(CpuFeature::Avx512bw) && LETTERCHART_X86_HAS("avx512vbmi");
    case CpuFeature::Neon:
#if defined(__aarch64__)
        return true;
#else
        return false;
#endif
    }
    return false;
}
