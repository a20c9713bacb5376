// One ray hit as the physics queries report it; the scripting layer's RaycastHit has the same
// fields in the same order (the collider there is the managed wrapper).
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"

class Collider;
struct NxRaycastHit;

struct RaycastHit {
    Vector3f point;
    Vector3f normal;
    uint32_t faceID = 0;
    /// Along the normalised ray direction from its origin.
    float distance = 0.0f;
    /// The kit's barycentric u and v of the hit.
    Vector2f uv;
    /// The hit shape's collider.
    Collider* collider = nullptr;
};

/// Fills the hit from the kit's hit; the collider is the shape's user data.
void RaycastHitFromKitHit(const NxRaycastHit& kitHit, RaycastHit& hit);
