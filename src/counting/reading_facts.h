#pragma once

// What the plan of a file's reading is made from, as the system tells it.

#include "platform/input_file.h"
#include "reading_plan.h"

// The file's size from where it stands; where the size makes it worth
// asking, which of its chunks are in the page cache, whether its disk says
// it spins and the CPUs this process may use.
ReadingFacts GatherReadingFacts(const InputFileView& file);
