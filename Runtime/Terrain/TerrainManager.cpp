// The terrain manager's height queries and its life in the module slot.
#include "Runtime/Terrain/TerrainManager.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHost.h"

namespace {
TerrainManager* s_Manager = nullptr;
}

Vector3f TerrainManager::GetTerrainSize(const Heightmap& heightmap)
{
    return heightmap.GetSize();
}

int TerrainManager::ComputeHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                                  float& outHeight)
{
    TerrainData* terrain = dynamic_cast<TerrainData*>(object);
    if (terrain == nullptr)
        return 0;
    const Heightmap& heightmap = terrain->GetHeightmap();
    // A map without cells (or one that failed its checks) has no rectangle to answer for.
    if (!heightmap.IsUsable() || heightmap.GetWidth() < 2 || heightmap.GetHeight() < 2)
        return 0;
    const Vector3f& scale = heightmap.GetScale();
    const float u = (worldPosition.x - terrainPosition.x) * (1.0f / (float(heightmap.GetWidth() - 1) * scale.x));
    const float v = (worldPosition.z - terrainPosition.z) * (1.0f / (float(heightmap.GetHeight() - 1) * scale.z));
    // Written so that NaN (a zero scale) is outside too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return 0;
    outHeight = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return 1;
}

void InitializeTerrainManager()
{
    if (s_Manager == nullptr)
        s_Manager = ORVEL_NEW(TerrainManager, kMemTerrain)();
    if (GetTerrainHost().publishManager != nullptr)
        GetTerrainHost().publishManager(s_Manager);
}

void CleanupTerrainManager()
{
    if (GetTerrainHost().publishManager != nullptr)
        GetTerrainHost().publishManager(nullptr);
    ORVEL_DELETE(s_Manager, kMemTerrain);
    s_Manager = nullptr;
}

TerrainManager* GetTerrainManagerPtr()
{
    return s_Manager;
}
