#pragma once

// A descriptor that the program opens for itself must not take the place of
// a standard stream that is closed: were it 0, say, a read of standard
// input would read it.

#include <fcntl.h>
#include <unistd.h>

// The first descriptor above standard error.
constexpr int FirstFreeDescriptor = 3;

// The descriptor, moved above the standard streams where it is one of
// theirs, closing on exec; a failed open (-1) stays as it is.
inline int AboveStandardStreams(int descriptor)
{
    if (descriptor < 0 || descriptor >= FirstFreeDescriptor)
        return descriptor;
    int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, FirstFreeDescriptor);
    close(descriptor);
    return moved;
}
