#pragma once

// Memory on page boundaries, as the system's copy out of the page cache is
// fastest into: a buffer that starts a few bytes past a boundary costs that
// copy half as much again.

#include <cstddef>
#include <memory>

// Frees the bytes that AllocatePages gave; a null pointer is let be.
void FreePages(unsigned char* pages, std::size_t bytes) noexcept;

struct PagesFreer {
    std::size_t bytes;
    void operator()(unsigned char* pages) const { FreePages(pages, bytes); }
};
using Pages = std::unique_ptr<unsigned char[], PagesFreer>;

// Bytes that start on a page boundary, or none where memory is short; never
// an exception, which itself needs memory to be thrown. Not zeroed. They
// come from the system itself, not from the C library's heap, which would
// give a thread that allocates first an arena of its own to make and trim.
Pages AllocatePages(std::size_t bytes);
