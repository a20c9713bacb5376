// Process-wide slots of the optional engine modules (audio, 3D physics and raycasting, terrain,
// the animator, legacy-animation networking, 2D physics): a module stores its implementation
// once when it starts; users ask the slot and skip the work when it is empty. Also the colour
// space in force. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Physics/IRaycast.h"
#include "Runtime/Physics2D/IPhysics2D.h"
#include "Runtime/Renderers/IAnimation.h"
#include "Runtime/Terrain/ITerrainManager.h"

/// The audio module as the player loop, pause, quit and level loading call it.
class IAudio {
public:
    virtual ~IAudio() {}
    virtual void SetPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
};

// The interfaces of the other modules; each module defines their operations (3D physics and raycasting in
// Runtime/Physics/IPhysics.h and IRaycast.h, 2D physics in Runtime/Physics2D/IPhysics2D.h, the
// terrain manager in Runtime/Terrain/ITerrainManager.h, the animation-state network provider in
// Runtime/Animation/IAnimationStateNetworkProvider.h). The animator's interface and its slot,
// GetIAnimation and SetIAnimation, are in Runtime/Renderers/IAnimation.h, where the skinned mesh
// renderer that uses them can reach them.

IAudio* GetIAudio();
void SetIAudio(IAudio* module);
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* module);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* module);
ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* module);
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* module);
/// Stored by the 2D physics module; nothing reads it (2D physics runs through the loop's hooks).
IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* module);

/// -1 while no player settings are loaded; otherwise their desired colour space (0 gamma, 1 linear).
int GetActiveColorSpace();
