/*
 * Reserves and commits zeroed pages in one call; on failure the Pages holds null.
 */
#include "platform/memory.h"

#include <windows.h>

Pages AllocatePages(std::size_t bytes)
{
    auto pages = static_cast<unsigned char*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    return Pages(pages, PagesFreer{bytes});
}

void FreePages(unsigned char* pages, std::size_t) noexcept
{
    // MEM_RELEASE requires a size of 0 and frees the whole reservation.
    if (pages != nullptr)
        VirtualFree(pages, 0, MEM_RELEASE);
}
