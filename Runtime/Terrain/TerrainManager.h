// The terrain module's implementation of its module interface: one per process, made by the
// TerrainData class initialisation and published in the module slot through the host.
#pragma once

#include "Runtime/Terrain/ITerrainManager.h"

class TerrainManager : public ITerrainManager {
public:
    Vector3f GetTerrainSize(const Heightmap& heightmap) override;
    int ComputeHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                      float& outHeight) override;
};

/// Makes the one manager and publishes it through the host (TerrainData's initialisation hook).
void InitializeTerrainManager();
/// Withdraws the manager from the slot and deletes it (TerrainData's clean-up hook).
void CleanupTerrainManager();
/// The manager, or null outside the class initialisation's lifetime.
TerrainManager* GetTerrainManagerPtr();
