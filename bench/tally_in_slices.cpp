// Counts the letters of a file read in the number of slices given (1: one
// thread), so that the size from which slices pay can be measured.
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
    TallyResult result =
        TallySlices(file, RegularFileSize(file), slices > 0 ? slices : 1, FastestKernel().count, counts);
    CloseInputFile(file);
    return result == TallyResult::Complete ? 0 : 1;
}
