// Descriptions of the kit's cloth: the triangle set a cloth mesh is cooked from, the receive
// buffers a cloth writes its simulated vertices into, and the cloth's own settings.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxMath.h"
#include "Platform/PhysX/NxMeshDesc.h"

class NxClothMesh;

enum NxClothFlag {
    /// Keeps a closed mesh's volume at pressure times its volume at creation.
    NX_CLF_PRESSURE = 1 << 0,
    /// The cloth is not simulated.
    NX_CLF_STATIC = 1 << 1,
    NX_CLF_DISABLE_COLLISION = 1 << 2,
    /// Stored; the solver does not collide a cloth with itself.
    NX_CLF_SELFCOLLISION = 1 << 3,
    NX_CLF_VISUALIZATION = 1 << 4,
    NX_CLF_GRAVITY = 1 << 5,
    NX_CLF_BENDING = 1 << 6,
    NX_CLF_BENDING_ORTHO = 1 << 7,
    NX_CLF_DAMPING = 1 << 8,
    /// Collisions push dynamic bodies back.
    NX_CLF_COLLISION_TWOWAY = 1 << 9,
    NX_CLF_TRIANGLE_COLLISION = 1 << 11,
    /// Edges stretched past the tear factor split their vertex (the mesh must be cooked tearable).
    NX_CLF_TEARABLE = 1 << 12,
    NX_CLF_HARDWARE = 1 << 13,
    NX_CLF_COMDAMPING = 1 << 14,
    NX_CLF_VALIDBOUNDS = 1 << 15,
    NX_CLF_FLUID_COLLISION = 1 << 16,
    NX_CLF_DISABLE_DYNAMIC_CCD = 1 << 17,
    NX_CLF_ADHERE = 1 << 18
};

enum NxClothMeshFlags {
    /// Cooked with room for tearing; shares the value space of NxMeshFlags.
    NX_CLOTH_MESH_TEARABLE = 1 << 8
};

enum NxClothAttachmentFlag {
    /// The attachment pulls the shape's body.
    NX_CLOTH_ATTACHMENT_TWOWAY = 1 << 0,
    /// The attachment lets go when an edge of the attached vertex stretches past the attachment tear factor.
    NX_CLOTH_ATTACHMENT_TEARABLE = 1 << 1
};

enum NxMeshDataFlags {
    /// Indices and parent indices are 16-bit, else 32-bit.
    NX_MDF_16_BIT_INDICES = 1 << 0
};

/// How far one particle of a skinned cloth may leave its constraint position (the skinned vertex),
/// and the sphere it stays out of; 16 bytes, in this order.
struct NxClothConstrainCoefficients {
    /// 0 or less holds the particle on its constraint position.
    float maxDistance = 0.0f;
    /// Stored; the solver keeps the particle in a sphere, not the biased ellipsoid.
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.0f;
    /// The sphere's centre lies this far behind the constraint position, against its normal; at 0
    /// or less (or without normals) there is no sphere.
    float collisionSphereDistance = 0.0f;
};

/// The triangle set a cloth mesh is cooked from; per-vertex masses and flags are not supported.
struct NxClothMeshDesc : NxSimpleTriangleMesh {
    uint32_t vertexMassStrideBytes = 0;
    uint32_t vertexFlagStrideBytes = 0;
    const void* vertexMasses = nullptr;
    const void* vertexFlags = nullptr;
    float weldingDistance = 0.0f;

    /// A valid triangle set without per-vertex masses or flags, and 16-bit indices within 16-bit range.
    bool isValid() const;
};

/// The caller's buffers the cloth writes its state into after each step. Counts are written
/// through the pointers; buffers hold at most their max counts.
struct NxMeshData {
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    uint32_t verticesPosByteStride = 0;
    uint32_t verticesNormalByteStride = 0;
    uint32_t maxVertices = 0;
    uint32_t* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    uint32_t indicesByteStride = 0;
    uint32_t maxIndices = 0;
    uint32_t* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr;
    uint32_t parentIndicesByteStride = 0;
    uint32_t maxParentIndices = 0;
    uint32_t* numParentIndicesPtr = nullptr;
    uint32_t flags = 0;

    void setToDefault() { *this = NxMeshData(); }
    /// Positions present with a stride of at least 12 bytes; indices, when given, with a stride that holds one.
    bool isValid() const;
};

struct NxClothDesc {
    NxClothMesh* clothMesh = nullptr;
    /// Applied to the mesh's vertices at creation.
    NxPose globalPose;
    float thickness = 0.01f;
    float selfCollisionThickness = 0.01f;
    /// Mass per unit of area.
    float density = 1.0f;
    float bendingStiffness = 1.0f;
    float stretchingStiffness = 1.0f;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float pressure = 1.0f;
    /// Edge length over rest length at which a tearable cloth tears; at least 1.
    float tearFactor = 1.5f;
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    /// Edge length over rest length at which a tearable attachment lets go; at least 1.
    float attachmentTearFactor = 1.5f;
    uint32_t solverIterations = 5;
    Vector3f externalAcceleration;
    float wakeUpCounter = 0.39999998f;
    /// Below this speed for the wake-up counter's time the cloth sleeps; negative: the SDK's default.
    float sleepLinearVelocity = -1.0f;
    NxMeshData meshData;
    uint16_t collisionGroup = 0;
    uint32_t flags = NX_CLF_GRAVITY;
    void* userData = nullptr;

    void setToDefault() { *this = NxClothDesc(); }
    /// A mesh, a finite pose, settings in range and valid mesh data with room for the mesh.
    bool isValid() const;
};
