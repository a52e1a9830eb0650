/*
 * Measures the throughput of each counting kernel on the same generated text. Registration happens
 * while globals are initialised, so the benchmarks exist before the main function from
 * BENCHMARK_MAIN runs them.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "base/sizes.h"
#include "english_text.h"
#include "kernels/kernels.h"

namespace {

// As large as one of the tally's blocks, which stays in the L2 cache.
constexpr std::size_t TextBytes = 256_KiB;

void CountText(benchmark::State& state, const CountingKernel* kernel)
{
    // A kernel the processor lacks instructions for is reported and skipped, not run.
    if (!RunsHere(*kernel)) {
        state.SkipWithError("this processor cannot run the kernel");
        return;
    }
    std::vector<unsigned char> text(TextBytes);
    FillEnglishText(text.data(), text.size(), 1);
    for (auto _ : state) {
        // Zeroing the counts is timed with the kernel; filling the text is not.
        LetterCounts counts = {};
        kernel->count(text.data(), text.size(), counts);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TextBytes));
}

int RegisterKernels()
{
    for (int k = 0; k < CountingKernelCount; ++k)
        benchmark::RegisterBenchmark(CountingKernels[k].name, CountText, &CountingKernels[k]);
    return 0;
}

const int registered = RegisterKernels();

} // namespace

BENCHMARK_MAIN();
