// The module slots and the engine-wide colour-space query.
#include "Runtime/Player/ModuleInterfaces.h"

#include "Runtime/Player/PlayerSettings.h"

namespace {
IAudio* s_Audio = nullptr;
IPhysics* s_Physics = nullptr;
IRaycast* s_Raycast = nullptr;
ITerrainManager* s_TerrainManager = nullptr;
IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
IPhysics2D* s_Physics2D = nullptr;
} // namespace

IAudio* GetIAudio() { return s_Audio; }
void SetIAudio(IAudio* module) { s_Audio = module; }
IPhysics* GetIPhysics() { return s_Physics; }
void SetIPhysics(IPhysics* module) { s_Physics = module; }
IRaycast* GetIRaycast() { return s_Raycast; }
void SetIRaycast(IRaycast* module) { s_Raycast = module; }
ITerrainManager* GetITerrainManager() { return s_TerrainManager; }
void SetITerrainManager(ITerrainManager* module) { s_TerrainManager = module; }
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return s_AnimationStateNetworkProvider; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* module)
{
    s_AnimationStateNetworkProvider = module;
}
IPhysics2D* GetIPhysics2D() { return s_Physics2D; }
void SetIPhysics2D(IPhysics2D* module) { s_Physics2D = module; }

int GetActiveColorSpace()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetDesiredColorSpace() : -1;
}
