// Counts the letters of a file read by the number of threads given (1: in
// turn), so that the size from which threads pay, and how many pay, can be
// measured.
#include <cstdlib>

#include "kernels/kernels.h"
#include "tally.h"

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    int threads = std::atoi(argv[2]);
    InputFile file;
    if (!OpenInputFile(argv[1], file))
        return 1;
    LetterCounts counts = {};
    TallyResult result = threads > 1 ? TallyInChunks(file, RegularFileSize(file), threads, FastestKernel().count, counts)
                                     : TallyInTurn(file, FastestKernel().count, counts);
    CloseInputFile(file);
    return result == TallyResult::Complete ? 0 : 1;
}
