/*
 * Lists the kernels built into the program and picks the first whose processor feature is present.
 * The architecture macros decide which rows exist, so the same search serves every build.
 */
#include "kernels/kernels.h"

namespace {

constexpr CountingKernel Table[] = {
#if LETTERCHART_X86_KERNELS
    {"avx512vbmi", CountLettersAvx512vbmi, CpuFeature::Avx512vbmi},
    {"avx512bw", CountLettersAvx512bw, CpuFeature::Avx512bw},
    {"avx2", CountLettersAvx2, CpuFeature::Avx2},
    {"ssse3", CountLettersSsse3, CpuFeature::Ssse3},
#endif
#if LETTERCHART_ARM_KERNELS
    {"neon", CountLettersNeon, CpuFeature::Neon},
#endif
    {"portable", CountLettersPortable, CpuFeature::None},
};

constexpr int TableLength = sizeof Table / sizeof Table[0];
static_assert(Table[TableLength - 1].needs == CpuFeature::None, "the last kernel runs on any processor");

} // namespace

// Constants are local to their file by default; the extern declarations in kernels.h make these
// two visible elsewhere.
const CountingKernel* const CountingKernels = Table;
const int CountingKernelCount = TableLength;

bool RunsHere(const CountingKernel& kernel)
{
    return CpuHas(kernel.needs);
}

const CountingKernel& FastestKernelFor(bool (*cpuHas)(CpuFeature))
{
    int kernel = 0;
    // No bounds check: the search ends at the last row at the latest, provided cpuHas answers true
    // for None, as CpuHas does.
    while (!cpuHas(CountingKernels[kernel].needs))
        ++kernel;
    return CountingKernels[kernel];
}

const CountingKernel& FastestKernel()
{
    return FastestKernelFor(CpuHas);
}
