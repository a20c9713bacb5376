// ParticleSystemRenderer (class 199): the renderer of the particle system on the same game object:
// its drawing settings (render and sort mode, size and stretch limits), up to four meshes for mesh
// particles with their triangle indices, and the local bounds the system hands it after every
// update. It enters the renderer scene (as renderer kind 8) only once its game object has a
// particle system, and its visibility culls or resumes a procedural system. Main thread only.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/UserList.h"
#include "Runtime/Renderers/Renderer.h"

class ParticleSystem;
class ParticleSystemParticles;
struct BatchInstance;
struct ParticleRenderValues;

/// Values of m_RenderMode; any other value draws nothing.
enum ParticleSystemRenderMode {
    kParticleRenderBillboard = 0,
    kParticleRenderStretch = 1,
    kParticleRenderHorizontalBillboard = 2,
    kParticleRenderVerticalBillboard = 3,
    kParticleRenderMesh = 4
};

/// Values of m_SortMode.
enum ParticleSystemSortMode {
    kParticleSortNone = 0,
    kParticleSortByDistance = 1,
    kParticleSortYoungestFirst = 2,
    kParticleSortOldestFirst = 3
};

class ParticleSystemRenderer : public Renderer {
public:
    typedef Renderer Super;
    enum { kClassID = kParticleSystemRendererClassID };
    enum { kMaxMeshes = 4 };

    explicit ParticleSystemRenderer(MemoryLabel label);
    ~ParticleSystemRenderer() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The renderer's, then the meshes are cached.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The renderer's, then the largest size at 0 or more and the normal direction into [0, 1].
    void CheckConsistency() override;
    /// The defaults of every particle field; the renderer's own fields are left as they are.
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE()

    void BecameVisible() override;
    void BecameInvisible() override;
    void UpdateLocalAABB() override;
    /// The world bounds are the local bounds moved by the transform's position and rotation: the
    /// particles carry no scale.
    void UpdateTransformInfo() override;
    /// In the scene only once the game object has a particle system.
    void UpdateSceneRegistration() override;
    /// Draws the system with the children that draw with it, alone (the subset is not used).
    void Render(int subsetIndex, const VertexChannelBindings& bindings) override;
    /// Draws particle renderers the batch renderer queued for one pass in as few draw calls as
    /// the chunk size allows: runs below kParticleMaxQuadsPerChunk + 1 particles in one chunk,
    /// a larger system alone in chunks of its own.
    static void RenderParticleBatch(const BatchInstance* items, size_t count, const VertexChannelBindings& bindings);
    /// Whether the batch renderer may queue the renderer: a quad mode draws with others; mesh
    /// particles and unknown modes draw alone (an unknown mode writes no quads, which a shared
    /// chunk would draw as whatever its memory held).
    static bool CanBatch(BaseRenderer& renderer);
    float GetSortingFudge() const override { return m_SortingFudge; }

    /// The particles' bounds in the renderer's local space, from the system after each update;
    /// queues the renderer's scene registration.
    void SetLocalBounds(const AABB& bounds);
    const AABB& GetLocalBounds() const { return m_LocalBounds; }

    /// The usable meshes of m_Mesh .. m_Mesh3, packed to the front, with their triangle lists.
    void CacheMeshes();
    Mesh* GetCachedMesh(int slot) const { return m_CachedMeshes[slot]; }
    const dynamic_array<uint16_t>& GetCachedIndices(int slot) const { return m_MeshIndices[slot]; }
    /// "OnDidModifyMeshDelete": every slot holding that mesh is cleared.
    void DidDeleteMesh(Mesh* mesh);

    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetSortMode() const { return m_SortMode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float scale) { m_VelocityScale = scale; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float scale) { m_LengthScale = scale; }
    float GetNormalDirection() const { return m_NormalDirection; }
    void SetNormalDirection(float direction) { m_NormalDirection = direction; }
    PPtr<Mesh> GetMesh(int index) const { return m_Meshes[index]; }
    void SetMesh(int index, PPtr<Mesh> mesh) { m_Meshes[index] = mesh; }

    /// The system of the game object, or null.
    ParticleSystem* GetParticleSystem() const;

private:
    void ClearMeshSlot(int slot);

    int32_t m_RenderMode = kParticleRenderBillboard;
    int32_t m_SortMode = kParticleSortNone;
    /// Largest particle size as a share of the view's width at the particle's depth.
    float m_MaxParticleSize = 0.5f;
    /// Share of the camera's velocity taken off the particle velocity when stretching.
    float m_CameraVelocityScale = 0.0f;
    /// Stretch length per unit of particle speed.
    float m_VelocityScale = 0.0f;
    /// Stretch length in multiples of the particle size.
    float m_LengthScale = 2.0f;
    /// Subtracted from the renderer's sort distance.
    float m_SortingFudge = 0.0f;
    /// 0: normals along the quad corners; 1: normals facing the camera.
    float m_NormalDirection = 1.0f;
    Mesh* m_CachedMeshes[kMaxMeshes] = {nullptr, nullptr, nullptr, nullptr};
    /// This renderer's links into the cached meshes' lists of objects to notify.
    UserListNode m_MeshUsers[kMaxMeshes];
    /// Triangle-list indices of each cached mesh.
    dynamic_array<uint16_t> m_MeshIndices[kMaxMeshes];
    PPtr<Mesh> m_Meshes[kMaxMeshes];
    AABB m_LocalBounds;
};

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    static const char* const kMeshNames[kMaxMeshes] = {"m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3"};
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_SortMode, "m_SortMode");
    for (int i = 0; i < kMaxMeshes; ++i)
        transfer.Transfer(m_Meshes[i], kMeshNames[i]);
}

/// Registers ParticleSystemRenderer (class 199) under Renderer, the renderer first when missing.
void RegisterClass_ParticleSystemRenderer();
/// Registers the handler of the mesh delete message and the batch renderer's particle batching.
void InitializeClass_ParticleSystemRenderer();
/// Takes the particle batching off the batch renderer.
void CleanupClass_ParticleSystemRenderer();

// The systems that draw with the root's renderer: the root, then depth first in child order every
// child game object that has a particle system and no renderer of its own (a child that fails is
// skipped with its subtree).

/// The particles of every system that draws with the root's renderer.
size_t CountHierarchyParticles(ParticleSystem& root);
/// Both particle stores of every such system get axes of rotation (mesh particles).
void EnsureHierarchyAxisOfRotation(ParticleSystem& root);
/// Copies the particles of every such system into the combined store (sized for all of them),
/// in world space, and makes their drawing values; axes of rotation too with withAxis.
void CombineHierarchyParticles(ParticleSystem& root, ParticleSystemParticles& combined, ParticleRenderValues& values,
                               bool withAxis);
/// The bounds of every such system in the root renderer's local space: the root's replace
/// (min, max), the children's are merged into them.
void ComputeHierarchyBounds(ParticleSystem& root, Vector3f& min, Vector3f& max);
