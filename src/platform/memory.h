#pragma once

// Memory on page boundaries, as the system's copy out of the page cache is
// fastest into: a buffer that starts a few bytes past a boundary costs that
// copy half as much again.

#include <cstddef>

// Bytes that start on a page boundary, or a null pointer where memory is
// short; never an exception, which itself needs memory to be thrown. Not
// zeroed.
unsigned char* AllocatePages(std::size_t bytes);
// Frees what AllocatePages gave; a null pointer is let be.
void FreePages(unsigned char* pages);
