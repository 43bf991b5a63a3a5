/*
 * Recycles coroutine frames through one free list per size class, shared by the whole process and
 * unlocked. Frames too large for a class use the heap directly.
 */
#include "platform/core/Coroutine.h"

#include <new>

namespace vx
{
namespace
{
constexpr std::size_t k_Step = 64;
constexpr std::size_t k_Classes = 64; // up to 4 KiB

struct FreeNode
{
    FreeNode* next;
};

FreeNode* s_Free[k_Classes] = {};

std::size_t ClassOf(std::size_t i_Size)
{
    // Sizes 1 to 64 give class 0, 65 gives 1 and 4096 gives 63. Size 0 wraps to a huge value and
    // so goes to the heap.
    return (i_Size + k_Step - 1) / k_Step - 1;
}
} // namespace

void* CoroutineFramePool::Allocate(std::size_t i_Size)
{
    const std::size_t c = ClassOf(i_Size);
    if (c >= k_Classes)
        return ::operator new(i_Size);
    if (FreeNode* n = s_Free[c])
    {
        s_Free[c] = n->next;
        return n;
    }
    // Allocates the full class size, so the block can later serve any frame of its class.
    return ::operator new((c + 1) * k_Step);
}

void CoroutineFramePool::Free(void* i_Ptr, std::size_t i_Size)
{
    if (!i_Ptr)
        return;
    const std::size_t c = ClassOf(i_Size);
    if (c >= k_Classes)
    {
        ::operator delete(i_Ptr);
        return;
    }
    // The link is written into the freed frame's own memory.
    auto* n = static_cast<FreeNode*>(i_Ptr);
    n->next = s_Free[c];
    s_Free[c] = n;
}

} // namespace vx
