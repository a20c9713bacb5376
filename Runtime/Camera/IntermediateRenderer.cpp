/*
 * Turns a mesh draw request into a renderer and keeps it in a list that owns it. AddMesh allocates
 * the renderer from a pool that operator new creates on demand, initializes it and hands it to the
 * camera's or the scene's list, whose Clear deletes it. Drawing goes through an installed function
 * pointer, so nothing is drawn before SetMeshSubsetDrawFunction has been called. Pool and pointer
 * are process-wide and have no locking, and the pool has to outlive the renderers allocated from
 * it.
 */
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/MeshIntermediateRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Shaders/MaterialPropertyList.h"

namespace {
// Tolerance of the uniform-scale test of an intermediate renderer's matrix.
const float kUniformScaleTolerance = 0.00001f;
const int kPoolBubbleSize = 65536;

MemoryPool* s_Pool = nullptr;
MeshSubsetDrawFunction s_DrawMeshSubset = nullptr;
}

void CreateIntermediateRendererPool()
{
    // An existing pool is kept, so an explicit call and the call in operator new can come in
    // either order.
    if (s_Pool == nullptr)
        s_Pool = ORVEL_NEW(MemoryPool, kMemRenderer)(true, "MeshIntermediateRenderer",
                                                     int(sizeof(MeshIntermediateRenderer)), kPoolBubbleSize,
                                                     kMemRenderer);
}

void DestroyIntermediateRendererPool()
{
    ORVEL_DELETE(s_Pool, kMemRenderer);
    // With null here a later allocation makes a new pool, and operator delete skips its block.
    s_Pool = nullptr;
}

void SetMeshSubsetDrawFunction(MeshSubsetDrawFunction draw)
{
    s_DrawMeshSubset = draw;
}

void* MeshIntermediateRenderer::operator new(size_t size)
{
    CreateIntermediateRendererPool();
    return s_Pool->Allocate(size);
}

void MeshIntermediateRenderer::operator delete(void* block)
{
    if (block != nullptr && s_Pool != nullptr)
        s_Pool->Deallocate(block);
}

IntermediateRenderer::~IntermediateRenderer()
{
    // Only the block made by SetOwnCustomProperties is owned; it is null when that was never
    // called, which delete accepts.
    delete m_OwnProperties;
}

void IntermediateRenderer::SetOwnCustomProperties(const MaterialPropertyList& properties)
{
    if (m_OwnProperties == nullptr)
        m_OwnProperties = new MaterialPropertyList();
    // A second call reuses the block, so the pointer stays the same while the contents change; the
    // hash has to be recomputed each time.
    m_OwnProperties->CopyFrom(properties);
    m_CustomProperties = m_OwnProperties;
    UpdateCustomPropertiesHash();
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Object> material,
                                      int layer, bool castShadows, bool receiveShadows)
{
    m_Material = material;
    // Keeps the shift in GetLayerMask within 32 bits: both -1 and 32 become layer 0.
    m_Layer = layer >= 0 && layer < kLayerCount ? layer : 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;

    float scale = 1.0f;
    m_TransformInfo.worldMatrix = matrix;
    m_TransformInfo.transformType = int32_t(matrix.ClassifyScale(kUniformScaleTolerance, scale));
    // A scale of 2 gives 0.5; a scale of 0 gives 1 instead of a division by zero.
    m_TransformInfo.invScale = scale != 0.0f ? 1.0f / scale : 1.0f;
    m_TransformInfo.localAABB = localBounds;
    m_TransformInfo.worldAABB = TransformAABB(localBounds, matrix);

    RendererBecameVisible();
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

MeshIntermediateRenderer::~MeshIntermediateRenderer()
{
    // The mesh would otherwise keep a user that no longer exists.
    if (Mesh* mesh = m_Mesh)
        mesh->RemoveIntermediateUser(*this);
}

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                          PPtr<Object> material, int layer, bool castShadows, bool receiveShadows,
                                          int subsetIndex)
{
    // Leaves the old mesh first, so a renderer initialized twice is registered with one mesh only.
    if (Mesh* previous = m_Mesh)
        previous->RemoveIntermediateUser(*this);
    m_Mesh = PPtr<Mesh>(mesh);
    m_SubsetIndex = subsetIndex;
    if (mesh != nullptr)
    {
        mesh->AddIntermediateUser(*this);
        // With three submeshes, a subset of 3 or -1 draws submesh 0. For a null mesh the index
        // stays unchecked, since Render returns before using it.
        if (subsetIndex < 0 || subsetIndex >= mesh->GetSubMeshCount())
            m_SubsetIndex = 0;
    }
    IntermediateRenderer::Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
}

void MeshIntermediateRenderer::Render(int, const VertexChannelBindings& bindings)
{
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr || s_DrawMeshSubset == nullptr)
        return;
    if (m_CustomProperties != nullptr)
        ApplyMaterialPropertyList(*m_CustomProperties);
    s_DrawMeshSubset(bindings, *mesh, m_SubsetIndex);
}

IntermediateRenderers::IntermediateRenderers() : m_Nodes(kMemDynamicArray), m_Bounds(kMemDynamicArray) {}

MeshIntermediateRenderer* IntermediateRenderers::AddMesh(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Object> material,
                                                         int layer, bool castShadows, bool receiveShadows,
                                                         int subsetIndex, Camera* camera)
{
    const AABB localBounds = mesh != nullptr ? mesh->GetBounds() : AABBZero;
    MeshIntermediateRenderer* renderer = new MeshIntermediateRenderer();
    if (renderer == nullptr)
        return nullptr;
    renderer->Initialize(matrix, mesh, localBounds, material, layer, castShadows, receiveShadows, subsetIndex);
    IntermediateRenderers& list =
        camera != nullptr ? camera->GetIntermediateRenderers() : GetRendererScene().GetIntermediateRenderers();
    // Passes the renderer's layer and not the argument, because Initialize may have replaced it
    // with 0.
    list.Add(renderer, renderer->GetLayer());
    return renderer;
}

void IntermediateRenderers::Add(IntermediateRenderer* renderer, int layer)
{
    RendererNode node;
    node.renderer = renderer;
    node.layer = layer;
    // Both arrays grow and shrink together, so one index names a renderer and its box.
    m_Nodes.push_back(node);
    m_Bounds.push_back(renderer->GetWorldAABB());
}

void IntermediateRenderers::Clear(size_t first)
{
    // Clear(2) on five renderers deletes 2, 3 and 4; a first at or past the end does nothing.
    for (size_t i = first; i < m_Nodes.size(); ++i)
        delete m_Nodes[i].renderer;
    if (first < m_Nodes.size())
    {
        // The size only goes down here, so no uninitialized element appears.
        m_Nodes.resize_uninitialized(first);
        m_Bounds.resize_uninitialized(first);
    }
}
