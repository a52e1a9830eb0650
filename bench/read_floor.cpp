// The reading floor: reads a file as letterchart does, by as many threads
// as letterchart would start here (or the number given), each taking
// chunks from a shared counter and reading them by position into its own
// block, and counts nothing.
#include <atomic>
#include <cstdlib>
#include <vector>

#include "chunks.h"
#include "platform/cpus.h"
#include "platform/input_file.h"
#include "platform/threads.h"
#include "tally.h"

namespace {

struct Floor {
    InputFile file;
    std::int64_t size;
    ChunkPlan plan;
    std::size_t blockBytes;
    std::atomic<std::int64_t> nextChunk{0};
    std::atomic<bool> failed{false};
};

void ReadChunks(void* argument)
{
    Floor& floor = *static_cast<Floor*>(argument);
    std::vector<unsigned char> block(floor.blockBytes);
    for (std::int64_t chunk; (chunk = floor.nextChunk.fetch_add(1)) < floor.plan.chunks;) {
        ChunkSpan span = SpanOfChunk(floor.plan, floor.size, chunk);
        for (std::int64_t offset = span.offset; offset < span.end;) {
            std::int64_t left = span.end - offset;
            long got = ReadInputFile(floor.file, block.data(),
                                     left < static_cast<std::int64_t>(block.size()) ? static_cast<std::size_t>(left)
                                                                                     : block.size(),
                                     offset);
            if (got <= 0) {
                floor.failed = got < 0;
                break;
            }
            offset += got;
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3)
        return 2;
    Floor floor;
    if (!OpenInputFile(argv[1], floor.file))
        return 1;
    floor.size = RegularFileSize(floor.file);
    int threads = argc == 3 ? std::atoi(argv[2]) : ThreadCount(floor.size, UsableCpuCount());
    if (threads < 1)
        return 2;
    floor.plan = PlanChunks(floor.size);
    floor.blockBytes = BlockBytesFor(threads);
    std::vector<ThreadHandle> handles(static_cast<std::size_t>(threads));
    int started = 1;
    while (started < threads && StartThread(handles[static_cast<std::size_t>(started)], ReadChunks, &floor,
                                            ThreadStackBytes()))
        ++started;
    ReadChunks(&floor);
    for (int thread = 1; thread < started; ++thread)
        JoinThread(handles[static_cast<std::size_t>(thread)]);
    CloseInputFile(floor.file);
    return floor.failed ? 1 : 0;
}
