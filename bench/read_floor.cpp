// The reading floor: reads a file by the threads given, each taking the
// next chunk from a shared counter and reading it by position into a
// page-aligned block of its own, as cat's buffer is, and counts nothing.
// Nothing of letterchart's own code runs here: the plan of threads, blocks
// and chunks comes on the command line (letterchart_read_plan prints
// letterchart's), so that the floor is the system's copy alone.
//   letterchart_read_floor FILE THREADS BLOCK_BYTES CHUNK_BYTES
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

struct Floor {
    int file;
    off_t size;
    std::size_t blockBytes;
    off_t chunkBytes;
    std::atomic<off_t> nextChunk{0};
    std::atomic<bool> failed{false};
};

bool ReadSpan(const Floor& floor, unsigned char* block, off_t offset, off_t end)
{
    while (offset < end) {
        std::size_t wanted = end - offset < static_cast<off_t>(floor.blockBytes)
                                 ? static_cast<std::size_t>(end - offset)
                                 : floor.blockBytes;
        ssize_t got = pread(floor.file, block, wanted, offset);
        if (got <= 0)
            return got == 0;
        offset += got;
    }
    return true;
}

void ReadChunks(Floor& floor)
{
    void* block = nullptr;
    if (posix_memalign(&block, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), floor.blockBytes) != 0) {
        floor.failed = true;
        return;
    }
    for (off_t chunk; (chunk = floor.nextChunk.fetch_add(1)) * floor.chunkBytes < floor.size;) {
        off_t offset = chunk * floor.chunkBytes;
        off_t end = floor.size - offset <= floor.chunkBytes ? floor.size : offset + floor.chunkBytes;
        if (!ReadSpan(floor, static_cast<unsigned char*>(block), offset, end))
            floor.failed = true;
    }
    std::free(block);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5)
        return 2;
    Floor floor;
    floor.file = open(argv[1], O_RDONLY);
    struct stat status;
    if (floor.file < 0 || fstat(floor.file, &status) != 0)
        return 1;
    floor.size = status.st_size;
    int threads = std::atoi(argv[2]);
    floor.blockBytes = std::strtoul(argv[3], nullptr, 10);
    floor.chunkBytes = std::strtoll(argv[4], nullptr, 10);
    if (threads < 1 || floor.blockBytes == 0 || floor.chunkBytes <= 0)
        return 2;
    std::vector<std::thread> others;
    for (int thread = 1; thread < threads; ++thread)
        others.emplace_back(ReadChunks, std::ref(floor));
    ReadChunks(floor);
    for (std::thread& thread : others)
        thread.join();
    close(floor.file);
    return floor.failed ? 1 : 0;
}
