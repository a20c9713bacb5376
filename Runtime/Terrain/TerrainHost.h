// What the terrain module needs of the layers above it: the player installs these before the
// classes initialise (tests install their own). Terrain publishes its manager in the player's
// module slot, asks whether a physics module runs and reads the frame's delta time through them;
// every entry may be null, and is then skipped or read as absent. Main thread only.
#pragma once

class IPhysics;
class ITerrainManager;

struct TerrainHost {
    /// Stores the manager in the terrain module slot (null empties it).
    void (*publishManager)(ITerrainManager* manager) = nullptr;
    /// The physics module slot; null when no physics module runs.
    IPhysics* (*physics)() = nullptr;
    /// The frame's delta time in seconds (the grass waves with it).
    float (*deltaTime)() = nullptr;
};

/// Replaces the installed host (a default-constructed one removes it).
void SetTerrainHost(const TerrainHost& host);
const TerrainHost& GetTerrainHost();
/// The host's physics module, or null without one.
IPhysics* GetTerrainPhysics();
/// The host's frame delta time, 0 without one.
float GetTerrainDeltaTime();
