// Drops a file's pages from the page cache, so that the next read of it
// comes from the disk; with STRIPE_BYTES, only every other stripe of that
// many bytes, the first kept, the whole file read into the cache first:
// half the file cached, in stripes.
//   letterchart_drop_pages FILE [STRIPE_BYTES]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

bool ReadWhole(int file)
{
    std::vector<char> block(1 << 20);
    ssize_t got;
    while ((got = read(file, block.data(), block.size())) > 0) {
    }
    return got == 0;
}

bool DropEveryOtherStripe(int file, off_t stripe)
{
    struct stat status;
    if (stripe <= 0 || fstat(file, &status) != 0 || posix_fadvise(file, 0, 0, POSIX_FADV_RANDOM) != 0 ||
        !ReadWhole(file))
        return false;
    for (off_t offset = stripe; offset < status.st_size; offset += 2 * stripe)
        if (posix_fadvise(file, offset, stripe, POSIX_FADV_DONTNEED) != 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3)
        return 2;
    int file = open(argv[1], O_RDONLY);
    if (file < 0)
        return 1;
    fdatasync(file);
    bool dropped = argc == 2 ? posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED) == 0
                             : DropEveryOtherStripe(file, std::strtoll(argv[2], nullptr, 10));
    close(file);
    return dropped ? 0 : 1;
}
