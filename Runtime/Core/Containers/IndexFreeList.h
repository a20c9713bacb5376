// Hands out small integer IDs from 1 upward and reuses freed ones, last freed first. ID 0 is
// never handed out. Freeing an ID twice, or one never handed out, is the caller's error.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class IndexFreeList {
public:
    IndexFreeList();

    int32_t Allocate();
    void Free(int32_t id);

private:
    // For a free ID i, entry i holds the next free ID.
    dynamic_array<int32_t> m_Entries;
    int32_t m_Head;
};
