// Loaded into the program under test (LD_PRELOAD), it makes the reads of
// regular files fail as a failing disk or file system would:
//   LETTERCHART_FAULT_AT=N     every read whose bytes take in the file's
//                              byte N fails with EIO, whatever its size;
//   LETTERCHART_FAULT_POSITIONED=E   every positioned read fails with the
//                              errno E, as where the file system refuses
//                              to read by position.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool IsRegularFile(int descriptor)
{
    struct stat status;
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// Whether a read of length bytes from offset is to fail, and with what.
int FaultOf(int descriptor, off_t offset, std::size_t length, bool positioned)
{
    if (!IsRegularFile(descriptor))
        return 0;
    if (const char* refused = std::getenv("LETTERCHART_FAULT_POSITIONED"); positioned && refused != nullptr)
        return std::atoi(refused);
    const char* at = std::getenv("LETTERCHART_FAULT_AT");
    if (at == nullptr || length == 0)
        return 0;
    off_t fault = std::atoll(at);
    return offset <= fault && fault - offset < static_cast<off_t>(length) ? EIO : 0;
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

ssize_t Positioned(const char* name, int descriptor, void* buffer, std::size_t length, off_t offset)
{
    if (int error = FaultOf(descriptor, offset, length, true)) {
        errno = error;
        return -1;
    }
    return Next<ssize_t (*)(int, void*, std::size_t, off_t)>(name)(descriptor, buffer, length, offset);
}

ssize_t PositionedVector(const char* name, int descriptor, const iovec* vector, int count, off_t offset, int flags)
{
    std::size_t length = 0;
    for (int i = 0; i < count; ++i)
        length += vector[i].iov_len;
    if (int error = FaultOf(descriptor, offset, length, true)) {
        errno = error;
        return -1;
    }
    return Next<ssize_t (*)(int, const iovec*, int, off_t, int)>(name)(descriptor, vector, count, offset, flags);
}

} // namespace

extern "C" {

ssize_t read(int descriptor, void* buffer, std::size_t length)
{
    if (int error = FaultOf(descriptor, lseek(descriptor, 0, SEEK_CUR), length, false)) {
        errno = error;
        return -1;
    }
    return Next<ssize_t (*)(int, void*, std::size_t)>("read")(descriptor, buffer, length);
}

ssize_t pread(int descriptor, void* buffer, std::size_t length, off_t offset)
{
    return Positioned("pread", descriptor, buffer, length, offset);
}

ssize_t pread64(int descriptor, void* buffer, std::size_t length, off_t offset)
{
    return Positioned("pread64", descriptor, buffer, length, offset);
}

ssize_t preadv2(int descriptor, const iovec* vector, int count, off_t offset, int flags)
{
    return PositionedVector("preadv2", descriptor, vector, count, offset, flags);
}

ssize_t preadv64v2(int descriptor, const iovec* vector, int count, off_t offset, int flags)
{
    return PositionedVector("preadv64v2", descriptor, vector, count, offset, flags);
}
}
