#pragma once

#include <string>

// Writes the bytes to a new file in the test's temporary folder and returns
// its path.
std::string WriteFixture(const std::string& name, const std::string& bytes);
