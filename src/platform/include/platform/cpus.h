#pragma once

// How many CPUs this process may run on: its affinity mask, where the
// platform has one, and no more than a CPU quota of its control groups
// allows (Linux).
int UsableCpuCount();
