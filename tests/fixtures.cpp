#include "fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// The files that this test process wrote, removed when it ends.
struct WrittenFiles {
    std::vector<std::string> paths;
    ~WrittenFiles()
    {
        for (const std::string& path : paths)
            std::remove(path.c_str());
    }
};

WrittenFiles& Written()
{
    static WrittenFiles written;
    return written;
}

} // namespace

std::string WriteFixture(const std::string& name, const std::string& bytes)
{
    // CTest runs tests side by side, each in a process of its own: the
    // process id keeps one test's files apart from another's.
    std::string path = testing::TempDir() + "letterchart_" + std::to_string(getpid()) + "_" + name;
    Written().paths.push_back(path);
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
