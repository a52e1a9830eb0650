// Counts the letters of a file read in the number of slices given (0: in
// turn, by one thread), so that the size from which slices pay can be
// measured.
#include <cstdio>
#include <cstdlib>

#include "kernels/kernels.h"
#include "tally.h"

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    int slices = std::atoi(argv[2]);
    InputFile file;
    if (!OpenInputFile(argv[1], file))
        return 1;
    LetterCounts counts = {};
    std::int64_t size = slices > 0 ? RegularFileSize(file) : 0;
    TallyResult result = slices > 0 ? TallySlices(file, size, slices, FastestKernel().count, counts)
                                    : TallySlices(file, 0, 1, FastestKernel().count, counts);
    CloseInputFile(file);
    return result == TallyResult::Complete ? 0 : 1;
}
