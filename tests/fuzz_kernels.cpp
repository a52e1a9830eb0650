// Random bytes through every kernel this processor runs; any count that
// differs from the portable kernel's stops the fuzzer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "kernels/kernels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LetterCounts expected = {};
    CountLettersPortable(data, size, expected);
    for (int kernel = 0; kernel < CountingKernelCount; ++kernel) {
        const CountingKernel& tried = CountingKernels[kernel];
        if (!RunsHere(tried))
            continue;
        LetterCounts counted = {};
        tried.count(data, size, counted);
        for (int k = 0; k < LetterCount; ++k) {
            if (counted[k] != expected[k]) {
                std::fprintf(stderr, "%s counts %c %lld times, portable %lld\n", tried.name, 'A' + k,
                             static_cast<long long>(counted[k]), static_cast<long long>(expected[k]));
                std::abort();
            }
        }
    }
    return 0;
}
