#pragma once

// The CPUs that the control groups' CPU quota lets this process use, as a
// container's limit sets it (docker run --cpus, a Kubernetes limit): the
// quota over its period, rounded up, the least of the limits on the path
// from the process's own group up to the top, in either version of control
// groups; 0 where there is no quota, or it cannot be read. root stands
// before every path read (/proc, the mount points), "" on a running system.
int CpuQuotaCpus(const char* root);
