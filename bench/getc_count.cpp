// The literal reading, for comparison: one getc per byte and a range check,
// as a program written straight from the description would count.
#include <cstdint>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 1;
    std::FILE* file = std::fopen(argv[1], "r");
    if (file == nullptr)
        return 1;
    std::int64_t counts[26] = {};
    int c;
    while ((c = std::getc(file)) != EOF && c != 0x1a) {
        if (c >= 'A' && c <= 'Z')
            ++counts[c - 'A'];
        else if (c >= 'a' && c <= 'z')
            ++counts[c - 'a'];
    }
    std::fclose(file);
    for (std::int64_t count : counts)
        std::printf("%lld\n", static_cast<long long>(count));
    return 0;
}
