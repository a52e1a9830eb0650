#pragma once

#include <cstddef>

#include "letters.h"

// Adds to counts the number of each letter A to Z, capital and small
// together, in the bytes; every other byte is skipped.
using LetterCounter = void (*)(const unsigned char* bytes, std::size_t length, LetterCounts& counts);

// The definition of the count; every other kernel gives exactly its counts.
void CountLettersPortable(const unsigned char* bytes, std::size_t length, LetterCounts& counts);

struct CountingKernel {
    const char* name;
    LetterCounter count;
    bool (*runsHere)();
};

// Every kernel built into this program, fastest first. The last is the
// portable one, which runs everywhere.
extern const CountingKernel CountingKernels[];
extern const int CountingKernelCount;

// The fastest kernel that the processor running the program can execute.
const CountingKernel& FastestKernel();
