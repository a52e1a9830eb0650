/*
 * Maps private zeroed pages whose deleter carries their byte count, since munmap needs the length
 * again.
 */
#include "platform/memory.h"

#include <sys/mman.h>

Pages AllocatePages(std::size_t bytes)
{
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null.
    if (pages == MAP_FAILED)
        return Pages(nullptr, PagesFreer{0});
    return Pages(static_cast<unsigned char*>(pages), PagesFreer{bytes});
}

void FreePages(unsigned char* pages, std::size_t bytes) noexcept
{
    if (pages != nullptr)
        munmap(pages, bytes);
}
