// Terrain patch renderers and their pool.
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"

namespace {
const int kPoolBubbleSize = 65536;
MemoryPool* s_Pool = nullptr;
}  // namespace

void CreateQuadTreeNodeRendererPool()
{
    // Start-up and the first allocation both come through here, so an existing pool has to be
    // kept: live renderers hold blocks from it.
    if (s_Pool == nullptr)
        s_Pool = ORVEL_NEW(MemoryPool, kMemPoolAlloc)(true, "QuadTreeNodeRenderer",
                                                                 int(sizeof(QuadTreeNodeRenderer)), kPoolBubbleSize,
                                                                 kMemPoolAlloc);
}

void DestroyQuadTreeNodeRendererPool()
{
    ORVEL_DELETE(s_Pool, kMemPoolAlloc);
    // The null pointer makes a later operator delete skip the pool and lets a later create build a
    // new one.
    s_Pool = nullptr;
}

ORVEL_RUNTIME_CALLBACKS(QuadTreeNodeRendererPool, CreateQuadTreeNodeRendererPool, DestroyQuadTreeNodeRendererPool, 0);

// Blocks are sized for exactly this class, so a larger derived class would need its own operators.
void* QuadTreeNodeRenderer::operator new(size_t size)
{
    CreateQuadTreeNodeRendererPool();
    return s_Pool->Allocate(size);
}

// The destructor is virtual, so deleting through a base pointer also ends here and the block
// returns to the pool.
void QuadTreeNodeRenderer::operator delete(void* block)
{
    if (block != nullptr && s_Pool != nullptr)
        s_Pool->Deallocate(block);
}

QuadTreeNodeRenderer* QuadTreeNodeRenderer::Create(TerrainPatchRenderer& owner, QuadTreeNode& node,
                                                   const Matrix4x4f& matrix, const AABB& localBounds,
                                                   Material* material, int layer, bool castShadows, Camera* camera)
{
    QuadTreeNodeRenderer* renderer = new QuadTreeNodeRenderer();
    if (renderer == nullptr)
        return nullptr;
    renderer->m_Owner = &owner;
    renderer->m_Node = &node;
    // Linking lets the patch renderer find and detach this renderer while the intermediate list
    // still holds it.
    owner.m_NodeRenderers.PushBack(renderer->m_OwnerLink);
    renderer->Initialize(matrix, nullptr, localBounds, PPtr<Object>(material), layer, castShadows, true, 0);
    IntermediateRenderers& list =
        camera != nullptr ? camera->GetIntermediateRenderers() : GetRendererScene().GetIntermediateRenderers();
    // The layer is read back from the renderer, so Initialize must come before Add.
    list.Add(renderer, renderer->GetLayer());
    return renderer;
}

QuadTreeNodeRenderer::~QuadTreeNodeRenderer()
{
    Detach();
}

void QuadTreeNodeRenderer::Detach()
{
    // Runs a second time from the destructor when the patch renderer detached first, so unlinking
    // must accept a node already out of its list.
    m_OwnerLink.RemoveFromList();
    m_Owner = nullptr;
    m_Node = nullptr;
}

void QuadTreeNodeRenderer::Render(int, const VertexChannelBindings& bindings)
{
    if (m_Owner == nullptr || m_Node == nullptr)
        return;
    m_Owner->RenderNode(*m_Node, bindings);
}
