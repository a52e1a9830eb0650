#pragma once

// A descriptor that is non-blocking refuses for a while what it cannot do at
// once; the caller waits until it can, instead of failing.

#include <poll.h>

#include <cerrno>

// Whether the errno of a failed call means that the descriptor would block.
inline bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Waits until the descriptor is ready for events (POLLIN, POLLOUT).
inline void WaitUntilReady(int descriptor, short events)
{
    pollfd ready{descriptor, events, 0};
    while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
}
