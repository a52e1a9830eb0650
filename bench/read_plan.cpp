// Prints how letterchart would read the file here: its threads, the bytes
// of each thread's block and of each chunk, for the reading floor to take.
#include <cstdio>

#include "chunks.h"
#include "platform/input_file.h"

int main(int argc, char* argv[])
{
    InputFile file;
    if (argc != 2 || !OpenInputFile(argv[1], file))
        return 2;
    std::int64_t size = RegularFileSize(file.view);
    ReadingPlan plan = PlanReading(file.view, size);
    std::printf("%d %zu %lld\n", plan.threads, BlockBytesFor(plan.threads),
                static_cast<long long>(PlanChunks(size).chunkBytes));
    return 0;
}
