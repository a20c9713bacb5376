// Defaults and validity tests of the height-field descriptions.
#include "Platform/PhysX/NxHeightFieldDesc.h"

#include <cmath>

#include "Platform/PhysX/NxMath.h"

// Gives both descriptions their starting values and tests them before use. Neither default passes
// its own test: the field's has no grid or samples and the shape's has no field, so a caller has
// to fill those in first.
void NxHeightFieldDesc::setToDefault()
{
    nbRows = 0;
    nbColumns = 0;
    format = NX_HF_S16_TM;
    sampleStride = 4;
    samples = nullptr;
    verticalExtent = 0.0f;
    thickness = 0.0f;
    convexEdgeThreshold = 0.0f;
    flags = 0;
}

bool NxHeightFieldDesc::isValid() const
{
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the
    // limit.
    if (nbRows < 2 || nbColumns < 2 || uint64_t(nbRows) * uint64_t(nbColumns) > uint64_t(NX_HF_MAX_SAMPLES))
        return false;
    if (format != NX_HF_S16_TM || sampleStride < 4 || samples == nullptr)
        return false;
    if (!std::isfinite(verticalExtent) || !std::isfinite(thickness))
        return false;
    // NaN compares false with 0 and would pass the second test, hence the finite test beside it.
    if (!std::isfinite(convexEdgeThreshold) || convexEdgeThreshold < 0.0f)
        return false;
    return (flags & ~uint32_t(NX_HF_NO_BOUNDARY_EDGES)) == 0;
}

NxHeightFieldShapeDesc::NxHeightFieldShapeDesc() : NxShapeDesc(NX_SHAPE_HEIGHTFIELD) { setToDefault(); }

void NxHeightFieldShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    heightField = nullptr;
    heightScale = 1.0f;
    rowScale = 1.0f;
    columnScale = 1.0f;
    materialIndexHighBits = 0;
    holeMaterial = NX_HF_NO_HOLE_MATERIAL;
    meshFlags = 0;
}

bool NxHeightFieldShapeDesc::isValid() const
{
    const uint32_t knownMeshFlags = NX_MESH_SMOOTH_SPHERE_COLLISIONS | NX_MESH_DOUBLE_SIDED;
    return isValidBase(NX_SHAPE_HEIGHTFIELD) && heightField != nullptr && IsPositive(heightScale) &&
           IsPositive(rowScale) && IsPositive(columnScale) && materialIndexHighBits <= NX_HF_MAX_MATERIAL_HIGH_BITS &&
           (meshFlags & ~knownMeshFlags) == 0;
}
