/*
 * Counts the processors the calling thread may run on (Linux), or else those online, and gives at
 * least 1.
 */
#include "platform/cpus.h"

#include <unistd.h>
#if defined(__linux__)
#include <sched.h>
#endif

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
