// The terrain module's host.
#include "Runtime/Terrain/TerrainHost.h"

namespace {
// Holds the one installed host by value and reads physics and delta time through it, falling back
// to null and 0.
TerrainHost s_Host;
}

void SetTerrainHost(const TerrainHost& host)
{
    s_Host = host;
}

const TerrainHost& GetTerrainHost()
{
    return s_Host;
}

IPhysics* GetTerrainPhysics()
{
    return s_Host.physics != nullptr ? s_Host.physics() : nullptr;
}

float GetTerrainDeltaTime()
{
    return s_Host.deltaTime != nullptr ? s_Host.deltaTime() : 0.0f;
}
