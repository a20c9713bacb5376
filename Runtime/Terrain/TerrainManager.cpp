// The terrain manager's height queries, its per-camera culling pass with the renderer sets, and
// its life in the module slot.
#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailLayerRenderer.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SceneTerrain.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHost.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Terrain/TreeViewRenderer.h"

namespace {
// Answers height queries and, for each camera, refreshes and draws the renderer sets of the
// terrains it sees. CullTerrains expires and updates sets and picks detail levels, then links
// neighbours, then submits; each stage runs over the visible terrains before the next begins,
// because neighbours depend on each other's results. The sets are stored in each SceneTerrain,
// keyed by camera instance ID, and are made and destroyed here. The manager keeps plain terrain
// pointers and does not own them, so a terrain must be removed before it is freed.
TerrainManager* s_Manager = nullptr;

void DestroySet(TerrainCameraRenderers& set)
{
    ORVEL_DELETE(set.treeRenderer, kMemTerrain);
    set.treeRenderer = nullptr;
    ORVEL_DELETE(set.patchRenderer, kMemTerrain);
    set.patchRenderer = nullptr;
    ORVEL_DELETE(set.detailRenderer, kMemTerrain);
    set.detailRenderer = nullptr;
}

/// Trees and details are drawn when the terrain asks for the kind, its master switch is on and
/// its distance for the kind is above 0.001.
bool DrawsKind(const SceneTerrain& terrain, int renderFlag, float distance)
{
    return (terrain.renderFlags & renderFlag) != 0 && terrain.drawTreesAndDetails && distance > 0.001f;
}

bool SeesLayer(uint32_t mask, const SceneTerrain& terrain)
{
    // The range test must come before the shift, since shifting a 32-bit value by 32 or more is
    // undefined. Layer 8, for example, tests mask bit 256. A terrain without a game object is
    // never seen, which is what lets the culling pass use gameObject without another null check.
    return terrain.gameObject != nullptr && terrain.gameObject->GetLayer() < 32 &&
           (mask & (1u << terrain.gameObject->GetLayer())) != 0;
}

TerrainCameraRenderers* FindRenderers(SceneTerrain* terrain, const Camera& camera)
{
    if (terrain == nullptr)
        return nullptr;
    // The result points into the terrain's renderers array, so it is valid only until that array
    // grows, shrinks or is cleared. The passes look the set up again rather than keep the pointer.
    for (TerrainCameraRenderers& set : terrain->renderers)
        if (set.cameraID == camera.GetInstanceID())
            return &set;
    return nullptr;
}

void CameraTerrainStep(Camera& camera, uint32_t cullingMask)
{
    if (s_Manager != nullptr)
        s_Manager->CullTerrains(camera, cullingMask);
}

void CameraTerrainNodes(Camera& camera, dynamic_array<RendererNode>& nodes, dynamic_array<AABB>& bounds)
{
    if (s_Manager != nullptr)
        s_Manager->CollectTreeNodes(camera, nodes, bounds);
}
}  // namespace

TerrainManager::TerrainManager() : m_Terrains(kMemRenderer), m_CulledTerrains(kMemRenderer) {}

TerrainManager::~TerrainManager() {}

NxHeightField* TerrainManager::GetPhysicsHeightField(Heightmap& heightmap)
{
    return heightmap.GetPhysicsHeightField();
}

int TerrainManager::GetPhysicMaterialIndex(Heightmap& heightmap)
{
    return heightmap.GetPhysicMaterialIndex();
}

Vector3f TerrainManager::GetTerrainSize(const Heightmap& heightmap)
{
    return heightmap.GetSize();
}

int TerrainManager::ComputeHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                                  float& outHeight)
{
    // Null or an object of another class fails the cast and gives 0. outHeight is written only
    // when the result is 1, so callers must check the result first.
    TerrainData* terrain = dynamic_cast<TerrainData*>(object);
    if (terrain == nullptr)
        return 0;
    const Heightmap& heightmap = terrain->GetHeightmap();
    // A map without cells (or one that failed its checks) has no rectangle to answer for.
    if (!heightmap.IsUsable() || heightmap.GetWidth() < 2 || heightmap.GetHeight() < 2)
        return 0;
    const Vector3f& scale = heightmap.GetScale();
    // Maps the world position to 0..1 across the map, whose extent is the number of cells, one
    // less than the samples, times the scale. With 513 samples, a scale of 2 and the terrain at x
    // = 100, the extent is 1024, so x = 612 gives u = 0.5.
    const float u = (worldPosition.x - terrainPosition.x) * (1.0f / (float(heightmap.GetWidth() - 1) * scale.x));
    const float v = (worldPosition.z - terrainPosition.z) * (1.0f / (float(heightmap.GetHeight() - 1) * scale.z));
    // Written so that NaN (a zero scale) is outside too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return 0;
    outHeight = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return 1;
}

void TerrainManager::AddTerrain(SceneTerrain* terrain)
{
    if (terrain == nullptr)
        return;
    // Adding a terrain again creates no duplicate, but it still becomes the active one.
    if (std::find(m_Terrains.begin(), m_Terrains.end(), terrain) == m_Terrains.end())
        m_Terrains.push_back(terrain);
    m_ActiveTerrain = terrain;
}

void TerrainManager::RemoveTerrain(SceneTerrain* terrain)
{
    auto found = std::find(m_Terrains.begin(), m_Terrains.end(), terrain);
    if (found != m_Terrains.end())
        m_Terrains.erase(found);
    // The list of the last culling pass outlives that pass, so the pointer has to leave it as
    // well.
    found = std::find(m_CulledTerrains.begin(), m_CulledTerrains.end(), terrain);
    if (found != m_CulledTerrains.end())
        m_CulledTerrains.erase(found);
    // No other terrain takes over; there is no active terrain until the next AddTerrain.
    if (m_ActiveTerrain == terrain)
        m_ActiveTerrain = nullptr;
}

void TerrainManager::SetLightmapIndexAll(int index)
{
    for (SceneTerrain* terrain : m_Terrains)
    {
        // Stored as well as passed on: sets made later take the index from the terrain at
        // construction, while existing ones must be told below.
        terrain->lightmapIndex = index;
        for (TerrainCameraRenderers& set : terrain->renderers)
        {
            if (set.patchRenderer != nullptr)
                set.patchRenderer->SetLightmapIndex(index);
            if (set.treeRenderer != nullptr)
                set.treeRenderer->SetLightmapIndex(index);
            if (set.detailRenderer != nullptr)
                set.detailRenderer->SetLightmapIndex(index);
        }
    }
}

void TerrainManager::UnloadFromGfxDevice()
{
    for (SceneTerrain* terrain : m_Terrains)
    {
        // The copy duplicates the array but not the renderers, so the buffers released are those
        // of the live sets.
        dynamic_array<TerrainCameraRenderers> sets(terrain->renderers);
        for (TerrainCameraRenderers& set : sets)
            if (set.patchRenderer != nullptr)
                set.patchRenderer->ReleaseBuffers();
    }
}

void TerrainManager::CollectTreeShadowCasters(dynamic_array<RendererNode>& nodes, dynamic_array<AABB>& bounds)
{
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        CollectTreeNodes(*camera, nodes, bounds);
}

void TerrainManager::CollectTreeNodes(Camera& camera, dynamic_array<RendererNode>& nodes, dynamic_array<AABB>& bounds)
{
    // Walks every registered terrain instead of m_CulledTerrains, so it needs no earlier culling
    // pass. The lookup may create a set, and it marks a found one as used, which puts off its
    // expiry.
    for (SceneTerrain* terrain : m_Terrains)
    {
        if (!DrawsKind(*terrain, kTerrainDrawTrees, terrain->treeDistance))
            continue;
        if (TerrainCameraRenderers* set = FindOrCreateRenderers(*terrain, camera))
            set->treeRenderer->AppendMeshTreeRenderers(nodes, bounds);
    }
}

void TerrainManager::DestroyRenderers(SceneTerrain& terrain)
{
    for (TerrainCameraRenderers& set : terrain.renderers)
        DestroySet(set);
    terrain.renderers.clear();
}

TerrainCameraRenderers* TerrainManager::FindOrCreateRenderers(SceneTerrain& terrain, Camera& camera)
{
    // Tests the camera's own culling mask, not the mask given to CullTerrains. The result can
    // therefore be null even for a terrain that passed the other test.
    if (!SeesLayer(camera.GetCullingMask(), terrain))
        return nullptr;
    if (TerrainCameraRenderers* found = FindRenderers(&terrain, camera))
    {
        // A set is reusable only while the asset its patch renderer was built on still resolves.
        // Stamping the frame here is what keeps a set in use from expiring.
        if (found->patchRenderer != nullptr && static_cast<TerrainData*>(found->patchRenderer->GetTerrainData()) != nullptr)
        {
            found->lastFrame = uint32_t(GetObjectModelFrameCount());
            return found;
        }
        // The sets of all cameras go, not just this one. New ones follow only if the terrain's
        // current asset resolves.
        DestroyRenderers(terrain);
    }
    TerrainData* terrainData = terrain.terrainData;
    if (terrainData == nullptr)
        return nullptr;
    TerrainCameraRenderers set;
    set.cameraID = camera.GetInstanceID();
    // Position and lightmap index are handed over at construction, so cachedPosition must be
    // current before a set is made; CullTerrains updates it first.
    set.patchRenderer =
        ORVEL_NEW(TerrainPatchRenderer, kMemTerrain)(terrainData, terrain.cachedPosition, terrain.lightmapIndex);
    set.treeRenderer = ORVEL_NEW(TreeViewRenderer, kMemTerrain)(terrainData->GetTreeStore(), terrain.cachedPosition,
                                                               terrain.lightmapIndex);
    set.detailRenderer =
        ORVEL_NEW(DetailLayerRenderer, kMemTerrain)(terrainData, terrain.cachedPosition, terrain.lightmapIndex);
    set.lastFrame = uint32_t(GetObjectModelFrameCount());
    terrain.renderers.push_back(set);
    return &terrain.renderers.back();
}

void TerrainManager::CullAllTerrains(uint32_t cullingMask)
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    // With no camera or an empty mask nothing runs, and m_CulledTerrains keeps the previous pass's
    // contents.
    if (camera != nullptr && cullingMask != 0)
        CullTerrains(*camera, cullingMask);
}

void TerrainManager::CullTerrains(Camera& camera, uint32_t cullingMask)
{
    m_CulledTerrains.clear();
    const uint32_t now = uint32_t(GetObjectModelFrameCount());
    for (SceneTerrain* terrain : m_Terrains)
    {
        // A skipped terrain keeps its changedFlags, and its sets are neither refreshed nor expired
        // until a pass sees it again.
        if (!SeesLayer(cullingMask, *terrain))
            continue;
        m_CulledTerrains.push_back(terrain);

        Transform* transform = terrain->gameObject->QueryComponent<Transform>();
        const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
        // The renderers were built for the old position, so any movement discards the sets of
        // every camera; this camera's set is made again further down.
        if (position.x != terrain->cachedPosition.x || position.y != terrain->cachedPosition.y ||
            position.z != terrain->cachedPosition.z)
        {
            terrain->cachedPosition = position;
            DestroyRenderers(*terrain);
        }

        // Expire sets whose camera is gone or that went unused for too long, keeping the order.
        dynamic_array<TerrainCameraRenderers>& sets = terrain->renderers;
        size_t kept = 0;
        for (size_t i = 0; i < sets.size(); ++i)
        {
            TerrainCameraRenderers& set = sets[i];
            const bool cameraGone = static_cast<Camera*>(PPtr<Camera>(set.cameraID)) == nullptr;
            // The unsigned difference stays right when the frame counter wraps. A set last used in
            // frame 200 survives a pass in frame 300 and goes in frame 301.
            if (cameraGone || now - set.lastFrame > uint32_t(kTerrainRendererExpiryFrames))
                DestroySet(set);
            else
                sets[kept++] = set;
        }
        // Survivors were moved to the front, so only the tail is cut off. With three sets of which
        // the second expired, the third moves to index 1 and kept is 2.
        sets.resize_uninitialized(kept);

        // The flags belong to the terrain, not to a camera, so every remaining set must react
        // before they are cleared below; otherwise the other cameras' sets would miss the change.
        const int changed = terrain->changedFlags;
        for (TerrainCameraRenderers& set : sets)
        {
            if ((changed & kTerrainPatchErrorsChanged) != 0)
                set.patchRenderer->RefreshErrors();
            if ((changed & (kTerrainHeightsChanged | kTerrainTreesChanged)) != 0)
                set.treeRenderer->Rebuild();
            if ((changed & kTerrainHeightsChanged) != 0)
            {
                set.detailRenderer->Reset();
                set.patchRenderer->Rebuild();
            }
        }
        terrain->changedFlags = 0;

        // Comes after expiry and refresh because creating a set can grow the array that the loops
        // above walk.
        TerrainCameraRenderers* set = FindOrCreateRenderers(*terrain, camera);
        if (set == nullptr)
            continue;
        if (TerrainData* terrainData = terrain->terrainData)
            terrainData->GetSplatDatabase().UpdateBaseMapIfStale();
        if ((terrain->renderFlags & kTerrainDrawHeightmap) != 0)
        {
            // When the height map is the only thing drawn, the terrain's own base map distance is
            // replaced by the largest float. Any further render flag brings the terrain's setting
            // back.
            const float baseMapDistance = terrain->renderFlags == kTerrainDrawHeightmap
                                              ? std::numeric_limits<float>::max()
                                              : terrain->baseMapDistance;
            set->patchRenderer->SelectLevelOfDetail(camera, terrain->maximumLevelOfDetail, terrain->pixelError,
                                                    baseMapDistance);
        }
    }

    // Neighbours by this camera's sets: -x, +x, -z, +z become +z, +x, -z, -x.
    for (SceneTerrain* terrain : m_CulledTerrains)
    {
        if ((terrain->renderFlags & kTerrainDrawHeightmap) == 0)
            continue;
        TerrainCameraRenderers* set = FindRenderers(terrain, camera);
        if (set == nullptr)
            continue;
        TerrainPatchRenderer* sides[4];
        for (int side = 0; side < 4; ++side)
        {
            SceneTerrain* neighbour = terrain->neighbours[side];
            // A neighbour counts only if this pass culled it, since otherwise its detail levels
            // were not selected for this camera. A missing, hidden or setless neighbour is passed
            // as null.
            TerrainCameraRenderers* neighbourSet = neighbour != nullptr && SeesLayer(cullingMask, *neighbour) &&
                                                           std::find(m_CulledTerrains.begin(), m_CulledTerrains.end(),
                                                                     neighbour) != m_CulledTerrains.end()
                                                       ? FindRenderers(neighbour, camera)
                                                       : nullptr;
            sides[side] = neighbourSet != nullptr ? neighbourSet->patchRenderer : nullptr;
        }
        set->patchRenderer->SetNeighbours(sides[kTerrainNeighbourPositiveZ], sides[kTerrainNeighbourPositiveX],
                                          sides[kTerrainNeighbourNegativeZ], sides[kTerrainNeighbourNegativeX]);
    }
    // A separate loop, so that levels are selected and neighbours linked for all visible terrains
    // before any of them is adjusted.
    for (SceneTerrain* terrain : m_CulledTerrains)
        if ((terrain->renderFlags & kTerrainDrawHeightmap) != 0)
            if (TerrainCameraRenderers* set = FindRenderers(terrain, camera))
                set->patchRenderer->EnforceNeighbourLevels();

    for (SceneTerrain* terrain : m_CulledTerrains)
    {
        // Looked up again because the earlier pointers were local to their loops. Submission comes
        // last, when the detail levels are final.
        TerrainCameraRenderers* set = FindOrCreateRenderers(*terrain, camera);
        if (set == nullptr)
            continue;
        const int layer = int(terrain->gameObject->GetLayer());
        if ((terrain->renderFlags & kTerrainDrawHeightmap) != 0)
            set->patchRenderer->Submit(camera, layer, terrain->castShadows, terrain->materialTemplate);
        if (DrawsKind(*terrain, kTerrainDrawDetails, terrain->detailDistance))
            set->detailRenderer->Render(camera, terrain->detailDistance, layer, terrain->detailDensity,
                                        terrain->collectDetailPatches);
        if (DrawsKind(*terrain, kTerrainDrawTrees, terrain->treeDistance))
        {
            // The directional lights that light the terrain's layer, for the tree shaders.
            const std::vector<Light*> lights = GetLightManager().GetLights(kLightDirectional, layer);
            set->treeRenderer->Render(camera, lights, terrain->billboardDistance, terrain->treeDistance,
                                      terrain->crossFadeLength, layer);
        }
    }
}

void InitializeTerrainManager()
{
    // A repeated call keeps the existing manager but publishes it and installs the camera
    // functions again.
    if (s_Manager == nullptr)
        s_Manager = ORVEL_NEW(TerrainManager, kMemTerrain)();
    if (GetTerrainHost().publishManager != nullptr)
        GetTerrainHost().publishManager(s_Manager);
    SetCameraTerrainCullFunction(CameraTerrainStep);
    SetCameraTerrainNodesFunction(CameraTerrainNodes);
}

void CleanupTerrainManager()
{
    // The camera functions and the module slot are emptied before the delete, so neither can lead
    // to a destroyed manager.
    SetCameraTerrainCullFunction(nullptr);
    SetCameraTerrainNodesFunction(nullptr);
    if (GetTerrainHost().publishManager != nullptr)
        GetTerrainHost().publishManager(nullptr);
    ORVEL_DELETE(s_Manager, kMemTerrain);
    // Null lets a later InitializeTerrainManager make a new manager.
    s_Manager = nullptr;
}

TerrainManager* GetTerrainManagerPtr()
{
    return s_Manager;
}
