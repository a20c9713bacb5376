// The terrain module as the rest of the engine calls it: other subsystems ask the module slot
// (GetITerrainManager) for it instead of calling terrain code directly. The terrain module
// implements it (TerrainManager), made and published by the TerrainData class initialisation.
// Main thread, except ComputeHeight, which the navigation crowd's jobs call too (it only reads).
#pragma once

#include "Runtime/Core/Math/Vector3f.h"

class Heightmap;
class Object;

/// The operations in slot order. The per-camera culling, the scene terrain list and the physics
/// height field join with the terrain rendering and collider.
class ITerrainManager {
public:
    virtual ~ITerrainManager() {}

    /// ((width - 1) x scale.x, scale.y, (height - 1) x scale.z).
    virtual Vector3f GetTerrainSize(const Heightmap& heightmap) = 0;
    /// 1 with the height under the world position of the terrain data placed at terrainPosition;
    /// 0 for a null or non-terrain object and for positions beyond the terrain's rectangle.
    virtual int ComputeHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                              float& outHeight) = 0;
};
