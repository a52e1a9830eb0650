#include "fixtures.h"

#include <gtest/gtest.h>

#include <fstream>

std::string WriteFixture(const std::string& name, const std::string& bytes)
{
    std::string path = testing::TempDir() + "letterchart_" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    file.close();
    EXPECT_TRUE(file) << "cannot write " << path;
    return path;
}

std::vector<unsigned char> MixedBytes(std::size_t length, std::uint32_t seed)
{
    std::vector<unsigned char> bytes(length);
    for (unsigned char& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        std::uint32_t pick = seed >> 16;
        byte = static_cast<unsigned char>(pick % 3 == 0 ? pick >> 8 : (pick % 2 ? 'a' : 'A') + (pick >> 8) % 26);
    }
    return bytes;
}
