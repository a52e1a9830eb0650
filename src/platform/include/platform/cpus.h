#pragma once

// How many CPUs this process may run on: its affinity mask, where the
// platform has one.
int UsableCpuCount();
