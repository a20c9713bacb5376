#include "Runtime/Meshes/MeshIDAllocator.h"

#include <vector>

namespace {
struct MeshIDAllocator {
    std::vector<uint32_t> freeIDs;
    uint32_t nextUnused = 1;
};

MeshIDAllocator& GetAllocator()
{
    static MeshIDAllocator allocator;
    return allocator;
}
}

uint32_t AllocateMeshID()
{
    MeshIDAllocator& allocator = GetAllocator();
    if (allocator.freeIDs.empty())
        return allocator.nextUnused++;
    const uint32_t id = allocator.freeIDs.back();
    allocator.freeIDs.pop_back();
    return id;
}

void FreeMeshID(uint32_t id)
{
    if (id != 0)
        GetAllocator().freeIDs.push_back(id);
}
