/*
 * Array new forwards to plain new, so both raise the thread's counter once per call and end in
 * malloc, and each delete ends in free to match.
 */
#include "bench/support/AllocCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local long t_News = 0;
} // namespace

long bench::NewCount()
{
    return t_News;
}

void* operator new(std::size_t i_Size)
{
    ++t_News;
    // malloc(0) may return null, which would look like failure here.
    if (void* p = std::malloc(i_Size ? i_Size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t i_Size)
{
    return ::operator new(i_Size);
}
void operator delete(void* i_Ptr) noexcept
{
    std::free(i_Ptr);
}
void operator delete(void* i_Ptr, std::size_t) noexcept
{
    std::free(i_Ptr);
}
void operator delete[](void* i_Ptr) noexcept
{
    std::free(i_Ptr);
}
void operator delete[](void* i_Ptr, std::size_t) noexcept
{
    std::free(i_Ptr);
}
