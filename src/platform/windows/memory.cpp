#include "platform/memory.h"

#include <windows.h>

Pages AllocatePages(std::size_t bytes)
{
    return Pages(static_cast<unsigned char*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)));
}

void FreePages(unsigned char* pages) noexcept
{
    if (pages != nullptr)
        VirtualFree(pages, 0, MEM_RELEASE);
}
