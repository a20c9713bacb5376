// What a ray query reports, which shapes it looks at, and the callback of all-hits queries.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"

class NxShape;

/// Which parts of a hit the caller wants; the kit computes them all and reports which it filled.
enum NxRaycastBit {
    NX_RAYCAST_SHAPE = 1 << 0,
    NX_RAYCAST_IMPACT = 1 << 1,
    NX_RAYCAST_NORMAL = 1 << 2,
    NX_RAYCAST_FACE_INDEX = 1 << 3,
    NX_RAYCAST_DISTANCE = 1 << 4,
    NX_RAYCAST_UV = 1 << 5,
    NX_RAYCAST_FACE_NORMAL = 1 << 6,
    NX_RAYCAST_MATERIAL = 1 << 7,
    NX_RAYCAST_ALL = 0xFF
};

enum NxShapesType { NX_STATIC_SHAPES = 1 << 0, NX_DYNAMIC_SHAPES = 1 << 1, NX_ALL_SHAPES = 3 };

struct NxRaycastHit {
    NxShape* shape = nullptr;
    Vector3f worldImpact;
    Vector3f worldNormal;
    /// Triangle index for meshes (hull triangle for convexes), 0 for primitives.
    uint32_t faceID = 0;
    uint32_t internalFaceID = 0;
    /// Along the unit ray direction.
    float distance = 0.0f;
    /// Barycentric: impact = (1 - u - v) v0 + u v1 + v v2 of the hit triangle; 0 for primitives.
    float u = 0.0f;
    float v = 0.0f;
    uint16_t materialIndex = 0;
    /// The NxRaycastBit parts that were filled.
    uint32_t flags = 0;
};

class NxUserRaycastReport {
public:
    virtual ~NxUserRaycastReport() = default;
    /// Called once per hit shape; false stops the query.
    virtual bool onHit(const NxRaycastHit& hit) = 0;
};

/// Callback of overlap queries that report shapes one batch at a time.
class NxUserEntityReport {
public:
    virtual ~NxUserEntityReport() = default;
    /// False stops the query.
    virtual bool onEvent(uint32_t count, NxShape** shapes) = 0;
};
