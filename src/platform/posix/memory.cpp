#include "platform/memory.h"

#include <unistd.h>

#include <cstdlib>

#include "base/sizes.h"

Pages AllocatePages(std::size_t bytes)
{
    long page = sysconf(_SC_PAGESIZE);
    void* pages = nullptr;
    if (posix_memalign(&pages, page > 0 ? static_cast<std::size_t>(page) : 4_KiB, bytes) != 0)
        return nullptr;
    return Pages(static_cast<unsigned char*>(pages));
}

void FreePages(unsigned char* pages) noexcept
{
    std::free(pages);
}
