// Drops a file's pages from the page cache, so that the next read of it
// comes from the disk.
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    int file = open(argv[1], O_RDONLY);
    if (file < 0)
        return 1;
    fdatasync(file);
    int error = posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
    close(file);
    return error == 0 ? 0 : 1;
}
