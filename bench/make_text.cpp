// Writes SIZE bytes of deterministic English-like text to standard output.
#include <cstdio>
#include <cstdlib>

#include "base/sizes.h"
#include "english_text.h"

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 1;
    unsigned long long remaining = std::strtoull(argv[1], nullptr, 10);
    static unsigned char block[1_MiB];
    // Each block takes the next seed, so that blocks differ: 2621440 bytes become two full blocks
    // from seeds 1 and 2, then 524288 bytes from seed 3.
    for (std::uint32_t seed = 1; remaining > 0; ++seed) {
        std::size_t length = remaining < sizeof block ? remaining : sizeof block;
        FillEnglishText(block, length, seed);
        if (std::fwrite(block, 1, length, stdout) != length)
            return 1;
        remaining -= length;
    }
    // Flushing here brings out write errors of bytes still buffered.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
