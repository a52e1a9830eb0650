#pragma once

// Memory on page boundaries, as the system's copy out of the page cache is
// fastest into: a buffer that starts a few bytes past a boundary costs that
// copy half as much again.

#include <cstddef>
#include <memory>

// Frees what AllocatePages gave; a null pointer is let be.
void FreePages(unsigned char* pages) noexcept;

struct PagesFreer {
    void operator()(unsigned char* pages) const { FreePages(pages); }
};
using Pages = std::unique_ptr<unsigned char[], PagesFreer>;

// Bytes that start on a page boundary, or none where memory is short; never
// an exception, which itself needs memory to be thrown. Not zeroed.
Pages AllocatePages(std::size_t bytes);
