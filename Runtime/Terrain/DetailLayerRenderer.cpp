// The detail renderer: its materials, patch caches, visible-patch choice and one-frame draws.
#include "Runtime/Terrain/DetailLayerRenderer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHost.h"
#include "Runtime/Terrain/TerrainShaders.h"

namespace {
// Indexed by render mode, so the order must follow DetailRenderMode.
const char* const kDetailShaderNames[kDetailRenderModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass"};
const float kDetailCutoff = 0.375f;
const int kCacheBubbleSize = 32768;

// Held while the pool is looked up or made, so that two threads asking first cannot each create
// one.
std::mutex s_PoolCreation;
MemoryPool* s_CachePool = nullptr;

// nodeSize counts only in the call that creates the pool; later calls get the existing pool
// whatever they pass.
MemoryPool& CachePool(size_t nodeSize)
{
    std::lock_guard<std::mutex> lock(s_PoolCreation);
    if (s_CachePool == nullptr)
    {
        s_CachePool = ORVEL_NEW(MemoryPool, kMemPoolAlloc)(true, "mempoolalloc", int(nodeSize), kCacheBubbleSize,
                                                           kMemPoolAlloc);
        RegisterMemoryPool(s_CachePool);
    }
    return *s_CachePool;
}

/// A vector of length 1e-5 or less normalises to zero.
Vector3f NormalizeSafe(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// Takes the pointer by reference so that the owner's copy becomes null along with the mesh.
void DestroyMesh(Mesh*& mesh)
{
    if (mesh != nullptr)
        DestroySingleObject(mesh);
    mesh = nullptr;
}
}  // namespace

void* AllocateDetailCacheNode(size_t size)
{
    // The pool's blocks have the size of the first node asked for: every node has the same.
    MemoryPool& pool = CachePool(size);
    if (size <= size_t(pool.GetBlockSize()))
        return pool.Allocate(size);
    return ORVEL_MALLOC(kMemPoolAlloc, size);
}

// `size` must be the value given to AllocateDetailCacheNode: the same comparison with the pool's
// block size decides which allocator the block returns to.
void FreeDetailCacheNode(void* block, size_t size)
{
    if (block == nullptr)
        return;
    if (s_CachePool != nullptr && size <= size_t(s_CachePool->GetBlockSize()))
        s_CachePool->Deallocate(block);
    else
        ORVEL_FREE(kMemPoolAlloc, block);
}

// A mode whose shader is missing gets the fallback shader, and a null material if that is missing
// too. The report waits until after the loop, so several missing shaders lead to one call.
DetailLayerRenderer::DetailLayerRenderer(TerrainData* terrainData, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainData), m_Position(position)
{
    SetLightmapIndex(lightmapIndex);
    bool missing = false;
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        Shader* shader = FindTerrainShader(kDetailShaderNames[mode]);
        if (shader == nullptr)
        {
            missing = true;
            shader = FindTerrainFallbackShader();
        }
        m_Materials[mode] = shader != nullptr ? Material::CreateMaterial(shader, kHideAndDontSaveHideFlags) : nullptr;
        if (m_Materials[mode] != nullptr)
            m_Materials[mode]->SetFloat(FastPropertyName("_Cutoff"), kDetailCutoff);
    }
    if (missing)
        ReportMissingTerrainShaders(terrainData);
}

DetailLayerRenderer::~DetailLayerRenderer()
{
    for (Material*& material : m_Materials)
    {
        if (material != nullptr)
            DestroySingleObject(material);
        material = nullptr;
    }
    DestroyCaches();
}

void DetailLayerRenderer::DestroyCaches()
{
    // The caches own the meshes that CreatePatchMesh hands over, and clearing a map frees only its
    // nodes, so each mesh is destroyed first.
    for (PatchCache& cache : m_Caches)
    {
        for (auto& entry : cache)
            DestroyMesh(entry.second.mesh);
        cache.clear();
    }
}

// The materials and the wave time survive; the next Render builds the patches it visits anew.
void DetailLayerRenderer::Reset()
{
    DestroyCaches();
}

// Builds the patch mesh on the first request and returns the cached one afterwards. Density and
// terrain size matter only at that build: a later call with another density gets the existing mesh
// until the entry is dropped.
DetailPatchEntry& DetailLayerRenderer::GetPatchEntry(int x, int y, int renderMode, float density)
{
    TerrainData* terrain = m_TerrainData;
    const int P = terrain != nullptr ? terrain->GetDetailDatabase().GetPatchCount() : 0;
    // The key numbers patches row by row: with P = 16, patch (3, 2) has key 35. Looking up a new
    // key adds an unbuilt entry.
    DetailPatchEntry& entry = m_Caches[renderMode][uint32_t(x + y * P)];
    if (!entry.built && terrain != nullptr)
    {
        entry.mesh = terrain->GetDetailDatabase().CreatePatchMesh(x, y, m_TerrainSize, renderMode, density);
        entry.empty = entry.mesh == nullptr;
        entry.x = x;
        entry.y = y;
        // Set even when no mesh came back, so a patch without objects of this mode is not
        // generated again on each frame.
        entry.built = true;
    }
    // This stamp is what keeps an entry from being dropped at the end of a collecting Render.
    entry.lastFrame = m_FrameCounter;
    return entry;
}

// Chooses the visible patches for one camera, queues their meshes, and with `collect` drops the
// entries it did not visit. Without `collect` it visits the whole grid and drops nothing.
void DetailLayerRenderer::Render(Camera& camera, float detailDistance, int layer, float density, bool collect)
{
    TerrainData* terrain = m_TerrainData;
    if (terrain == nullptr)
        return;
    const float q = density < 0.0f ? 0.0f : std::min(1.0f, density);
    DetailDatabase& details = terrain->GetDetailDatabase();
    // Strength sets how fast the wave time runs: 0.5 with a step of 0.02 s adds 0.0005. Outside
    // play mode the time stands still.
    if (IsPlayMode())
        m_WaveTime += GetTerrainDeltaTime() * details.GetWavingGrassStrength() * 0.05f;
    // Must precede the visits, which stamp entries with the new number; the clean-up at the end
    // compares against it.
    ++m_FrameCounter;
    m_TerrainSize = terrain->GetHeightmap().GetSize();
    const int P = details.GetPatchCount();
    // A terrain without area has no patch to find the camera in.
    if (P <= 0 || !(m_TerrainSize.x > 0.0f) || !(m_TerrainSize.z > 0.0f))
        return;

    // Must run before any patch mesh is built, since it fills the prototypes' mesh data and moves
    // their uvs into the atlas, and before the materials are given the atlas.
    details.GenerateTextureAtlasIfStale();
    for (Material* material : m_Materials)
        if (material != nullptr && material->HasProperty(FastPropertyName("_MainTex")))
            material->SetTexture(FastPropertyName("_MainTex"), details.GetAtlas());

    const Vector3f rel = camera.GetPosition() - m_Position;
    // Rounds to the nearest patch border, and the extra patch in rx and rz makes up for the
    // rounding. With P = 16, size 200, camera at 100 and distance 30, cx is 8 and rx is 3 + 1 = 4,
    // so columns 4 to 12 are considered.
    const int cx = int(std::floor(rel.x * float(P) / m_TerrainSize.x + 0.5f));
    const int cz = int(std::floor(rel.z * float(P) / m_TerrainSize.z + 0.5f));
    const int rx = int(std::ceil(detailDistance * float(P) / m_TerrainSize.x)) + 1;
    const int rz = int(std::ceil(detailDistance * float(P) / m_TerrainSize.z)) + 1;
    // Both ends are clamped, so a camera far outside still leaves one border column: cx 40 and rx
    // 4 give 15 to 15. The distance test then rejects what is too far.
    const int minX = std::max(0, std::min(P - 1, cx - rx)), maxX = std::max(0, std::min(P - 1, cx + rx));
    const int minZ = std::max(0, std::min(P - 1, cz - rz)), maxZ = std::max(0, std::min(P - 1, cz + rz));
    Plane planes[6];
    FrustumPlanesFromMatrix(camera.GetWorldToClipMatrix(), planes);
    const float r2 = detailDistance * detailDistance;

    bool takesPart[kDetailRenderModeCount] = {true, true, true};
    Shader* billboardShader = m_Materials[kDetailBillboard] != nullptr ? m_Materials[kDetailBillboard]->GetShader() : nullptr;
    // Only the billboard mode depends on shader support; an unsupported one is neither built nor
    // newly marked visible.
    takesPart[kDetailBillboard] = billboardShader != nullptr && billboardShader->IsSupported();

    auto visit = [&](int x, int y) {
        if (details.IsPatchEmpty(x, y))
            return;
        // Matters when the whole grid is visited: patches outside the range still get their mesh
        // built and their entry stamped, but are marked invisible.
        const bool inRange = x >= minX && x <= maxX && y >= minZ && y <= maxZ;
        for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
        {
            if (!takesPart[mode])
                continue;
            DetailPatchEntry& entry = GetPatchEntry(x, y, mode, q);
            if (entry.mesh != nullptr && inRange)
            {
                const AABB& bounds = entry.mesh->GetBounds();
                // Patch bounds are relative to the terrain, as is `rel`, so the distance test uses
                // them directly. The frustum planes are in world space and need the terrain
                // position added to the centre.
                entry.visible = SqrDistancePointAABB(rel, bounds) <= r2 &&
                                IntersectAABBFrustumFull(AABB(bounds.GetCenter() + m_Position, bounds.GetExtent()), planes);
            }
            else
                entry.visible = false;
        }
    };
    if (collect)
    {
        for (int z = minZ; z <= maxZ; ++z)
            for (int x = minX; x <= maxX; ++x)
                visit(x, z);
    }
    else
    {
        for (int y = 0; y < P; ++y)
            for (int x = 0; x < P; ++x)
                visit(x, y);
    }

    // The camera's vectors: up turned into the view plane's vertical, right across it.
    Transform* cameraTransform = camera.GetGameObject() != nullptr ? camera.GetGameObject()->QueryComponent<Transform>() : nullptr;
    Vector3f up(0.0f, 1.0f, 0.0f), right(1.0f, 0.0f, 0.0f);
    if (cameraTransform != nullptr)
    {
        // Dropping the z part in camera space leaves the share of world up that lies in the view
        // plane. A level camera keeps (0, 1, 0); a vertical view leaves a zero vector, which
        // NormalizeSafe returns without dividing.
        Vector3f localUp = cameraTransform->InverseTransformDirection(Vector3f(0.0f, 1.0f, 0.0f));
        localUp.z = 0.0f;
        up = NormalizeSafe(cameraTransform->TransformDirection(localUp));
        const Vector3f back = cameraTransform->TransformDirection(Vector3f(0.0f, 0.0f, -1.0f));
        // The order of the operands sets the sign: back (0, 0, -1) crossed with up (0, 1, 0) gives
        // (1, 0, 0).
        right = NormalizeSafe(Cross(back, up));
    }

    Matrix4x4f matrix;
    // Patch meshes are placed relative to the terrain's corner, so a translation is all they need.
    matrix.SetTranslate(m_Position);
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        // Made anew for each mode because the wave amount differs: vertex-lit details get 0.
        MaterialPropertyList block;
        block.AddFloat(GetShaderPropertyID("_maxDistanceSqr"), r2);
        // The camera position is relative to the terrain, and w holds the inverse squared range: a
        // distance of 80 gives 1 / 6400 = 0.00015625.
        const float cameraPosition[4] = {rel.x, rel.y, rel.z, 1.0f / r2};
        block.AddVector(GetShaderPropertyID("_CameraPosition"), cameraPosition);
        const float wave[4] = {m_WaveTime, details.GetWavingGrassSpeed() * 0.4f,
                               mode == kDetailVertexLit ? 0.0f : details.GetWavingGrassAmount() * 6.0f, r2};
        block.AddVector(GetShaderPropertyID("_WaveAndDistance"), wave);
        block.AddColor(GetShaderPropertyID("_WavingTint"), details.GetWavingGrassTint());
        const float cameraRight[4] = {right.x, right.y, right.z, 0.0f};
        const float cameraUp[4] = {up.x, up.y, up.z, 0.0f};
        block.AddVector(GetShaderPropertyID("_CameraRight"), cameraRight);
        block.AddVector(GetShaderPropertyID("_CameraUp"), cameraUp);
        for (auto& item : m_Caches[mode])
        {
            DetailPatchEntry& entry = item.second;
            if (!entry.visible || entry.mesh == nullptr)
                continue;
            MeshIntermediateRenderer* renderer = IntermediateRenderers::AddMesh(
                matrix, entry.mesh, PPtr<Object>(m_Materials[mode]), layer, false, true, 0, &camera);
            if (renderer == nullptr)
                continue;
            renderer->SetOwnCustomProperties(block);
            renderer->SetLightmapIndex(m_LightmapIndex);
        }
    }

    if (collect)
        for (PatchCache& cache : m_Caches)
            for (auto it = cache.begin(); it != cache.end();)
            {
                // An entry last stamped in frame 6 goes when the counter is 7. Visited entries
                // without a mesh stay, which preserves the knowledge that they are empty. erase
                // returns the next iterator, so the loop advances by itself only past entries it
                // keeps.
                if (it->second.lastFrame < m_FrameCounter)
                {
                    DestroyMesh(it->second.mesh);
                    it = cache.erase(it);
                }
                else
                    ++it;
            }
}
