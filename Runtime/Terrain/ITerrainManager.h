// The terrain module as the rest of the engine calls it: other subsystems ask the module slot
// (GetITerrainManager) for it instead of calling terrain code directly. The terrain module
// implements it (TerrainManager), made and published by the TerrainData class initialisation.
// Main thread, except ComputeHeight, which the navigation crowd's jobs call too (it only reads).
#pragma once

#include <cstdint>

#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"

class Heightmap;
class NxHeightField;
class Object;
struct SceneTerrain;

/// The operations in slot order.
class ITerrainManager {
public:
    virtual ~ITerrainManager() {}

    /// The height map's physics height field, built on first request; null without a physics module.
    virtual NxHeightField* GetPhysicsHeightField(Heightmap& heightmap) = 0;
    /// The physics index of the height map's default physic material, 0 without one.
    virtual int GetPhysicMaterialIndex(Heightmap& heightmap) = 0;

    /// ((width - 1) x scale.x, scale.y, (height - 1) x scale.z).
    virtual Vector3f GetTerrainSize(const Heightmap& heightmap) = 0;
    /// 1 with the height under the world position of the terrain data placed at terrainPosition;
    /// 0 for a null or non-terrain object and for positions beyond the terrain's rectangle.
    virtual int ComputeHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                              float& outHeight) = 0;
    /// The per-camera pass for the render manager's current camera (nothing for a mask of 0):
    /// selects and submits what every terrain of the mask's layers draws.
    virtual void CullAllTerrains(uint32_t cullingMask) = 0;
    virtual void SetLightmapIndexAll(int index) = 0;
    /// Listed once, and it becomes the active terrain.
    virtual void AddTerrain(SceneTerrain* terrain) = 0;
    virtual void RemoveTerrain(SceneTerrain* terrain) = 0;
    virtual SceneTerrain* GetActiveTerrain() = 0;
    virtual dynamic_array<SceneTerrain*>& GetTerrains() = 0;
    /// Every patch buffer of every terrain is deleted.
    virtual void UnloadFromGfxDevice() = 0;
    /// Buffers are refilled as patches are next drawn.
    virtual void ReloadToGfxDevice() = 0;
    /// Appends the nodes and world boxes of the mesh trees the current camera's tree renderers
    /// chose, for every terrain that draws trees (the camera's culling calls this).
    virtual void CollectTreeShadowCasters(dynamic_array<RendererNode>& nodes, dynamic_array<AABB>& bounds) = 0;
};
