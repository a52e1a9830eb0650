/*
 * Chooses the letter-counting kernel at run time: FastestKernel goes down the table and takes the
 * first entry whose check passes, so the order of entries is the order of preference.
 */
#include "count_letters.h"

#if LETTERCHART_X86_KERNELS
#include "count_letters_x86.h"
#endif

namespace {

bool Always()
{
    return true;
}

#if LETTERCHART_X86_KERNELS
bool HasAvx512()
{
    // Both are needed: the byte shuffles and byte sums belong to avx512bw.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

bool HasAvx2()
{
    return __builtin_cpu_supports("avx2");
}

bool HasSsse3()
{
    return __builtin_cpu_supports("ssse3");
}
#endif

} // namespace

const CountingKernel CountingKernels[] = {
#if LETTERCHART_X86_KERNELS
    {"avx512bw", CountLettersAvx512, HasAvx512},
    {"avx2", CountLettersAvx2, HasAvx2},
    {"ssse3", CountLettersSsse3, HasSsse3},
#endif
    {"portable", CountLettersPortable, Always},
};

const int CountingKernelCount = sizeof CountingKernels / sizeof CountingKernels[0];

const CountingKernel& FastestKernel()
{
    int kernel = 0;
    // Ends within the table because the last entry's check is always true.
    while (!CountingKernels[kernel].runsHere())
        ++kernel;
    return CountingKernels[kernel];
}
