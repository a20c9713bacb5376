/*
 * Draws one mesh for a game object and, under a non-uniform scale, substitutes a copy whose
 * vertices have the scale applied. UpdateCachedMesh follows the mesh reference, and messages from
 * the mesh and the transform set dirty flags. GetMeshUsedForRendering reads those flags at draw
 * time and reuses, rebuilds or drops the copy. Renderers holding copies share one list ordered by
 * last draw, through which a drawing renderer frees the idle copies of others.
 */
#include "Runtime/Renderers/MeshRenderer.h"

#include <cmath>
#include <list>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshDrawing.h"

namespace {
const float kScaleMatrixTolerance = 1e-5f;

// Compares each element by absolute difference, so tiny rounding changes in the scale do not cause
// a new copy.
bool MatricesNearlyEqual(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b[i]) > kScaleMatrixTolerance)
            return false;
    return true;
}

// Whether the mesh's vertices are on the CPU, where a scaled copy can be made of them; a mesh
// uploaded as no longer readable keeps them only in its device buffer.
bool HasCpuVertices(const Mesh& mesh)
{
    return mesh.GetVertexCount() != 0 && mesh.GetVertexData().GetDataPtr() != nullptr;
}

// A scaled copy not drawn for this many frames is freed, and made again when its renderer
// draws: without a limit every renderer ever shown under a non-uniform scale would keep one.
const int kScaledMeshIdleFrames = 60;

// The renderers holding a scaled copy, the most recently drawn first.
std::list<MeshRenderer*>& ScaledMeshOwners()
{
    static std::list<MeshRenderer*> s_Owners;
    return s_Owners;
}
}  // namespace

// The copy with the scale it was made for. FreeScaledMesh destroys the mesh along with this
// record. `owner` is the renderer's place in the shared list; list iterators survive splicing, so
// it stays valid when the order changes.
struct MeshRenderer::ScaledMesh {
    Matrix4x4f scale;
    Mesh* mesh = nullptr;
    int lastDrawnFrame = 0;
    std::list<MeshRenderer*>::iterator owner;
};

// Needs an existing copy. The list work is done at the first draw of a frame; further draws in
// that frame just return the mesh.
Mesh* MeshRenderer::DrawnScaledMesh()
{
    const int frame = GetObjectModelFrameCount();
    if (m_ScaledMesh->lastDrawnFrame != frame) {
        m_ScaledMesh->lastDrawnFrame = frame;
        std::list<MeshRenderer*>& owners = ScaledMeshOwners();
        owners.splice(owners.begin(), owners, m_ScaledMesh->owner);
        // The least recently drawn are at the back; this one is at the front and stays.
        while (owners.back() != this && frame - owners.back()->m_ScaledMesh->lastDrawnFrame > kScaledMeshIdleFrames) {
            // The flags are set after the call because FreeScaledMesh clears the dirty flag. Left
            // clear, the next draw would use the shared mesh without its scale. At frame 100 a
            // copy last drawn in frame 39 is freed (61 > 60), one from frame 40 stays.
            MeshRenderer& idle = *owners.back();
            idle.FreeScaledMesh();
            idle.m_ScaledMeshDirty = true;
            idle.m_MeshChanged = true;
        }
    }
    return m_ScaledMesh->mesh;
}

MeshRenderer::MeshRenderer(MemoryLabel label) : Renderer(kRendererMesh, label), m_MeshNode(this) {}

MeshRenderer::~MeshRenderer()
{
    // Also takes this renderer out of the shared list, which would otherwise keep a dangling
    // pointer.
    FreeScaledMesh();
    m_MeshNode.Clear();
}

void MeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(int mode)
{
    Super::Deactivate(mode);
    FreeScaledMesh();
}

void MeshRenderer::SetSubsetIndex(int index, int subMesh)
{
    Super::SetSubsetIndex(index, subMesh);
    FreeScaledMesh();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh == m_CachedMesh)
        return;
    // Subset indices belong to the mesh they were set for. With no earlier mesh, as on the first
    // call after loading, they are kept, so loaded indices survive.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaledMeshDirty = true;
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    m_TransformDirty = true;
    BoundsChanged();
    // The node must leave the old mesh's user list before it joins the new one, so that messages
    // come from the current mesh.
    m_MeshNode.Clear();
    if (mesh != nullptr)
        mesh->AddObjectUser(m_MeshNode);
}

Mesh* MeshRenderer::GetScaledMesh() const
{
    return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : nullptr;
}

// Without CPU vertices no scaled copy can be made, so the scale has to stay in the matrix.
// Renderers with subset indices are excluded.
bool MeshRenderer::KeepsScaleInWorldMatrix() const
{
    return m_CachedMesh != nullptr && !HasCpuVertices(*m_CachedMesh) && !HasSubsetIndices();
}

Mesh* MeshRenderer::GetMeshUsedForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    if (KeepsScaleInWorldMatrix())
    {
        // A copy made before the mesh gave up its vertices goes; the world matrix takes the scale
        // from the next update of the transform information on.
        if (m_ScaledMesh != nullptr)
        {
            FreeScaledMesh();
            m_TransformDirty = true;
            BoundsChanged();
        }
        m_ScaledMeshDirty = false;
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    // Nothing relevant has changed, or subset indices are set, which rule out making a copy.
    if (!m_ScaledMeshDirty || HasSubsetIndices())
        return m_ScaledMesh != nullptr ? DrawnScaledMesh() : m_CachedMesh;

    m_ScaledMeshDirty = false;
    Matrix4x4f world, scale;
    float uniformScale = 1.0f;
    const int type = GetTransform().CalculateTransformMatrixSplitScale(world, scale, uniformScale);
    if ((type & NonUniformScale) == 0)
    {
        FreeScaledMesh();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    // A scale message may arrive without a real change; if the mesh is unchanged too, the copy
    // still fits.
    if (m_ScaledMesh != nullptr && !m_MeshChanged && MatricesNearlyEqual(m_ScaledMesh->scale, scale))
        return DrawnScaledMesh();
    if (m_ScaledMesh == nullptr)
    {
        Mesh* copy = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        if (copy == nullptr)
            return m_CachedMesh;
        copy->Reset();
        copy->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        copy->SetHideFlags(kHideAndDontSaveHideFlags);
        m_ScaledMesh = new ScaledMesh();
        m_ScaledMesh->mesh = copy;
        // One frame back, so that the DrawnScaledMesh call below treats this as a first draw and
        // clears out idle copies.
        m_ScaledMesh->lastDrawnFrame = GetObjectModelFrameCount() - 1;
        m_ScaledMesh->owner = ScaledMeshOwners().insert(ScaledMeshOwners().begin(), this);
    }
    m_MeshChanged = false;
    m_ScaledMesh->scale = scale;
    // Made from the shared mesh, never from the previous copy, so scales do not add up.
    m_ScaledMesh->mesh->CopyTransformed(*m_CachedMesh, scale);
    return DrawnScaledMesh();
}

// Harmless without a copy. The list entry is erased before the record that holds its iterator is
// deleted. The dirty flag ends up clear, so a caller that wants a new copy must set it afterwards.
void MeshRenderer::FreeScaledMesh()
{
    if (m_ScaledMesh != nullptr)
    {
        DestroySingleObject(m_ScaledMesh->mesh);
        ScaledMeshOwners().erase(m_ScaledMesh->owner);
        delete m_ScaledMesh;
        m_ScaledMesh = nullptr;
    }
    m_ScaledMeshDirty = false;
}

void MeshRenderer::UpdateLocalAABB()
{
    AABB& bounds = m_TransformInfo.localAABB;
    if (m_CachedMesh == nullptr)
    {
        bounds = AABB();
        return;
    }
    const int subMeshCount = m_CachedMesh->GetSubMeshCount();
    if (!HasSubsetIndices() || subMeshCount == 0)
    {
        bounds = m_CachedMesh->GetBounds();
        return;
    }
    // Subset indices come from files: an index past the mesh's sub-meshes reads the last one, as
    // the drawing helpers do.
    auto subBounds = [&](int materialIndex) -> const AABB& {
        // With three sub-meshes, index 5 reads sub-mesh 2 and a negative index reads sub-mesh 0.
        const int sub = std::min(GetSubsetIndex(materialIndex), subMeshCount - 1);
        return m_CachedMesh->GetSubMesh(std::max(sub, 0)).localAABB;
    };
    const int materialCount = GetMaterialCount();
    if (materialCount == 1)
    {
        bounds = subBounds(0);
        return;
    }
    // Several materials: the box around all their sub-meshes. With no materials it stays empty and
    // the default bounds are used.
    MinMaxAABB box;
    for (int i = 0; i < materialCount; ++i)
    {
        const AABB& sub = subBounds(i);
        box.Encapsulate(sub.GetMin());
        box.Encapsulate(sub.GetMax());
    }
    bounds = box.IsEmpty() ? AABB() : AABB(box.GetCenter(), box.GetExtent());
}

void MeshRenderer::Render(int subsetIndex, const VertexChannelBindings& bindings)
{
    Mesh* mesh = GetMeshUsedForRendering();
    if (mesh == nullptr)
        return;
    // Applied before the draw, which has to see these properties.
    if (m_CustomProperties != nullptr)
        ApplyMaterialPropertyList(*m_CustomProperties);
    DrawMeshSubset(bindings, *mesh, subsetIndex);
}

int MeshRenderer::GetStaticBatchMeshID() const
{
    // Nonzero just for a renderer that draws chosen sub-meshes of its mesh.
    return HasSubsetIndices() && m_CachedMesh != nullptr ? m_CachedMesh->GetInstanceID() : 0;
}

uint32_t MeshRenderer::GetMeshID() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0;
}

void MeshRenderer::TransformChanged(int changeMask)
{
    // Moving or rotating keeps the copy. m_MeshChanged is left alone, so an equal scale matrix can
    // still reuse it.
    if ((changeMask & ChangeScale) != 0)
        m_ScaledMeshDirty = true;
    Super::TransformChanged(changeMask);
}

// The vertices are unchanged, so a scaled copy stays valid.
void MeshRenderer::DidModifyMeshBounds()
{
    m_TransformDirty = true;
    BoundsChanged();
}

void MeshRenderer::DidDeleteMesh()
{
    // The pointer would dangle; with null, drawing stops until UpdateCachedMesh finds another
    // mesh.
    m_CachedMesh = nullptr;
}

void MeshRenderer::DidModifyMesh()
{
    // Forces a new copy even when the scale matrix is the same.
    m_MeshChanged = true;
    m_ScaledMeshDirty = true;
    m_TransformDirty = true;
    BoundsChanged();
}

void RegisterClass_MeshRenderer()
{
    if (!Object::IsClassIDRegistered(Renderer::kClassID))
        RegisterClass_Renderer();
    Object::RegisterClass(MeshRenderer::kClassID, Renderer::kClassID, "MeshRenderer", sizeof(MeshRenderer),
                          CreateObjectOfClass<MeshRenderer>, false);
}

void InitializeClass_MeshRenderer()
{
    RegisterMessageHandler<&MeshRenderer::TransformChanged>(kOnTransformChanged);
    RegisterMessageHandler<&MeshRenderer::DidModifyMeshBounds>(kOnDidModifyMeshBounds);
    RegisterMessageHandler<&MeshRenderer::DidDeleteMesh>(kOnDidModifyMeshDelete);
    RegisterMessageHandler<&MeshRenderer::DidModifyMesh>(kOnDidModifyMesh);
}
