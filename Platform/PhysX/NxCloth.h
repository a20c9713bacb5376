// A cloth in a scene: a position-based solver over the particles of a cloth mesh. Each step
// integrates gravity and the external acceleration, projects stretching, bending and pressure
// constraints, collides the particles at the cloth's thickness with the scene's shapes near the
// cloth (pushing two-way bodies at the contact points), keeps a self-colliding cloth's particles
// off its own triangles, holds attached particles on their shapes, keeps constrained particles
// within their maxDistance of their constraint positions, tears over-stretched edges
// of a tearable cloth, and writes positions, normals, indices and parent indices into the
// caller's receive buffers. On the thread that steps its scene, inside the scene's simulate.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxClothDesc.h"
#include "Platform/PhysX/NxKitServices.h"
#include "Platform/PhysX/NxMath.h"
#include "Runtime/Core/Math/AABB.h"

class NxScene;
class NxShape;

class NxCloth {
public:
    NxCloth(NxScene& scene, const NxClothDesc& desc, NxUserAllocator& allocator);
    ~NxCloth();
    NxCloth(const NxCloth&) = delete;
    NxCloth& operator=(const NxCloth&) = delete;

    NxScene& getScene() const { return m_Scene; }
    NxClothMesh* getClothMesh() const { return m_Mesh; }

    void setThickness(float thickness);
    float getThickness() const { return m_Desc.thickness; }
    void setSelfCollisionThickness(float thickness);
    float getSelfCollisionThickness() const { return m_Desc.selfCollisionThickness; }
    /// Fixed at creation: it decides the particles' masses.
    float getDensity() const { return m_Desc.density; }
    void setBendingStiffness(float stiffness);
    float getBendingStiffness() const { return m_Desc.bendingStiffness; }
    void setStretchingStiffness(float stiffness);
    float getStretchingStiffness() const { return m_Desc.stretchingStiffness; }
    void setDampingCoefficient(float damping);
    float getDampingCoefficient() const { return m_Desc.dampingCoefficient; }
    void setFriction(float friction);
    float getFriction() const { return m_Desc.friction; }
    void setPressure(float pressure);
    float getPressure() const { return m_Desc.pressure; }
    void setTearFactor(float factor);
    float getTearFactor() const { return m_Desc.tearFactor; }
    void setAttachmentTearFactor(float factor);
    float getAttachmentTearFactor() const { return m_Desc.attachmentTearFactor; }
    void setCollisionResponseCoefficient(float coefficient);
    float getCollisionResponseCoefficient() const { return m_Desc.collisionResponseCoefficient; }
    void setAttachmentResponseCoefficient(float coefficient);
    float getAttachmentResponseCoefficient() const { return m_Desc.attachmentResponseCoefficient; }
    void setSolverIterations(uint32_t iterations);
    uint32_t getSolverIterations() const { return m_Desc.solverIterations; }
    void setExternalAcceleration(const Vector3f& acceleration);
    Vector3f getExternalAcceleration() const { return m_Desc.externalAcceleration; }
    void setGroup(uint16_t group) { m_Desc.collisionGroup = group; }
    uint16_t getGroup() const { return m_Desc.collisionGroup; }
    /// NxClothFlag bits; the tearable flag stays clear on a mesh not cooked tearable.
    void setFlags(uint32_t flags);
    uint32_t getFlags() const { return m_Desc.flags; }

    bool isSleeping() const { return m_WakeUpCounter <= 0.0f; }
    void wakeUp(float wakeCounterValue = 0.39999998f);
    /// Stops the particles and sleeps until woken.
    void putToSleep();
    float getWakeUpCounter() const { return m_WakeUpCounter; }

    /// Attaches the particles within the thickness of the shape to it (NxClothAttachmentFlag bits).
    void attachToShape(const NxShape* shape, uint32_t attachmentFlags);
    void detachFromShape(const NxShape* shape);
    /// Particles held by attachments.
    uint32_t getNbAttachedParticles() const;

    uint32_t getNumberOfParticles() const { return uint32_t(m_Particles.size()); }
    Vector3f getPosition(uint32_t particle) const;
    void setPosition(const Vector3f& position, uint32_t particle);
    /// Moves every particle to the buffer's positions (one per particle, byteStride apart), at rest.
    void setPositions(const void* buffer, uint32_t byteStride);
    /// Per-particle constraint positions and normals (one per particle, byteStride apart); they
    /// wake the cloth. Particles are constrained only once positions and coefficients are given.
    void setConstrainPositions(const void* buffer, uint32_t byteStride);
    void setConstrainNormals(const void* buffer, uint32_t byteStride);
    void setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, uint32_t byteStride);
    /// One entry per particle, or none before setConstrainCoefficients.
    const NxClothConstrainCoefficients* getConstrainCoefficients() const
    {
        return m_Coefficients.empty() ? nullptr : m_Coefficients.data();
    }
    const Vector3f* getConstrainPositions() const
    {
        return m_ConstrainPositions.empty() ? nullptr : m_ConstrainPositions.data();
    }
    /// Replaces the receive buffers; the current state is written into them at once.
    void setMeshData(const NxMeshData& meshData);
    NxMeshData getMeshData() const { return m_Desc.meshData; }

    void* userData = nullptr;

    /// Kit-internal: one step of elapsedTime seconds under the gravity.
    void Step(float elapsedTime, const Vector3f& gravity);
    /// Kit-internal: the shape is going away; attachments to it end.
    void ShapeReleased(const NxShape& shape);

private:
    struct Particle {
        Vector3f position;
        Vector3f previous;
        /// Where the particle was at creation; edges rest at the distances between these.
        Vector3f rest;
        float inverseMass;
        /// The particle this one was torn from; its own index for a mesh vertex.
        uint32_t parent;
    };
    struct Edge {
        uint32_t a, b;
        float restLength;
    };
    struct Attachment {
        const NxShape* shape;
        Vector3f localPosition;
        uint32_t flags;
    };
    /// A shape near the cloth in this sub-step, with its bounds grown by the thickness.
    struct Collider {
        NxShape* shape;
        MinMaxAABB bounds;
        NxPose pose;
        /// A dynamic body of a two-way cloth takes the particles' pushes.
        bool pushBody;
    };
    struct SelfCell {
        uint32_t key;
        uint32_t triangle;
    };

    void BuildConstraints();
    void SolveEdges(const nxkit::Array<Edge>& edges, float stiffness);
    void SolvePressure();
    void SolveAttachments(float elapsedTime, bool last);
    void SolveConstraints();
    void FindColliders();
    void Collide(float elapsedTime);
    void CollideSelf();
    void Tear();
    bool SplitVertex(uint32_t vertex, uint32_t towards);
    float Volume() const;
    void WriteMeshData();

    NxScene& m_Scene;
    NxUserAllocator& m_Allocator;
    NxClothDesc m_Desc;
    NxClothMesh* m_Mesh;
    float m_WakeUpCounter;
    float m_RestVolume = 0.0f;
    nxkit::Array<Particle> m_Particles;
    nxkit::Array<uint32_t> m_Indices;
    nxkit::Array<Edge> m_Edges;
    nxkit::Array<Edge> m_Bends;
    /// One entry per particle: its attachment, or null.
    nxkit::Array<Attachment> m_Attachments;
    nxkit::Array<Vector3f> m_ConstrainPositions;
    nxkit::Array<Vector3f> m_ConstrainNormals;
    nxkit::Array<NxClothConstrainCoefficients> m_Coefficients;
    nxkit::Array<NxShape*> m_NearbyShapes;
    nxkit::Array<Collider> m_Colliders;
    float m_SelfCellSize = 0.0f;
    nxkit::Array<SelfCell> m_SelfCells;
    nxkit::Array<MinMaxAABB> m_TriangleBounds;
};
