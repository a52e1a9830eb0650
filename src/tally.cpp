#include "tally.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned char EndOfData = 0x1A;

bool IsDirectory(std::FILE* file)
{
    struct stat status;
    return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

TallyResult TallyStream(std::FILE* file, LetterCounter countLetters, LetterCounts& counts)
{
    unsigned char block[TallyBlockBytes];
    for (;;) {
        std::size_t length = std::fread(block, 1, sizeof block, file);
        const void* end = std::memchr(block, EndOfData, length);
        if (end != nullptr)
            length = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - block);
        countLetters(block, length, counts);
        if (end != nullptr)
            return TallyResult::Complete;
        if (length < sizeof block)
            return std::ferror(file) ? TallyResult::ReadFailed : TallyResult::Complete;
    }
}

} // namespace

TallyResult TallyFile(const char* path, LetterCounter countLetters, LetterCounts& Counter)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return TallyResult::NotOpened;
    TallyResult result = IsDirectory(file) ? TallyResult::NotOpened : TallyStream(file, countLetters, Counter);
    std::fclose(file);
    return result;
}
