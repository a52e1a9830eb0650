#pragma once

// A descriptor that is non-blocking refuses for a while what it cannot do at
// once; the caller waits until it can, instead of failing. Where waiting
// cannot help, the refusal is a failure like any other.

#include <poll.h>
#include <sys/stat.h>

#include <cerrno>

// Whether the errno of a failed call means that the descriptor would block.
inline bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Whether no wait can make the descriptor ready: a regular file always
// polls ready, as it does on a file system that answers EAGAIN all the same.
inline bool IsRegularFile(int descriptor)
{
    struct stat status;
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// Waits until the descriptor is ready for events (POLLIN, POLLOUT); false
// where no wait can make it so.
inline bool WaitUntilReady(int descriptor, short events)
{
    if (IsRegularFile(descriptor))
        return false;
    pollfd ready{descriptor, events, 0};
    while (poll(&ready, 1, -1) < 0)
        if (errno != EINTR)
            return false;
    return true;
}
