#pragma once

// Whether the block device major:minor says that it spins, as Linux tells
// in its queue's "rotational" (for a partition, its disk's): false where
// there is no such device (a network's or a memory's file system) or it
// cannot be read. root stands before /sys, "" on a running system.
bool SpinningDiskAt(const char* root, unsigned major, unsigned minor);
