#include "../memory.h"

#include <unistd.h>

#include <cstdlib>

unsigned char* AllocatePages(std::size_t bytes)
{
    long page = sysconf(_SC_PAGESIZE);
    void* pages = nullptr;
    if (posix_memalign(&pages, page > 0 ? static_cast<std::size_t>(page) : 4096, bytes) != 0)
        return nullptr;
    return static_cast<unsigned char*>(pages);
}

void FreePages(unsigned char* pages)
{
    std::free(pages);
}
