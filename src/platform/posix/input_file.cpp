#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/sysmacros.h>
#endif

#include <cerrno>
#include <cstdio>

#include "spinning_disk.h"
#include "wait.h"

namespace {

int Descriptor(const InputFileView& file)
{
    return static_cast<int>(file.handle);
}

// Whether the page that holds the byte at the position is in the page
// cache, as the system tells without reading it; false where it cannot
// tell. A read that must not wait would tell too, but it starts the disk's
// read-ahead there, which slows the reading of the file from its start.
bool IsCached(int descriptor, off_t position)
{
#if defined(__linux__)
    long pageBytes = sysconf(_SC_PAGESIZE);
    if (pageBytes <= 0)
        return false;
    off_t page = position - position % pageBytes;
    void* mapped = mmap(nullptr, static_cast<std::size_t>(pageBytes), PROT_READ, MAP_SHARED, descriptor, page);
    if (mapped == MAP_FAILED)
        return false;
    unsigned char resident = 0;
    bool cached = mincore(mapped, static_cast<std::size_t>(pageBytes), &resident) == 0 && (resident & 1) != 0;
    munmap(mapped, static_cast<std::size_t>(pageBytes));
    return cached;
#else
    (void)descriptor, (void)position;
    return false;
#endif
}

} // namespace

bool OpenInputFile(const char* path, InputFile& file)
{
    int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        close(descriptor);
        return false;
    }
    file = OwnedInputFile({descriptor, 0});
    return true;
}

bool OpenStandardInput(InputFile& file)
{
    struct stat status;
    if (fstat(STDIN_FILENO, &status) != 0 || S_ISDIR(status.st_mode))
        return false;
    off_t start = lseek(STDIN_FILENO, 0, SEEK_CUR);
    file = BorrowedInputFile({STDIN_FILENO, start > 0 ? start : 0});
    return true;
}

// Only a character device may be a terminal: no other file is opened to
// ask, and none becomes the controlling terminal for being asked.
bool DataIsTyped(const char* path)
{
    if (path == nullptr)
        return isatty(STDIN_FILENO) == 1;
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    int descriptor = open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    bool terminal = descriptor >= 0 && isatty(descriptor) == 1;
    if (descriptor >= 0)
        close(descriptor);
    return terminal;
}

InputFile InputFileForThread(const InputFileView& file)
{
    return BorrowedInputFile(file);
}

// Opening the descriptor's own entry under /proc reaches its file whatever
// became of the file's name since; a file reached there that is not the
// same one (another /proc) is closed again.
InputFile InputFileOfItsOwn(const InputFileView& file)
{
#if defined(__linux__)
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", Descriptor(file));
    int own = open(path, O_RDONLY | O_CLOEXEC);
    struct stat opened, status;
    if (own >= 0 && fstat(own, &opened) == 0 && fstat(Descriptor(file), &status) == 0 &&
        opened.st_dev == status.st_dev && opened.st_ino == status.st_ino)
        return OwnedInputFile({own, file.start});
    if (own >= 0)
        close(own);
#endif
    return BorrowedInputFile(file);
}

bool IsOnSpinningDisk(const InputFileView& file)
{
#if defined(__linux__)
    struct stat status;
    return fstat(Descriptor(file), &status) == 0 && SpinningDiskAt("", major(status.st_dev), minor(status.st_dev));
#else
    (void)file;
    return false;
#endif
}

void CloseInputHandle(std::intptr_t handle) noexcept
{
    close(static_cast<int>(handle));
}

std::int64_t RegularFileSize(const InputFileView& file)
{
    struct stat status;
    if (fstat(Descriptor(file), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size > file.start ? status.st_size - file.start : 0;
}

// A sample stands in each sixteenth of the file, each at another place in
// it, so that stripes of the page cache do not all fall alike.
int CachedSamples(const InputFileView& file, std::int64_t length)
{
    std::int64_t stretch = length / CacheSamples;
    int cached = 0;
    for (int sample = 0; sample < CacheSamples; ++sample) {
        std::int64_t offset = stretch * sample + stretch / CacheSamples * (sample * 5 % CacheSamples);
        cached += IsCached(Descriptor(file), static_cast<off_t>(file.start + offset));
    }
    return cached;
}

// One mapping for each window of stretches, so that a file larger than the
// address space has room is asked in parts, and each stretch costs one call.
void MarkCachedStretches(const InputFileView& file, std::int64_t length, std::int64_t stretchBytes,
                         std::uint64_t* cached)
{
#if defined(__linux__)
    constexpr std::int64_t WindowBytes = std::int64_t{256} << 20;
    long pageBytes = sysconf(_SC_PAGESIZE);
    std::int64_t window = WindowBytes / stretchBytes > 0 ? WindowBytes / stretchBytes * stretchBytes : stretchBytes;
    for (std::int64_t offset = 0; pageBytes > 0 && offset < length; offset += window) {
        std::int64_t end = length - offset < window ? length : offset + window;
        off_t start = static_cast<off_t>(file.start + offset);
        off_t mapStart = start - start % pageBytes;
        std::size_t mapped = static_cast<std::size_t>(start - mapStart + (end - offset));
        void* map = mmap(nullptr, mapped, PROT_READ, MAP_SHARED, Descriptor(file), mapStart);
        if (map == MAP_FAILED)
            return;
        for (std::int64_t at = offset; at < end; at += stretchBytes) {
            std::int64_t middle =
                start - mapStart + (at - offset) + ((end - at < stretchBytes ? end - at : stretchBytes) / 2);
            unsigned char resident = 0;
            std::int64_t stretch = at / stretchBytes;
            if (mincore(static_cast<unsigned char*>(map) + (middle - middle % pageBytes),
                        static_cast<std::size_t>(pageBytes), &resident) == 0 &&
                (resident & 1) != 0)
                MarkStretchCached(cached, stretch);
        }
        munmap(map, mapped);
    }
#else
    (void)file, (void)length, (void)stretchBytes, (void)cached;
#endif
}

// A descriptor that polls ready and still answers EAGAIN would keep a wait
// for it spinning: one wait a read.
BytesRead ReadInputFile(const InputFileView& file, unsigned char* buffer, std::size_t length, std::int64_t offset)
{
    for (bool waited = false;;) {
        ssize_t got = offset < 0 ? read(Descriptor(file), buffer, length)
                                 : pread(Descriptor(file), buffer, length, static_cast<off_t>(file.start + offset));
        if (got >= 0)
            return {ReadOutcome::Read, static_cast<std::size_t>(got)};
        if (errno == EINTR)
            continue;
        if (WouldBlock(errno) && !waited && WaitUntilReady(Descriptor(file), POLLIN)) {
            waited = true;
            continue;
        }
        // A pipe, or a file that its file system will not read by position.
        if (offset >= 0 && (errno == ESPIPE || errno == EINVAL))
            return {ReadOutcome::NotByPosition, 0};
        return {ReadOutcome::Failed, 0};
    }
}
