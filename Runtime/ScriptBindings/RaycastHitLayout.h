// The managed RaycastHit as the 3D physics bindings hand it to scripts: the native hit's fields
// with the collider as its wrapper.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Physics/RaycastHit.h"

struct ScriptingRaycastHit {
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    Vector2f uv;
    MonoObject* collider;
};
static_assert(sizeof(ScriptingRaycastHit) == sizeof(RaycastHit), "the managed hit mirrors the native one");

/// The hit's fields with the collider's wrapper (or null, for a wrapper stored afterwards).
inline void ToScripting(const RaycastHit& hit, ScriptingRaycastHit& out, MonoObject* collider)
{
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceID = hit.faceID;
    out.distance = hit.distance;
    out.uv = hit.uv;
    out.collider = collider;
}
