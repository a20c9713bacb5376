// The physics meshes built from one mesh: a triangle mesh and a convex mesh shared by the mesh
// colliders that use the mesh unscaled, built on request or from data cooked on the loading
// thread, and marked stale when the mesh changes at run time (colliders then build their own).
// The physics module answers through MeshCollisionCooker, which it registers; without one
// nothing is built. Main thread, except the loading-thread cook.
#pragma once

#include "Runtime/Objects/AwakeFromLoadMode.h"

class Mesh;

/// What the cache asks of the physics module. Handles and streams are the module's own objects.
class MeshCollisionCooker {
public:
    enum Kind { kTriangleMesh = 0, kConvexMesh = 1 };
    virtual ~MeshCollisionCooker() = default;
    /// Cooks the mesh unscaled and makes the physics mesh; null on failure.
    virtual void* CookAndCreate(Mesh& mesh, Kind kind) = 0;
    /// Cooks the mesh into a new stream (loading thread); null on failure.
    virtual void* CookToStream(Mesh& mesh, Kind kind) = 0;
    /// Makes the physics mesh from a cooked stream; null on failure.
    virtual void* CreateFromStream(Kind kind, void* stream) = 0;
    virtual void DeleteStream(void* stream) = 0;
    virtual void Release(Kind kind, void* handle) = 0;
};

/// The registered cooker; null to unregister.
void SetMeshCollisionCooker(MeshCollisionCooker* cooker);
MeshCollisionCooker* GetMeshCollisionCooker();

class MeshCollisionCache {
public:
    /// Mesh usage flags: what is cooked while loading.
    enum { kUsageConvexMesh = 2, kUsageTriangleMesh = 4 };

    MeshCollisionCache() = default;
    ~MeshCollisionCache() { Release(); }
    MeshCollisionCache(const MeshCollisionCache&) = delete;
    MeshCollisionCache& operator=(const MeshCollisionCache&) = delete;

    /// The cached handle, cooked from the mesh first when there is none.
    void* GetSharedTriangleMesh(Mesh& mesh);
    void* GetSharedConvexMesh(Mesh& mesh);
    /// Stale once either mesh exists: the shared meshes no longer match the mesh.
    void MarkStale();
    bool IsStale() const { return m_Stale; }
    /// Releases both physics meshes (and streams not yet taken in).
    void Release();
    /// Loading thread: cooks what the usage flags ask for into streams.
    void OnLoadedThreaded(Mesh& mesh, int usageFlags);
    /// Before the mesh's own after-load work: a reload marks the cache stale; after a threaded
    /// load the streams become physics meshes.
    void OnAwake(AwakeFromLoadMode mode);

private:
    void* GetShared(Mesh& mesh, MeshCollisionCooker::Kind kind, void*& handle);
    void TakeInStream(MeshCollisionCooker::Kind kind, void*& stream, void*& handle);

    void* m_ConvexMesh = nullptr;
    void* m_TriangleMesh = nullptr;
    void* m_ConvexStream = nullptr;
    void* m_TriangleStream = nullptr;
    bool m_Stale = false;
};
