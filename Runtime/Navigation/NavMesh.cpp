// The navigation mesh asset: its run-time mesh, query and height query.
#include "Runtime/Navigation/NavMesh.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Navigation/Core/NavMeshQuery.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"

// Turns the asset's stored tile data into a run-time mesh, a query on it and, where there are
// heights to read, a height query, and keeps the navigation manager in step with them. Waking
// builds them, and each build starts by releasing the former ones. The asset owns all three
// objects; the manager is only lent the mesh and the height query, so a release first clears a
// manager that uses this mesh.
IMPLEMENT_OBJECT_SERIALIZE(NavMesh)

namespace {
const char kCreatingFailed[] = "Creating NavMesh failed";
}  // namespace

NavMesh::NavMesh(MemoryLabel label) : NamedObject(label), m_MeshData(kMemDynamicArray), m_Heightmaps(kMemDynamicArray)
{
}

NavMesh::~NavMesh()
{
    ReleaseRuntimeMesh();
}

void NavMesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    BuildRuntimeMesh();
}

void NavMesh::ReleaseRuntimeMesh()
{
    if (m_Mesh != nullptr) {
        NavMeshManager* manager = GetNavMeshManagerPtr();
        // Comes before the destroy calls, or the manager would be left with a pointer to a freed
        // mesh.
        if (manager != nullptr && manager->CurrentMesh() == m_Mesh)
            manager->ClearNavMesh();
    }
    destroyNavMesh(m_Mesh);
    destroyNavMeshQuery(m_Query);
    ORVEL_DELETE(m_HeightQuery, kMemNavigation);
    // A failed build releases, and the next build or the destructor releases again; pointers left
    // set would be freed twice.
    m_Mesh = nullptr;
    m_Query = nullptr;
    m_HeightQuery = nullptr;
}

void NavMesh::BuildRuntimeMesh()
{
    // A level wakes its settings before its assets, so this asset's own wake rebuilds a mesh the
    // manager already uses; releasing it clears the manager, which then takes the new mesh.
    NavMeshManager* manager = GetNavMeshManagerPtr();
    // Must be read before the build, which releases the mesh and clears the manager, so that the
    // two no longer match.
    const bool managerUsesThisMesh = m_Mesh != nullptr && manager != nullptr && manager->CurrentMesh() == m_Mesh;
    BuildRuntimeObjects();
    if (managerUsesThisMesh && m_Mesh != nullptr)
        manager->SetNavMesh(m_Mesh, m_HeightQuery);
}

void NavMesh::BuildRuntimeObjects()
{
    ReleaseRuntimeMesh();
    if (m_MeshData.empty())
        return;
    m_Mesh = createNavMesh();
    if (m_Mesh == nullptr || navStatusFailed(loadTileSet(m_Mesh, m_MeshData.data(), m_MeshData.size()))) {
        ErrorString(kCreatingFailed);
        ReleaseRuntimeMesh();
        return;
    }
    // Data that loads but has no active tile ends like empty data: no mesh and no error message.
    if (m_Mesh->activeTileCount == 0) {
        ReleaseRuntimeMesh();
        return;
    }
    m_Query = createNavMeshQuery(m_Mesh, kNavMeshAssetQueryNodes);
    if (m_Query == nullptr) {
        ErrorString(kCreatingFailed);
        ReleaseRuntimeMesh();
        return;
    }
    const NavMeshTileHeader* first = m_Mesh->slotCount > 0 ? m_Mesh->slots[0].header : nullptr;
    if (first == nullptr)
        return;
    if ((first->flags & kNavTileHeightMesh) == 0 && m_Heightmaps.empty()) {
        ORVEL_DELETE(m_HeightQuery, kMemNavigation);
        m_HeightQuery = nullptr;
        m_Query->heightQuery = nullptr;
        return;
    }
    // The height query reads the asset's own list through a pointer, so it must not outlive the
    // asset; the destructor deletes it before the members go.
    if (m_HeightQuery == nullptr)
        m_HeightQuery =
            ORVEL_NEW(HeightMeshQuery, kMemNavigation)(&m_Heightmaps, first->climbHeight * kNavMeshHeightOffsetFactor);
    m_Query->heightQuery = m_HeightQuery;
}

void RegisterClass_NavMesh()
{
    // The base class is registered before it is named as the parent, and the check avoids
    // registering it twice.
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(NavMesh::kClassID, NamedObject::kClassID, "NavMesh", sizeof(NavMesh),
                          CreateObjectOfClass<NavMesh>, false);
}
