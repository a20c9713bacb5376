// Validity of the cloth descriptions.
#include "Platform/PhysX/NxClothDesc.h"

#include <cmath>

#include "Platform/PhysX/NxClothMesh.h"

namespace {
// Both ends of the range pass, while NaN and the infinities fail.
bool InUnitRange(float value)
{
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}

// The finite test matters here because positive infinity would pass the comparison alone.
bool NonNegative(float value)
{
    return std::isfinite(value) && value >= 0.0f;
}
}  // namespace

bool NxClothMeshDesc::isValid() const
{
    // The welding distance need only be finite, so a negative one passes. The two stride fields
    // are not examined.
    if (vertexMasses != nullptr || vertexFlags != nullptr || !std::isfinite(weldingDistance))
        return false;
    // Exactly 0xFFFF vertices still pass, since their highest index is then 0xFFFE.
    if ((flags & NX_MF_16_BIT_INDICES) && numVertices > 0xFFFF)
        return false;
    return NxSimpleTriangleMesh::isValid();
}

bool NxMeshData::isValid() const
{
    if (verticesPosBegin == nullptr || verticesPosByteStride < 3 * sizeof(float) || numVerticesPtr == nullptr)
        return false;
    if (verticesNormalBegin != nullptr && verticesNormalByteStride < 3 * sizeof(float))
        return false;
    // One flag sets the width for both index buffers: with it a stride of 2 is enough, without it
    // the stride must be at least 4.
    uint32_t indexSize = (flags & NX_MDF_16_BIT_INDICES) ? sizeof(uint16_t) : sizeof(uint32_t);
    if (indicesBegin != nullptr && (indicesByteStride < indexSize || numIndicesPtr == nullptr))
        return false;
    if (parentIndicesBegin != nullptr && (parentIndicesByteStride < indexSize || numParentIndicesPtr == nullptr))
        return false;
    return true;
}

bool NxClothDesc::isValid() const
{
    // The null test has to come first, because the capacity checks below read counts from the
    // mesh.
    if (clothMesh == nullptr || !globalPose.IsFinite() || !meshData.isValid())
        return false;
    // Only the mesh's own vertices must fit; no spare room for vertices added by tearing is
    // demanded.
    if (meshData.maxVertices < clothMesh->getNbVertices())
        return false;
    if (meshData.indicesBegin != nullptr && meshData.maxIndices < 3 * clothMesh->getNbTriangles())
        return false;
    if (!NonNegative(thickness) || !NonNegative(selfCollisionThickness) || !std::isfinite(density) || density <= 0.0f)
        return false;
    if (!InUnitRange(bendingStiffness) || !InUnitRange(stretchingStiffness) || !InUnitRange(dampingCoefficient) ||
        !InUnitRange(friction) || !InUnitRange(attachmentResponseCoefficient))
        return false;
    // Unlike the coefficients above, these two may exceed 1.
    if (!NonNegative(pressure) || !NonNegative(collisionResponseCoefficient))
        return false;
    // An edge at rest has a ratio of 1, so a smaller factor would count it as over-stretched
    // already.
    if (!std::isfinite(tearFactor) || tearFactor < 1.0f || !std::isfinite(attachmentTearFactor) ||
        attachmentTearFactor < 1.0f)
        return false;
    // The sleep velocity is only tested for being finite, since a negative value selects the
    // default.
    return solverIterations >= 1 && IsFinite(externalAcceleration) && std::isfinite(wakeUpCounter) &&
           wakeUpCounter >= 0.0f && std::isfinite(sleepLinearVelocity);
}
