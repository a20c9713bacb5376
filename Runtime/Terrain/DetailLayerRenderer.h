// The grass and detail meshes of one terrain drawn for one camera. Per render mode it caches the
// patch meshes the detail database builds, decides each frame which patches lie within the detail
// distance and the camera's frustum, and queues them as one-frame mesh draws with the mode's
// material and the per-draw values that wave and fade them in the shaders. Cache nodes come from
// one fixed-block pool shared by every detail renderer. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Terrain/DetailDatabase.h"

class Camera;
class Material;
class Mesh;
class TerrainData;

/// One patch's mesh for one mode, as the cache keeps it.
struct DetailPatchEntry {
    /// Owned; null when the patch has nothing for the mode.
    Mesh* mesh = nullptr;
    bool visible = false;
    bool empty = true;
    bool built = false;
    /// The frame counter of the last request.
    int lastFrame = 0;
    int x = 0;
    int y = 0;
};

/// Allocates the cache's map nodes from the shared pool ("mempoolalloc", one node a block),
/// anything else from the heap.
template <class T>
struct DetailPoolAllocator {
    typedef T value_type;
    DetailPoolAllocator() = default;
    template <class U>
    DetailPoolAllocator(const DetailPoolAllocator<U>&) {}
    T* allocate(size_t count);
    void deallocate(T* block, size_t count);
    template <class U>
    bool operator==(const DetailPoolAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const DetailPoolAllocator<U>&) const { return false; }
};

class DetailLayerRenderer {
public:
    typedef std::map<uint32_t, DetailPatchEntry, std::less<uint32_t>,
                     DetailPoolAllocator<std::pair<const uint32_t, DetailPatchEntry>>>
        PatchCache;

    /// One material per mode from its shader ("Diffuse" when one is missing, reported once).
    DetailLayerRenderer(TerrainData* terrainData, const Vector3f& position, int lightmapIndex);
    ~DetailLayerRenderer();
    DetailLayerRenderer(const DetailLayerRenderer&) = delete;
    DetailLayerRenderer& operator=(const DetailLayerRenderer&) = delete;

    /// The frame's work for the camera: a density below 0 counts as 0, above 1 as 1. With collect
    /// only the patches around the camera are visited and entries not requested go.
    void Render(Camera& camera, float detailDistance, int layer, float density, bool collect);
    /// The mode's entry of the patch, its mesh built on first request.
    DetailPatchEntry& GetPatchEntry(int x, int y, int renderMode, float density);
    /// Destroys every cached mesh (the heights changed).
    void Reset();

    void SetLightmapIndex(int index) { m_LightmapIndex = uint8_t(index); }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    const PatchCache& GetCache(int renderMode) const { return m_Caches[renderMode]; }
    Material* GetMaterial(int renderMode) const { return m_Materials[renderMode]; }
    float GetWaveTime() const { return m_WaveTime; }

private:
    void DestroyCaches();

    Material* m_Materials[kDetailRenderModeCount] = {nullptr, nullptr, nullptr};
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize;
    uint8_t m_LightmapIndex = 0xFF;
    PatchCache m_Caches[kDetailRenderModeCount];
    Vector3f m_Position;
    int m_FrameCounter = 0;
    float m_WaveTime = 0.0f;
};

/// The shared pool's node allocation (the pool is made on first use).
void* AllocateDetailCacheNode(size_t size);
void FreeDetailCacheNode(void* block, size_t size);

template <class T>
T* DetailPoolAllocator<T>::allocate(size_t count)
{
    return static_cast<T*>(AllocateDetailCacheNode(count * sizeof(T)));
}

template <class T>
void DetailPoolAllocator<T>::deallocate(T* block, size_t count)
{
    FreeDetailCacheNode(block, count * sizeof(T));
}
