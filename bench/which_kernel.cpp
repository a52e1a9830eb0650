// Prints the name of the kernel that letterchart counts with on this
// processor, and with --all the names of every kernel it can run.
#include <cstdio>
#include <cstring>

#include "kernels/kernels.h"

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--all") == 0) {
        for (int k = 0; k < CountingKernelCount; ++k)
            if (RunsHere(CountingKernels[k]))
                std::puts(CountingKernels[k].name);
    } else {
        std::puts(FastestKernel().name);
    }
    return 0;
}
