// The terrain module's implementation of its module interface: one per process, made by the
// TerrainData class initialisation and published in the module slot through the host. It keeps
// the terrains placed in the scene and, in each camera's culling, their per-camera renderer sets.
#pragma once

#include "Runtime/Terrain/ITerrainManager.h"

class Camera;
struct TerrainCameraRenderers;

/// A set unused for more frames than this goes at the next pass over its terrain.
enum { kTerrainRendererExpiryFrames = 100 };

class TerrainManager : public ITerrainManager {
public:
    TerrainManager();
    ~TerrainManager() override;

    NxHeightField* GetPhysicsHeightField(Heightmap& heightmap) override;
    int GetPhysicMaterialIndex(Heightmap& heightmap) override;
    Vector3f GetTerrainSize(const Heightmap& heightmap) override;
    int ComputeHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                      float& outHeight) override;
    void CullAllTerrains(uint32_t cullingMask) override;
    void SetLightmapIndexAll(int index) override;
    void AddTerrain(SceneTerrain* terrain) override;
    void RemoveTerrain(SceneTerrain* terrain) override;
    SceneTerrain* GetActiveTerrain() override { return m_ActiveTerrain; }
    dynamic_array<SceneTerrain*>& GetTerrains() override { return m_Terrains; }
    void UnloadFromGfxDevice() override;
    void ReloadToGfxDevice() override {}
    void CollectTreeShadowCasters(dynamic_array<RendererNode>& nodes, dynamic_array<AABB>& bounds) override;

    /// The pass for one camera (the camera's terrain step calls this).
    void CullTerrains(Camera& camera, uint32_t cullingMask);
    /// CollectTreeShadowCasters for the given camera.
    void CollectTreeNodes(Camera& camera, dynamic_array<RendererNode>& nodes, dynamic_array<AABB>& bounds);
    /// The camera's set of the terrain, made when the camera sees it and its data resolves.
    static TerrainCameraRenderers* FindOrCreateRenderers(SceneTerrain& terrain, Camera& camera);
    /// Destroys every set of the terrain.
    static void DestroyRenderers(SceneTerrain& terrain);

private:
    dynamic_array<SceneTerrain*> m_Terrains;
    dynamic_array<SceneTerrain*> m_CulledTerrains;
    SceneTerrain* m_ActiveTerrain = nullptr;
};

/// Makes the one manager, publishes it through the host and installs the camera's terrain step
/// (TerrainData's initialisation hook).
void InitializeTerrainManager();
/// Withdraws the manager from the slot and the camera and deletes it (TerrainData's clean-up hook).
void CleanupTerrainManager();
/// The manager, or null outside the class initialisation's lifetime.
TerrainManager* GetTerrainManagerPtr();
