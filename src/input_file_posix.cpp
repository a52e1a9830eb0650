/*
 * Opens, sizes and reads the input through POSIX descriptors. Sizes and offsets count from start,
 * which is 0 for an opened file and the current position for standard input that can seek. Closing
 * leaves standard input open, as owned is false for it.
 */
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <cerrno>

bool OpenInputFile(const char* path, InputFile& file)
{
    int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    // open succeeds on a directory when only reading is asked for, so the type is checked here.
    if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        close(descriptor);
        return false;
    }
    file.descriptor = descriptor;
    file.owned = true;
    file.start = 0;
    return true;
}

void OpenStandardInput(InputFile& file)
{
    file.descriptor = STDIN_FILENO;
    file.owned = false;
    // On a pipe lseek gives -1, which becomes a start of 0.
    off_t start = lseek(STDIN_FILENO, 0, SEEK_CUR);
    file.start = start > 0 ? start : 0;
}

void CloseInputFile(InputFile& file)
{
    if (file.owned)
        close(file.descriptor);
}

std::int64_t RegularFileSize(const InputFile& file)
{
    struct stat status;
    if (fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size > file.start ? status.st_size - file.start : 0;
}

long ReadInputFile(const InputFile& file, unsigned char* buffer, std::size_t length, std::int64_t offset)
{
    for (;;) {
        // pread leaves the descriptor's position alone, so threads can share it; read moves it on.
        ssize_t got = offset < 0 ? read(file.descriptor, buffer, length)
                                 : pread(file.descriptor, buffer, length, static_cast<off_t>(file.start + offset));
        // A signal that interrupts the read before any data came is no failure: the read is tried
        // again.
        if (got >= 0 || errno != EINTR)
            return static_cast<long>(got);
    }
}

int UsableCpuCount()
{
#if defined(__linux__)
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0)
        return CPU_COUNT(&cpus);
#endif
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}
