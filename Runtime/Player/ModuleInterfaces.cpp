// The module slots, the engine-wide colour-space query and the batch-raycast box helpers.
#include "Runtime/Player/ModuleInterfaces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Player/PlayerSettings.h"

namespace {
IAudio* s_Audio = nullptr;
IPhysics* s_Physics = nullptr;
IRaycast* s_Raycast = nullptr;
ITerrainManager* s_TerrainManager = nullptr;
IAnimation* s_Animation = nullptr;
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
IAnimation* GetIAnimation() { return s_Animation; }
void SetIAnimation(IAnimation* module) { s_Animation = module; }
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

void BoundsOfSegments(const std::vector<RaycastSegment>& segments, Vector3f& min, Vector3f& max)
{
    const float infinity = std::numeric_limits<float>::infinity();
    min = Vector3f(infinity, infinity, infinity);
    max = Vector3f(-infinity, -infinity, -infinity);
    for (const RaycastSegment& segment : segments)
        for (const Vector3f* point : {&segment.start, &segment.end})
        {
            min = Vector3f(std::min(min.x, point->x), std::min(min.y, point->y), std::min(min.z, point->z));
            max = Vector3f(std::max(max.x, point->x), std::max(max.y, point->y), std::max(max.z, point->z));
        }
}

bool BoxIntersectsAnyBox(const Vector3f& min, const Vector3f& max, const AABB* boxes, int count)
{
    Vector3f half = (max - min) * 0.5f;
    AABB box(min + half, Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
    for (int i = 0; i < count; ++i)
        if (IntersectAABBAABBInclusive(box, boxes[i]))
            return true;
    return false;
}
