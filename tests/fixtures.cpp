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
