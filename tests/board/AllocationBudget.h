#pragma once

#include <cstddef>
#include <cstdlib>

// A board allocator for CGridwickDoc::s_pfnAllocateBoard: hands out zeroed memory until the budget
// of successful allocations in g_allocationsLeft is spent, then fails.
inline int g_allocationsLeft = 0;
inline void* AllocateWithinBudget(std::size_t bytes)
{
    if (g_allocationsLeft <= 0)
        return nullptr;
    --g_allocationsLeft;
    return std::calloc(bytes, 1);
}
