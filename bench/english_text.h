#pragma once

#include <cstddef>
#include <cstdint>

// Fills the buffer with a deterministic English-like text: words of common
// English letters in both cases, blanks, punctuation, line ends and a few
// UTF-8 letters. The same seed gives the same text.
void FillEnglishText(unsigned char* buffer, std::size_t length, std::uint32_t seed);
