#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/letters.h"

// A case of a table of cases: its name stands in the test's name and in
// test output, instead of its bytes.
struct NamedCase {
    const char* name;
};

std::ostream& operator<<(std::ostream& out, const NamedCase& testCase);

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// Writes the bytes to a new file in the test's temporary folder and returns
// its path; the folders in the name are made too.
std::string WriteFixture(const std::string& name, const std::string& bytes);

// Bytes of every value, letters more often than the rest, as in text; the
// same seed gives the same bytes.
std::vector<unsigned char> MixedBytes(std::size_t length, std::uint32_t seed);
// The same with no byte 0x1A but at the positions given.
std::vector<unsigned char> MixedBytesEndingAt(std::size_t length, std::uint32_t seed,
                                              const std::vector<std::size_t>& ends);
// The portable kernel's counts of the bytes before the first 0x1A.
void CountBeforeEnd(const std::vector<unsigned char>& bytes, LetterCounts& counts);

struct Occurrences {
    char letter;
    std::int64_t count;
};

void SetCounts(const std::vector<Occurrences>& occurrences, LetterCounts& counts);
// Whether the counts are the same, naming each letter that differs.
testing::AssertionResult SameCounts(const LetterCounts& counted, const LetterCounts& expected);
