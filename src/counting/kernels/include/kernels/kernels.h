#pragma once

// The kernels that count the letters of a block of bytes. Each lives in a
// file of its own, built for its instruction set; the portable one defines
// the count, and every other must give exactly its counts.
//
// To add a kernel, or an architecture:
//   1. write its file in src/counting/kernels/, with one function of the
//      CountingFunction type (sliced.h there holds the bit-sliced count for
//      any vector instruction set);
//   2. declare it below, and give it one line in the table of registry.cpp,
//      fastest first, naming the CpuFeature it needs; a new feature goes in
//      cpu.h and gets its case in cpu.cpp (the compiler names a feature
//      without one);
//   3. give it its line, with its instruction set's flags, in the table of
//      src/counting/kernels/CMakeLists.txt;
//   4. add the processors that have it, and those that lack it, to the
//      table of simulated processors in tests/counting/kernels/kernel_test.cpp;
//   5. name it in the kernel list of bench/kernel_speeds.
// The tests and the fuzz target set every registered kernel that the
// processor runs against the portable one by themselves.

#include <cstddef>

#include "base/letters.h"
#include "kernels/cpu.h"

// The byte that ends the data, as text mode reads a file on Windows.
constexpr unsigned char EndOfData = 0x1A;

// Adds to counts the number of each letter A to Z, capital and small
// together, in the bytes before the first EndOfData (every other byte is
// skipped), and returns how many bytes that is: length where there is no
// EndOfData.
using CountingFunction = std::size_t (*)(const unsigned char* bytes, std::size_t length, LetterCounts& counts);

// The kernels, each in the file of its name, built where its architecture is.
std::size_t CountLettersPortable(const unsigned char* bytes, std::size_t length, LetterCounts& counts);
std::size_t CountLettersSsse3(const unsigned char* bytes, std::size_t length, LetterCounts& counts);
std::size_t CountLettersAvx2(const unsigned char* bytes, std::size_t length, LetterCounts& counts);
std::size_t CountLettersAvx512vbmi(const unsigned char* bytes, std::size_t length, LetterCounts& counts);
std::size_t CountLettersAvx512bw(const unsigned char* bytes, std::size_t length, LetterCounts& counts);
std::size_t CountLettersNeon(const unsigned char* bytes, std::size_t length, LetterCounts& counts);

struct CountingKernel {
    const char* name;
    CountingFunction count;
    CpuFeature needs;
};

// Every kernel built into this program, fastest first. The last needs
// nothing of the processor, which the build checks.
extern const CountingKernel* const CountingKernels;
extern const int CountingKernelCount;

bool RunsHere(const CountingKernel& kernel);
// The fastest kernel that a processor with the features that cpuHas says it
// has can execute; FastestKernel, that of the processor running the program.
const CountingKernel& FastestKernelFor(bool (*cpuHas)(CpuFeature));
const CountingKernel& FastestKernel();
