/*
 * Draws a particle system together with the child systems that have no renderer of their own. A
 * single tree walk picks those systems, and counting, combining and bounds all use it, so they
 * agree on the set and its order. Render draws one renderer, while RenderParticleBatch gathers
 * queued renderers into runs that share one chunk of dynamic vertices. Both wait for the
 * simulation jobs before they read a particle store. The renderer becomes renderable once a
 * particle system is found on its game object, and it keeps its own triangle lists of the meshes
 * it uses.
 */
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include <algorithm>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/TriangleStrips.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Particles/ParticleRenderValues.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleVertexGeneration.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Renderers/MeshDrawing.h"

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

namespace {

// Null for a child with its own renderer, even if it has a system: that renderer draws it, and
// taking it here too would draw its particles twice.
ParticleSystem* SystemOfChild(GameObject& gameObject)
{
    if (gameObject.QueryComponentOfClass(ParticleSystemRenderer::kClassID) != nullptr)
        return nullptr;
    return static_cast<ParticleSystem*>(gameObject.QueryComponentOfClass(ParticleSystem::kClassID));
}

// Visits the root, then, depth first in child order, every child that has a particle system and
// no renderer of its own; a child that does not is skipped with its subtree.
template <class Visit>
void VisitHierarchy(ParticleSystem& root, Visit& visit)
{
    // The root comes first, even without a game object or transform; ComputeHierarchyBounds relies
    // on this to set its starting box.
    visit(root, true);
    GameObject* gameObject = root.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    WalkTransformHierarchy(
        *transform,
        [&visit](Transform& node, int depth) {
            // The walk begins at the root's own transform, which was visited above; returning true
            // only lets it go on to the children.
            if (depth == 0)
                return true;
            GameObject* childObject = node.GetGameObject();
            ParticleSystem* childSystem = childObject != nullptr ? SystemOfChild(*childObject) : nullptr;
            if (childSystem == nullptr)
                return false;
            visit(*childSystem, false);
            return true;
        },
        [](Transform&, int) {});
}

}  // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label)
    : Renderer(kRendererParticleSystem, label),
      m_MeshUsers{UserListNode(this), UserListNode(this), UserListNode(this), UserListNode(this)},
      m_MeshIndices{dynamic_array<uint16_t>(kMemDynamicArray), dynamic_array<uint16_t>(kMemDynamicArray),
                    dynamic_array<uint16_t>(kMemDynamicArray), dynamic_array<uint16_t>(kMemDynamicArray)}
{
    // No particle renderer enters the scene before it has found its particle system.
    m_Renderable = false;
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    // Takes this renderer's links out of the meshes' user lists, so that no mesh is left with a
    // link into a destroyed renderer.
    for (int slot = 0; slot < kMaxMeshes; ++slot)
        ClearMeshSlot(slot);
}

void ParticleSystemRenderer::Reset()
{
    m_RenderMode = kParticleRenderBillboard;
    m_SortMode = kParticleSortNone;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    m_LocalBounds = AABB(Vector3f::zero, Vector3f::zero);
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Written so that NaN fails the comparison and ends at 0.
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f;
    // The argument order matters for NaN: it is not below 0, and std::min returns its first
    // argument when the comparison fails, so NaN becomes 1. With the arguments exchanged NaN would
    // pass through.
    m_NormalDirection = m_NormalDirection < 0.0f ? 0.0f : std::min(1.0f, m_NormalDirection);
}

void ParticleSystemRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    CacheMeshes();
}

void ParticleSystemRenderer::ClearMeshSlot(int slot)
{
    m_CachedMeshes[slot] = nullptr;
    m_MeshUsers[slot].Clear();
    m_MeshIndices[slot].resize_uninitialized(0);
}

// Packs the usable meshes to the front: with meshes in entries 0 and 2 and none in entry 1, the
// cached slots are 0 and 1. The slot written never lies beyond the entry being read, so clearing
// slot j first cannot wipe a mesh cached earlier in the same pass.
void ParticleSystemRenderer::CacheMeshes()
{
    int written = 0;
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        ClearMeshSlot(j);
        Mesh* mesh = m_Meshes[j];
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
            continue;
        const int slot = written++;
        m_CachedMeshes[slot] = mesh;
        // The list is a copy, so a change to the mesh's indices shows only after the next
        // CacheMeshes. A mesh with another topology, or without index data, still takes its slot
        // but with an empty list.
        dynamic_array<uint16_t>& indices = m_MeshIndices[slot];
        const SubMesh& subMesh = mesh->GetSubMesh(0);
        const uint16_t* source = mesh->GetSubMeshBuffer16(0);
        if (source != nullptr && subMesh.topology == kPrimitiveTriangles)
        {
            indices.resize_uninitialized(subMesh.indexCount);
            std::copy(source, source + subMesh.indexCount, indices.data());
        }
        else if (source != nullptr && subMesh.topology == kPrimitiveTriangleStrip)
        {
            // The strip is counted first, because the list needs exactly three indices per
            // triangle and StripToTriangleList writes straight into it.
            const int triangles = CountTrianglesInStrip(source, int(subMesh.indexCount));
            indices.resize_uninitialized(size_t(triangles) * 3);
            StripToTriangleList(source, int(subMesh.indexCount), indices.data());
        }
        // A mesh may be cached in two slots; it keeps one link to this renderer.
        bool linked = false;
        for (int other = 0; other < slot; ++other)
            linked = linked || m_CachedMeshes[other] == mesh;
        if (!linked)
            mesh->AddObjectUser(m_MeshUsers[slot]);
    }
}

// A null mesh clears all slots. Every slot is compared because a mesh cached twice has only one
// link, and so the one message must empty both. The remaining slots are not moved up, so a gap can
// stay until the next CacheMeshes.
void ParticleSystemRenderer::DidDeleteMesh(Mesh* mesh)
{
    for (int slot = 0; slot < kMaxMeshes; ++slot)
        if (mesh == nullptr || m_CachedMeshes[slot] == mesh)
            ClearMeshSlot(slot);
}

// Looked up at each call instead of being cached, so a system added or removed later is noticed.
// Null is an ordinary result that callers have to check.
ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<ParticleSystem*>(gameObject->QueryComponentOfClass(ParticleSystem::kClassID))
                                 : nullptr;
}

void ParticleSystemRenderer::BecameVisible()
{
    Super::BecameVisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->RendererBecameVisible();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    // IsInScene lets the system tell a renderer that merely left the view from one that is no
    // longer in the scene.
    if (ParticleSystem* system = GetParticleSystem())
        system->RendererBecameInvisible(IsInScene());
}

void ParticleSystemRenderer::SetLocalBounds(const AABB& bounds)
{
    m_LocalBounds = bounds;
    BoundsChanged();
    QueueSceneUpdate(true);
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    m_TransformInfo.localAABB = m_LocalBounds;
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    Transform& transform = GetTransform();
    TransformInfo& info = m_TransformInfo;
    Vector3f position;
    Quaternionf rotation;
    // Only position and rotation enter the matrix, which is why the inverse scale is 1; the
    // transform's scale does not reach the drawn particles through it.
    transform.GetPositionAndRotation(position, rotation);
    info.worldMatrix.SetTR(position, rotation);
    info.invScale = 1.0f;
    info.transformType = 0;
    // The local box has to be refreshed before the world box is derived from it.
    UpdateLocalAABB();
    info.worldAABB = TransformAABB(info.localAABB, position, rotation);
}

void ParticleSystemRenderer::UpdateSceneRegistration()
{
    if (GetParticleSystem() != nullptr)
    {
        // Lifts the constructor's block on entering the scene, before the base class does its part
        // of the registration.
        SetRenderable(true);
        BoundsChanged();
    }
    else
        QueueSceneUpdate(false);
    Super::UpdateSceneRegistration();
}

void ParticleSystemRenderer::Render(int, const VertexChannelBindings& bindings)
{
    // The jobs write the particle stores, so they must be finished before the particles are
    // counted, and the count must still hold when drawing.
    ParticleSystem::SyncJobs();
    ParticleSystem* system = GetParticleSystem();
    if (system == nullptr || GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    const size_t total = CountHierarchyParticles(*system);
    if (total == 0)
        return;
    // The renderer's property block applies whether it draws alone or in a batch.
    if (m_CustomProperties != nullptr)
        ApplyMaterialPropertyList(*m_CustomProperties);
    // No output pointer is passed, so the draw function gets its own vertex memory instead of
    // filling a shared chunk.
    DrawParticleSystem(*system, *this, bindings, nullptr, total);
}

// Accepts only the modes from billboard to vertical billboard, since a batch is written as quads
// of four vertices per particle. The cast requires a particle renderer.
bool ParticleSystemRenderer::CanBatch(BaseRenderer& renderer)
{
    const int mode = static_cast<ParticleSystemRenderer&>(renderer).GetRenderMode();
    return mode >= kParticleRenderBillboard && mode <= kParticleRenderVerticalBillboard;
}

namespace {

ParticleSystemRenderer& RendererOf(const BatchInstance& item)
{
    return static_cast<ParticleSystemRenderer&>(*item.renderer);
}

// Draws n queued items holding `particles` particles together: one chunk and one draw call when
// they fit, else (a single oversized system) the system in chunks of its own.
void DrawParticleRun(const BatchInstance* items, size_t n, size_t particles, const VertexChannelBindings& bindings)
{
    GfxDevice& device = *GetGfxDevice();
    // The first item's property block stands for the whole run, which goes out in one draw call.
    if (MaterialPropertyList* properties = RendererOf(items[0]).GetCustomProperties())
        ApplyMaterialPropertyList(*properties);
    const Matrix4x4f view = device.GetViewMatrix();
    DynamicVBO* vbo = device.GetDynamicVBO();
    // RenderParticleBatch lets a run exceed the limit only when it is a single item, so this loop
    // normally handles one system.
    if (particles > size_t(kParticleMaxQuadsPerChunk))
    {
        for (size_t q = 0; q < n; ++q)
        {
            ParticleSystem* system = RendererOf(items[q]).GetParticleSystem();
            const size_t count = system != nullptr ? CountHierarchyParticles(*system) : 0;
            if (count != 0)
                DrawParticleSystem(*system, RendererOf(items[q]), bindings, nullptr, count);
        }
        return;
    }
    void* vertices = nullptr;
    void* indices = nullptr;
    // Four vertices per particle and no indices, as the chunk is drawn as quads. If no chunk can
    // be had, the run is not drawn.
    const int vertexCount = int(particles * 4);
    if (vbo == nullptr || !vbo->GetChunk(kParticleQuadChannels, vertexCount, 0, kDrawQuads, &vertices, &indices))
        return;
    ParticleQuadVertex* out = static_cast<ParticleQuadVertex*>(vertices);
    for (size_t q = 0; q < n; ++q)
    {
        ParticleSystem* system = RendererOf(items[q]).GetParticleSystem();
        // These counts must add up to the particles the chunk was sized for, or the writes would
        // leave it. They do as long as no store changes after RenderParticleBatch counted. With
        // systems of 100 and 50 particles the chunk has 600 vertices and the second system starts
        // at vertex 400.
        const size_t count = system != nullptr ? CountHierarchyParticles(*system) : 0;
        if (count == 0)
            continue;
        DrawParticleSystem(*system, RendererOf(items[q]), bindings, out, count);
        out += count * 4;
    }
    vbo->ReleaseChunk(vertexCount, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices were filled in while the camera's view matrix was set; the identity makes the
    // device draw them without a further view transform. The saved matrix is put back after the
    // draw, so later drawing is not affected.
    device.SetViewMatrix(identity);
    vbo->DrawChunk(bindings);
    if (n > 1)
        device.AddBatchingStats(int(particles * 2), vertexCount, int(n));
    device.SetViewMatrix(view);
}

}  // namespace

void ParticleSystemRenderer::RenderParticleBatch(const BatchInstance* items, size_t count,
                                                 const VertexChannelBindings& bindings)
{
    ParticleSystem::SyncJobs();
    if (count == 0 || GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    // Fills runs greedily in queue order. If the limit were 100 and the items held 60, 30, 50 and
    // 120 particles, the first two would be drawn together, then the 50 alone, then the 120
    // through the oversized path.
    size_t runStart = 0, runParticles = 0;
    for (size_t q = 0; q < count;)
    {
        ParticleSystem* system = RendererOf(items[q]).GetParticleSystem();
        // An item without a system does not end the run; it may lie inside one, where
        // DrawParticleRun counts it as 0.
        if (system == nullptr)
        {
            ++q;
            continue;
        }
        const size_t particles = CountHierarchyParticles(*system);
        if (runParticles + particles <= size_t(kParticleMaxQuadsPerChunk))
        {
            runParticles += particles;
            ++q;
        }
        else if (runParticles > 0)
        {
            // The run so far is drawn; the item starts the next run.
            DrawParticleRun(items + runStart, q - runStart, runParticles, bindings);
            // q stays where it is, so the next pass looks at the same item again with an empty
            // run.
            runStart = q;
            runParticles = 0;
        }
        else
        {
            // Reached only when this item alone exceeds the limit. Items between runStart and q
            // hold no particles here, so moving runStart past them loses nothing.
            DrawParticleRun(items + q, 1, particles, bindings);
            runStart = ++q;
        }
    }
    // The last run has no following item to trigger its drawing.
    if (runParticles > 0)
        DrawParticleRun(items + runStart, count - runStart, runParticles, bindings);
}

size_t CountHierarchyParticles(ParticleSystem& root)
{
    size_t count = 0;
    auto visit = [&count](ParticleSystem& system, bool) { count += system.GetParticles().size(); };
    VisitHierarchy(root, visit);
    return count;
}

// Matters before a combine with axes: array_append gives (0, 0, 1) to particles whose source store
// has none.
void EnsureHierarchyAxisOfRotation(ParticleSystem& root)
{
    auto visit = [](ParticleSystem& system, bool) { system.EnsureAxisOfRotation(); };
    VisitHierarchy(root, visit);
}

// The caller sizes the combined store beforehand, normally from CountHierarchyParticles. Emission
// accumulators are left out of the copy.
void CombineHierarchyParticles(ParticleSystem& root, ParticleSystemParticles& combined, ParticleRenderValues& values,
                               bool withAxis)
{
    size_t offset = 0;
    auto visit = [&](ParticleSystem& system, bool) {
        const ParticleSystemParticles& source = system.GetParticles();
        const size_t n = source.size();
        // A system that does not fit is left out whole and the offset stays: with 100 slots and 80
        // filled, a system of 30 is skipped but a later one of 20 still fits.
        if (offset + n > combined.size())
            return;
        combined.array_append(source, offset, withAxis, false);
        if (system.GetMainSettings().moveWithTransform)
        {
            // Local-space particles move into world space with their own system's transform.
            const Matrix4x4f toWorld = system.GetLocalToWorldNoScale();
            for (size_t i = offset; i < offset + n; ++i)
            {
                combined.position[i] = toWorld.MultiplyPoint3(combined.position[i]);
                combined.velocity[i] = toWorld.MultiplyVector3(combined.velocity[i]);
                combined.animatedVelocity[i] = toWorld.MultiplyVector3(combined.animatedVelocity[i]);
                if (withAxis && combined.usesAxisOfRotation)
                    combined.axisOfRotation[i] = toWorld.MultiplyVector3(combined.axisOfRotation[i]);
            }
        }
        // Runs after the conversion, and only on this system's own range, so each system's
        // settings apply to its own particles.
        system.UpdateRenderValues(combined, values, offset, offset + n);
        offset += n;
    };
    VisitHierarchy(root, visit);
}

void ComputeHierarchyBounds(ParticleSystem& root, Vector3f& min, Vector3f& max)
{
    GameObject* rootObject = root.GetGameObject();
    Transform* rootTransform = rootObject != nullptr ? rootObject->QueryTransform() : nullptr;
    auto visit = [&](ParticleSystem& system, bool isRoot) {
        const ParticleSystemRunState& state = system.GetRunState();
        // Turns corners into centre and half size: from (-1, 0, 0) and (3, 2, 2) come centre (1,
        // 1, 1) and half size (2, 1, 1).
        AABB box((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
        // World-space particles are brought into the root renderer's space; local ones are in it.
        if (!system.GetMainSettings().moveWithTransform && rootTransform != nullptr)
        {
            Vector3f position;
            Quaternionf rotation;
            rootTransform->GetPositionAndRotation(position, rotation);
            box = InverseTransformAABB(box, position, rotation);
        }
        // The root's box replaces whatever the caller passed in; the children's boxes can only
        // enlarge it.
        if (isRoot)
        {
            min = box.GetMin();
            max = box.GetMax();
            return;
        }
        const Vector3f boxMin = box.GetMin(), boxMax = box.GetMax();
        min = Vector3f(std::min(min.x, boxMin.x), std::min(min.y, boxMin.y), std::min(min.z, boxMin.z));
        max = Vector3f(std::max(max.x, boxMax.x), std::max(max.y, boxMax.y), std::max(max.z, boxMax.z));
    };
    VisitHierarchy(root, visit);
}

void RegisterClass_ParticleSystemRenderer()
{
    // The base class must be known before a class that names it as its parent, and the check keeps
    // it from being registered twice.
    if (!Object::IsClassIDRegistered(Renderer::kClassID))
        RegisterClass_Renderer();
    Object::RegisterClass(ParticleSystemRenderer::kClassID, Renderer::kClassID, "ParticleSystemRenderer",
                          sizeof(ParticleSystemRenderer), CreateObjectOfClass<ParticleSystemRenderer>, false);
}

void InitializeClass_ParticleSystemRenderer()
{
    RegisterMessageHandler<&ParticleSystemRenderer::DidDeleteMesh>(kOnDidModifyMeshDelete);
    // The batch renderer reaches particle renderers only through these two pointers; cleanup sets
    // them back to null.
    SetParticleBatchFunctions(ParticleSystemRenderer::CanBatch, ParticleSystemRenderer::RenderParticleBatch);
}

void CleanupClass_ParticleSystemRenderer()
{
    SetParticleBatchFunctions(nullptr, nullptr);
}
