#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes the bytes to a new file in the test's temporary folder and returns
// its path.
std::string WriteFixture(const std::string& name, const std::string& bytes);

// Bytes of every value, letters more often than the rest, as in text; the
// same seed gives the same bytes.
std::vector<unsigned char> MixedBytes(std::size_t length, std::uint32_t seed);
