// Loaded into the program under test (LD_PRELOAD), it makes the reads of
// the data's files fail as a failing disk or file system would; the
// system's own (under /proc and /sys, the control groups') and the shim's
// answers are read as they are:
//   LETTERCHART_FAULT_AT=N     every read whose bytes take in the file's
//                              byte N fails with EIO, whatever its size;
//   LETTERCHART_FAULT_POSITIONED=E   every positioned read fails with the
//                              errno E, as where the file system refuses
//                              to read by position;
//   LETTERCHART_FAULT_EMPTY_AT=N   a read that takes in the file's byte N
//                              gives only the bytes before it, and one from
//                              N gives nothing, as if the file ended there,
//                              though reads beyond it give their bytes;
//   LETTERCHART_FAULT_AGAIN=1  every read fails with EAGAIN, as a file
//                              system may answer however long one waits;
//   LETTERCHART_FAULT_NO_MEMORY=1  no page-aligned block can be had
//                              (an anonymous mmap), as under a tight limit;
//   LETTERCHART_FAULT_LARGEST_BLOCK=N  no page-aligned block of more than N
//                              bytes can be had;
//   LETTERCHART_FAULT_DELAY=MS every read takes MS milliseconds more, as
//                              from a slow disk or a network;
//   LETTERCHART_FAULT_DISK=B   every disk says it spins (B is 1) or not
//                              (0), whatever the disk under the file;
//   LETTERCHART_FAULT_UNCACHED=1   no page of a file is in the page cache,
//                              as far as mincore tells.
// Beside them, LETTERCHART_FAULT_LOG=PATH adds a line to the file at PATH
// for each read of a data file, positioned ("pread") or not ("read"),
// for each thread started ("thread"), and for each handle of its own that
// a thread opens on the file ("reopen"), with the thread that made the call
// and, for a read, its offset in the file and its length, so that a test
// sees how the program reads.
// The shim defines the calls of 32-bit offsets and those of 64-bit ones by
// their own names, whatever offsets the build asks for.
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char AnswerName[] = "letterchart-answer";

bool IsSystemFileSystem(int descriptor)
{
    struct statfs system;
    if (fstatfs(descriptor, &system) != 0)
        return false;
    auto type = static_cast<unsigned long>(system.f_type);
    return type == PROC_SUPER_MAGIC || type == SYSFS_MAGIC || type == CGROUP_SUPER_MAGIC || type == CGROUP2_SUPER_MAGIC;
}

bool IsAnswer(int descriptor)
{
    char link[64], target[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    ssize_t length = readlink(link, target, sizeof target - 1);
    if (length < 0)
        return false;
    target[length] = '\0';
    return std::strstr(target, AnswerName) != nullptr;
}

// A regular file that holds data the program reads, not one of the
// system's files nor an answer of the shim's.
bool IsDataFile(int descriptor)
{
    struct stat status;
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && !IsSystemFileSystem(descriptor) &&
           !IsAnswer(descriptor);
}

void DelayRead()
{
    if (const char* delay = std::getenv("LETTERCHART_FAULT_DELAY"))
        usleep(static_cast<useconds_t>(std::atoi(delay)) * 1000);
}

// Whether a read of a data file, of length bytes from offset, is to fail,
// and with what.
int FaultOf(off_t offset, std::size_t length, bool positioned)
{
    DelayRead();
    if (const char* refused = std::getenv("LETTERCHART_FAULT_POSITIONED"); positioned && refused != nullptr)
        return std::atoi(refused);
    if (std::getenv("LETTERCHART_FAULT_AGAIN") != nullptr)
        return EAGAIN;
    const char* at = std::getenv("LETTERCHART_FAULT_AT");
    if (at == nullptr || length == 0)
        return 0;
    off_t fault = std::atoll(at);
    return offset <= fault && fault - offset < static_cast<off_t>(length) ? EIO : 0;
}

// The length that a read of a data file, of length bytes from offset, may
// give.
std::size_t LengthGiven(off_t offset, std::size_t length)
{
    const char* empty = std::getenv("LETTERCHART_FAULT_EMPTY_AT");
    if (empty == nullptr)
        return length;
    off_t end = std::atoll(empty);
    return offset <= end && end - offset < static_cast<off_t>(length) ? static_cast<std::size_t>(end - offset) : length;
}

void Log(const char* what, off_t offset = 0, std::size_t bytes = 0)
{
    const char* path = std::getenv("LETTERCHART_FAULT_LOG");
    if (path == nullptr)
        return;
    char line[96];
    int length = std::snprintf(line, sizeof line, "%s %ld %lld %zu\n", what, static_cast<long>(gettid()),
                               static_cast<long long>(offset), bytes);
    int log = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (log >= 0 && write(log, line, static_cast<std::size_t>(length)) < 0)
        std::perror(path);
    if (log >= 0)
        close(log);
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

ssize_t Positioned(const char* name, int descriptor, void* buffer, std::size_t length, off_t offset)
{
    auto positioned = Next<ssize_t (*)(int, void*, std::size_t, off_t)>(name);
    if (!IsDataFile(descriptor))
        return positioned(descriptor, buffer, length, offset);
    Log("pread", offset, length);
    if (int error = FaultOf(offset, length, true)) {
        errno = error;
        return -1;
    }
    return positioned(descriptor, buffer, LengthGiven(offset, length), offset);
}

// A mapping as the program asks for it, but where it is one of the
// program's page-aligned blocks (anonymous, not a thread's stack) that the
// faults refuse.
template <typename Offset>
void* MapUnlessRefused(const char* name, void* address, std::size_t bytes, int protection, int flags, int descriptor,
                       Offset offset)
{
    const char* largest = std::getenv("LETTERCHART_FAULT_LARGEST_BLOCK");
    bool block = (flags & MAP_ANONYMOUS) != 0 && (flags & MAP_STACK) == 0;
    if (block && (std::getenv("LETTERCHART_FAULT_NO_MEMORY") != nullptr ||
                  (largest != nullptr && bytes > static_cast<std::size_t>(std::atoll(largest))))) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    return Next<void* (*)(void*, std::size_t, int, int, int, Offset)>(name)(address, bytes, protection, flags,
                                                                            descriptor, offset);
}

bool StartsWith(const char* text, const char* start)
{
    return std::strncmp(text, start, std::strlen(start)) == 0;
}

bool EndsWith(const char* text, const char* end)
{
    std::size_t length = std::strlen(text), endLength = std::strlen(end);
    return length >= endLength && std::strcmp(text + length - endLength, end) == 0;
}

// A file in memory that holds the answer given.
int FileHolding(const char* answer)
{
    int file = static_cast<int>(syscall(SYS_memfd_create, AnswerName, 0));
    std::size_t length = std::strlen(answer);
    if (file >= 0 && (write(file, answer, length) != static_cast<ssize_t>(length) || lseek(file, 0, SEEK_SET) != 0)) {
        close(file);
        return -1;
    }
    return file;
}

// The fortified builds of some compilers call __open_2 and __open64_2,
// which take no mode.
int OpenAsAnswered(const char* name, const char* path, int flags, int mode)
{
    const char* disk = std::getenv("LETTERCHART_FAULT_DISK");
    if (disk != nullptr && StartsWith(path, "/sys/dev/block/") && EndsWith(path, "/rotational"))
        return FileHolding(disk);
    if (StartsWith(path, "/proc/self/fd/"))
        Log("reopen");
    if (name[0] == '_')
        return Next<int (*)(const char*, int)>(name)(path, flags);
    return Next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
}

int ModeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, int) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    int mode = ModeOf(flags, arguments);
    va_end(arguments);
    return OpenAsAnswered("open", path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    int mode = ModeOf(flags, arguments);
    va_end(arguments);
    return OpenAsAnswered("open64", path, flags, mode);
}

ssize_t read(int descriptor, void* buffer, std::size_t length)
{
    auto inTurn = Next<ssize_t (*)(int, void*, std::size_t)>("read");
    if (!IsDataFile(descriptor))
        return inTurn(descriptor, buffer, length);
    off_t offset = lseek(descriptor, 0, SEEK_CUR);
    Log("read", offset, length);
    if (int error = FaultOf(offset, length, false)) {
        errno = error;
        return -1;
    }
    return inTurn(descriptor, buffer, LengthGiven(offset, length));
}

ssize_t pread(int descriptor, void* buffer, std::size_t length, off_t offset)
{
    return Positioned("pread", descriptor, buffer, length, offset);
}

ssize_t pread64(int descriptor, void* buffer, std::size_t length, off_t offset)
{
    return Positioned("pread64", descriptor, buffer, length, offset);
}

int __open_2(const char* path, int flags)
{
    return OpenAsAnswered("__open_2", path, flags, 0);
}

int __open64_2(const char* path, int flags)
{
    return OpenAsAnswered("__open64_2", path, flags, 0);
}

int mincore(void* address, std::size_t length, unsigned char* resident)
{
    int told = Next<int (*)(void*, std::size_t, unsigned char*)>("mincore")(address, length, resident);
    if (told == 0 && std::getenv("LETTERCHART_FAULT_UNCACHED") != nullptr)
        std::memset(resident, 0, (length + static_cast<std::size_t>(getpagesize()) - 1) / getpagesize());
    return told;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument)
{
    Log("thread");
    return Next<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>("pthread_create")(
        thread, attributes, start, argument);
}

void* mmap(void* address, std::size_t bytes, int protection, int flags, int descriptor, off_t offset)
{
    return MapUnlessRefused("mmap", address, bytes, protection, flags, descriptor, offset);
}

void* mmap64(void* address, std::size_t bytes, int protection, int flags, int descriptor, off64_t offset)
{
    return MapUnlessRefused("mmap64", address, bytes, protection, flags, descriptor, offset);
}
}
