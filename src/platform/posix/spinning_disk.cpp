#include "spinning_disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

namespace {

// The first byte of the file, or 0 where there is none: read by hand, as
// the C library's streams would take a buffer from the heap.
char FirstByte(const char* path)
{
    int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char byte = 0;
    if (read(file, &byte, 1) != 1)
        byte = 0;
    close(file);
    return byte;
}

} // namespace

bool SpinningDiskAt(const char* root, unsigned major, unsigned minor)
{
    // A partition's own folder has no queue: its disk's folder holds it.
    for (const char* queue : {"queue", "../queue"}) {
        char path[1024];
        int length =
            std::snprintf(path, sizeof path, "%s/sys/dev/block/%u:%u/%s/rotational", root, major, minor, queue);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof path)
            return false;
        if (char byte = FirstByte(path))
            return byte == '1';
    }
    return false;
}
