#include "kernels/kernels.h"

#include <cstdint>
#include <cstring>

#include "base/sizes.h"

namespace {

// Four histograms, filled in turn, so that runs of one byte value do not wait
// on one counter; 32-bit entries hold any batch of up to 1 GiB.
constexpr std::size_t BatchBytes = 1_GiB;
using ByteHistograms = std::uint32_t[4][256];

void FillHistograms(const unsigned char* bytes, std::size_t length, ByteHistograms& histograms)
{
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        ++histograms[0][bytes[i]];
        ++histograms[1][bytes[i + 1]];
        ++histograms[2][bytes[i + 2]];
        ++histograms[3][bytes[i + 3]];
    }
    for (; i < length; ++i)
        ++histograms[0][bytes[i]];
}

void AddLetters(const ByteHistograms& histograms, LetterCounts& counts)
{
    for (int k = 0; k < AlphabetLength; ++k)
        for (const auto& histogram : histograms)
            counts[k] += histogram['A' + k] + histogram['a' + k];
}

} // namespace

std::size_t CountLettersPortable(const unsigned char* bytes, std::size_t length, LetterCounts& counts)
{
    // Nothing to search may come as a null pointer, which memchr may not get.
    const void* end = length > 0 ? std::memchr(bytes, EndOfData, length) : nullptr;
    if (end != nullptr)
        length = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - bytes);
    std::size_t counted = length;
    while (length > 0) {
        std::size_t batch = length < BatchBytes ? length : BatchBytes;
        ByteHistograms histograms = {};
        FillHistograms(bytes, batch, histograms);
        AddLetters(histograms, counts);
        bytes += batch;
        length -= batch;
    }
    return counted;
}
