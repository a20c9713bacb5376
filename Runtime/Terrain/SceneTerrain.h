// One terrain placed in the scene, as its owner fills it and hands it to the terrain manager, and
// the renderers it keeps for each camera that sees it. The manager never owns a SceneTerrain.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"

class DetailLayerRenderer;
class GameObject;
class Material;
class TerrainData;
class TerrainPatchRenderer;
class TreeViewRenderer;

/// One camera's renderers of one terrain. The camera is kept by instance ID, so a destroyed
/// camera (even one whose memory was reused) no longer resolves and its set goes.
struct TerrainCameraRenderers {
    int32_t cameraID = 0;
    /// Owned, like the renderers below.
    TerrainPatchRenderer* patchRenderer = nullptr;
    TreeViewRenderer* treeRenderer = nullptr;
    DetailLayerRenderer* detailRenderer = nullptr;
    /// Frame count of the pass that used the set last.
    uint32_t lastFrame = 0;
};

/// Render flags.
enum { kTerrainDrawHeightmap = 1, kTerrainDrawTrees = 2, kTerrainDrawDetails = 4, kTerrainDrawAll = 7 };
/// Changed flags.
enum { kTerrainHeightsChanged = 1, kTerrainTreesChanged = 2, kTerrainPatchErrorsChanged = 4 };
/// Neighbour sides of a SceneTerrain.
enum { kTerrainNeighbourNegativeX = 0, kTerrainNeighbourPositiveX = 1, kTerrainNeighbourNegativeZ = 2,
       kTerrainNeighbourPositiveZ = 3 };

struct SceneTerrain {
    PPtr<TerrainData> terrainData;
    /// The world position the last culling pass saw.
    Vector3f cachedPosition;
    /// Its layer decides visibility, its transform the position.
    GameObject* gameObject = nullptr;
    float pixelError = 5.0f;
    /// Finest quad-tree levels never drawn; below 0 counts as 0.
    int maximumLevelOfDetail = 0;
    float baseMapDistance = 1000.0f;
    int lightmapIndex = -1;
    float treeDistance = 5000.0f;
    float billboardDistance = 50.0f;
    float crossFadeLength = 5.0f;
    float detailDistance = 80.0f;
    float detailDensity = 1.0f;
    bool castShadows = true;
    bool drawTreesAndDetails = true;
    bool collectDetailPatches = true;
    PPtr<Material> materialTemplate;
    /// -x, +x, -z, +z; null where none.
    SceneTerrain* neighbours[4] = {nullptr, nullptr, nullptr, nullptr};
    int renderFlags = kTerrainDrawAll;
    int changedFlags = 0;
    dynamic_array<TerrainCameraRenderers> renderers{kMemTerrain};
};
