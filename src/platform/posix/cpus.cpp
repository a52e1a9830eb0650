#include "platform/cpus.h"

#include <unistd.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include "cpu_quota.h"

namespace {

int AffinityCpuCount()
{
#if defined(__linux__)
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0)
        return CPU_COUNT(&cpus);
#endif
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

} // namespace

// Threads past a quota only wait for their turn, and the whole group waits
// with them once the quota is spent.
int UsableCpuCount()
{
    int cpus = AffinityCpuCount();
    int quota = CpuQuotaCpus("");
    return quota > 0 && quota < cpus ? quota : cpus;
}
