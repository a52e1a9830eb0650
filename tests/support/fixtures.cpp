/*
 * Supplies tests with input files on disk, reproducible byte sequences and letter counts to
 * compare. Files go into one folder shared by the whole process, which is made at the first
 * request and records what is put in it so that it can be emptied at exit. The byte makers build
 * on each other: the plain mixture comes first, then its 0x1A bytes are replaced and put back only
 * where a test wants them.
 */
#include "fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "kernels/kernels.h"

namespace {

// The folder of this test process's own, made by mkdtemp in the temporary
// folder, and the files and folders made in it, removed when the process
// ends, the last first: nothing that another run, or another user's, left
// behind can stand in a test's way.
struct RunFolder {
    std::string path;
    // In order of creation, a folder before what is in it. Removal runs backwards because a folder
    // can be removed only once it is empty.
    std::vector<std::string> made;
    RunFolder()
    {
        // mkdtemp overwrites the six X in place, so the string must be writable. It makes the
        // folder for its owner alone, hence the chmod. If either call fails, path stays empty and
        // WriteFixture reports it.
        std::string pattern = testing::TempDir() + "letterchart_XXXXXX";
        // Others may read it: a test runs the program as nobody too.
        if (mkdtemp(pattern.data()) != nullptr && chmod(pattern.c_str(), 0755) == 0)
            path = pattern + "/";
    }
    ~RunFolder()
    {
        for (auto made_path = made.rbegin(); made_path != made.rend(); ++made_path)
            std::remove(made_path->c_str());
        if (!path.empty())
            rmdir(path.c_str());
    }
};

RunFolder& Folder()
{
    static RunFolder folder;
    return folder;
}

} // namespace

std::string WriteFixture(const std::string& name, const std::string& bytes)
{
    RunFolder& folder = Folder();
    EXPECT_FALSE(folder.path.empty()) << "cannot make a folder in " << testing::TempDir();
    std::string path = folder.path + name;
    // The search starts behind the run folder's own path, so only slashes from name count: "a/b/c"
    // makes "a", then "a/b". A folder that already exists makes mkdir fail and is not recorded
    // twice.
    for (std::size_t slash = path.find('/', folder.path.size()); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (mkdir(path.substr(0, slash).c_str(), 0755) == 0)
            folder.made.push_back(path.substr(0, slash));
    folder.made.push_back(path);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    file.close();
    EXPECT_TRUE(file) << "cannot write " << path;
    return path;
}

std::vector<unsigned char> MixedBytes(std::size_t length, std::uint32_t seed)
{
    std::vector<unsigned char> bytes(length);
    for (unsigned char& byte : bytes) {
        // The product wraps modulo 2^32. With seed 3 the first step gives 1018897798, whose upper
        // half is 15547: not divisible by 3 and odd, so a lower-case letter, and 15547 >> 8 is 60,
        // 60 % 26 is 8, which gives 'i'.
        seed = seed * 1664525u + 1013904223u;
        std::uint32_t pick = seed >> 16;
        byte = static_cast<unsigned char>(pick % 3 == 0 ? pick >> 8 : (pick % 2 ? 'a' : 'A') + (pick >> 8) % 26);
    }
    return bytes;
}

std::vector<unsigned char> MixedBytesEndingAt(std::size_t length, std::uint32_t seed,
                                              const std::vector<std::size_t>& ends)
{
    std::vector<unsigned char> bytes = MixedBytes(length, seed);
    // Must come before the ends are set, or it would wipe them out too. Each end must be below
    // length.
    std::replace(bytes.begin(), bytes.end(), static_cast<unsigned char>(0x1a), static_cast<unsigned char>('.'));
    for (std::size_t end : ends)
        bytes[end] = 0x1a;
    return bytes;
}

void CountBeforeEnd(const std::vector<unsigned char>& bytes, LetterCounts& counts)
{
    const void* end = std::memchr(bytes.data(), 0x1a, bytes.size());
    std::size_t length =
        end == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const unsigned char*>(end) - bytes.data());
    CountLettersPortable(bytes.data(), length, counts);
}

std::ostream& operator<<(std::ostream& out, const NamedCase& testCase)
{
    return out << testCase.name;
}

void SetCounts(const std::vector<Occurrences>& occurrences, LetterCounts& counts)
{
    for (const Occurrences& occurrence : occurrences)
        counts[occurrence.letter - 'A'] = occurrence.count;
}

testing::AssertionResult SameCounts(const LetterCounts& counted, const LetterCounts& expected)
{
    testing::AssertionResult result = testing::AssertionSuccess();
    for (int k = 0; k < AlphabetLength; ++k) {
        if (counted[k] == expected[k])
            continue;
        // Only the first difference turns success into failure; later ones add to the same
        // message.
        if (result)
            result = testing::AssertionFailure();
        result << "letter " << static_cast<char>('A' + k) << ": counted " << counted[k] << ", expected " << expected[k]
               << "; ";
    }
    return result;
}
