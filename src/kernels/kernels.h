#pragma once

// The kernels that count the letters of a block of bytes. Each lives in a
// file of its own, built for its instruction set; the portable one defines
// the count, and every other must give exactly its counts.
//
// To add a kernel, or an architecture:
//   1. write its file here, with one function of the LetterCounter type
//      (sliced.h holds the bit-sliced count for any vector instruction set);
//   2. give it one line in the table of registry.cpp, fastest first, naming
//      the CpuFeature it needs (add the feature to cpu.h and cpu.cpp if it is
//      new), and its declaration just above the table;
//   3. list the file, with the compiler flags of its instruction set, where
//      CMakeLists.txt lists the kernels of its architecture.
// The tests and the fuzz target set every registered kernel that the
// processor runs against the portable one by themselves.

#include <cstddef>

#include "cpu.h"
#include "letters.h"

// Adds to counts the number of each letter A to Z, capital and small
// together, in the bytes; every other byte is skipped.
using LetterCounter = void (*)(const unsigned char* bytes, std::size_t length, LetterCounts& counts);

void CountLettersPortable(const unsigned char* bytes, std::size_t length, LetterCounts& counts);

struct CountingKernel {
    const char* name;
    LetterCounter count;
    CpuFeature needs;
};

// Every kernel built into this program, fastest first. The last needs
// nothing of the processor, which the build checks.
extern const CountingKernel* const CountingKernels;
extern const int CountingKernelCount;

bool RunsHere(const CountingKernel& kernel);
// The fastest kernel that the processor running the program can execute.
const CountingKernel& FastestKernel();
