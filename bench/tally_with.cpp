// Counts the letters of a file as letterchart does, with the kernel named,
// so that a whole run can be timed with each kernel the processor has.
#include <cstdio>
#include <cstring>

#include "counting/tally.h"
#include "kernels/kernels.h"

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    for (int k = 0; k < CountingKernelCount; ++k) {
        if (std::strcmp(CountingKernels[k].name, argv[1]) == 0) {
            LetterCounts counts = {};
            return TallyFile(argv[2], CountingKernels[k].count, counts) == TallyOutcome::Counted ? 0 : 1;
        }
    }
    std::fprintf(stderr, "no kernel %s\n", argv[1]);
    return 2;
}
