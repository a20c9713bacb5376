/*
 * Keeps one triangle and one convex physics mesh for a mesh, each in its own slot filled through
 * the single registered cooker. A slot fills in one of two ways: GetShared cooks on request, or
 * OnLoadedThreaded leaves a cooked stream that OnAwake later turns into a handle. Neither way
 * replaces a handle that already exists, and neither builds anything while no cooker is
 * registered. Handles go back through the same global, so the cooker has to stay registered until
 * the caches holding its objects are released.
 */
#include "Runtime/Meshes/MeshCollisionCache.h"

namespace {
MeshCollisionCooker* g_Cooker = nullptr;
}

void SetMeshCollisionCooker(MeshCollisionCooker* cooker)
{
    g_Cooker = cooker;
}

MeshCollisionCooker* GetMeshCollisionCooker()
{
    return g_Cooker;
}

void* MeshCollisionCache::GetShared(Mesh& mesh, MeshCollisionCooker::Kind kind, void*& handle)
{
    // A failed cook leaves the handle null, so the next request tries again.
    if (handle == nullptr && g_Cooker != nullptr)
        handle = g_Cooker->CookAndCreate(mesh, kind);
    return handle;
}

void* MeshCollisionCache::GetSharedTriangleMesh(Mesh& mesh)
{
    return GetShared(mesh, MeshCollisionCooker::kTriangleMesh, m_TriangleMesh);
}

void* MeshCollisionCache::GetSharedConvexMesh(Mesh& mesh)
{
    return GetShared(mesh, MeshCollisionCooker::kConvexMesh, m_ConvexMesh);
}

void MeshCollisionCache::MarkStale()
{
    if (m_TriangleMesh != nullptr || m_ConvexMesh != nullptr)
        m_Stale = true;
}

void MeshCollisionCache::Release()
{
    if (g_Cooker != nullptr) {
        if (m_TriangleMesh != nullptr)
            g_Cooker->Release(MeshCollisionCooker::kTriangleMesh, m_TriangleMesh);
        if (m_ConvexMesh != nullptr)
            g_Cooker->Release(MeshCollisionCooker::kConvexMesh, m_ConvexMesh);
        g_Cooker->DeleteStream(m_TriangleStream);
        g_Cooker->DeleteStream(m_ConvexStream);
    }
    // Cleared so that the destructor's Release, coming after an explicit one, finds no handle to
    // give back twice.
    m_TriangleMesh = m_ConvexMesh = nullptr;
    m_TriangleStream = m_ConvexStream = nullptr;
}

void MeshCollisionCache::OnLoadedThreaded(Mesh& mesh, int usageFlags)
{
    if (g_Cooker == nullptr)
        return;
    // A stream still waiting to be taken in is kept, not cooked again over the old pointer.
    if ((usageFlags & kUsageTriangleMesh) && m_TriangleStream == nullptr)
        m_TriangleStream = g_Cooker->CookToStream(mesh, MeshCollisionCooker::kTriangleMesh);
    if ((usageFlags & kUsageConvexMesh) && m_ConvexStream == nullptr)
        m_ConvexStream = g_Cooker->CookToStream(mesh, MeshCollisionCooker::kConvexMesh);
}

void MeshCollisionCache::TakeInStream(MeshCollisionCooker::Kind kind, void*& stream, void*& handle)
{
    if (stream == nullptr || g_Cooker == nullptr)
        return;
    // A handle already made on request wins. The stream is deleted either way, also when creation
    // fails, which leaves the slot null for GetShared to retry.
    if (handle == nullptr)
        handle = g_Cooker->CreateFromStream(kind, stream);
    g_Cooker->DeleteStream(stream);
    stream = nullptr;
}

void MeshCollisionCache::OnAwake(AwakeFromLoadMode mode)
{
    const bool anySet = m_TriangleMesh != nullptr || m_ConvexMesh != nullptr || m_TriangleStream != nullptr ||
                        m_ConvexStream != nullptr;
    if (anySet && !(mode & kDidLoadFromFileAwakeFromLoad))
        m_Stale = true;
    if (mode & kDidLoadThreadedAwakeFromLoad) {
        TakeInStream(MeshCollisionCooker::kTriangleMesh, m_TriangleStream, m_TriangleMesh);
        TakeInStream(MeshCollisionCooker::kConvexMesh, m_ConvexStream, m_ConvexMesh);
    }
}
