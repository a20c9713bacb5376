// The process-wide free list of mesh numbers, made by a start-up callback and freed at shut-down.
#include "Runtime/Meshes/MeshIDAllocator.h"

#include "Runtime/Core/Containers/IndexFreeList.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"

namespace {
IndexFreeList* g_MeshIDs = nullptr;

void CreateMeshIDList()
{
    if (g_MeshIDs == nullptr)
        g_MeshIDs = ORVEL_NEW(IndexFreeList, kMemGeometry)();
}

void DestroyMeshIDList()
{
    ORVEL_DELETE(g_MeshIDs, kMemGeometry);
    g_MeshIDs = nullptr;
}
}

ORVEL_RUNTIME_CALLBACKS(MeshIDList, CreateMeshIDList, DestroyMeshIDList, 0);

uint32_t AllocateMeshID()
{
    // Meshes made outside a started runtime (tools, tests) take their numbers from a list made then.
    CreateMeshIDList();
    return uint32_t(g_MeshIDs->Allocate());
}

void FreeMeshID(uint32_t id)
{
    // A mesh outliving the shut-down has nothing to give its number back to.
    if (id != 0 && g_MeshIDs != nullptr)
        g_MeshIDs->Free(int32_t(id));
}
