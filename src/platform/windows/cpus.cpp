/*
 * Counts the processors in the process's affinity mask, or gives 1 where it cannot be read.
 */
#include "platform/cpus.h"

#include <windows.h>

int UsableCpuCount()
{
    DWORD_PTR process, system;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        return 1;
    int cpus = 0;
    // Each round clears the lowest set bit: 12, 8, 0 counts two.
    for (; process != 0; process &= process - 1)
        ++cpus;
    return cpus > 0 ? cpus : 1;
}
