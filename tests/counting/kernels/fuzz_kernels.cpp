// Random bytes through every kernel this processor runs, as they come and
// with every 0x1A but the last taken out (random bytes hold one every 256
// bytes or so, and the count stops at the first); any count or length that
// differs from the portable kernel's stops the fuzzer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kernels/kernels.h"

namespace {

void ExpectSameAsPortable(const std::uint8_t* data, std::size_t size)
{
    LetterCounts expected = {};
    std::size_t expectedLength = CountLettersPortable(data, size, expected);
    for (int kernel = 0; kernel < CountingKernelCount; ++kernel) {
        const CountingKernel& tried = CountingKernels[kernel];
        if (!RunsHere(tried))
            continue;
        LetterCounts counted = {};
        std::size_t length = tried.count(data, size, counted);
        if (length != expectedLength) {
            std::fprintf(stderr, "%s counts %zu bytes, portable %zu\n", tried.name, length, expectedLength);
            std::abort();
        }
        for (int k = 0; k < AlphabetLength; ++k) {
            if (counted[k] != expected[k]) {
                std::fprintf(stderr, "%s counts %c %lld times, portable %lld\n", tried.name, 'A' + k,
                             static_cast<long long>(counted[k]), static_cast<long long>(expected[k]));
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ExpectSameAsPortable(data, size);
    std::vector<std::uint8_t> lastEndOnly(data, data + size);
    std::size_t ends = 0;
    for (std::size_t i = size; i-- > 0;)
        if (lastEndOnly[i] == EndOfData && ends++ > 0)
            lastEndOnly[i] = '.';
    ExpectSameAsPortable(lastEndOnly.data(), size);
    return 0;
}
