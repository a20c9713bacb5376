// The one-frame renderer of one drawn terrain patch and one material pass. It draws the patch's
// vertex buffer through its patch renderer, which fills the buffer first when the patch's flags
// ask for it. The patch renderer lists the ones it made and lets them go (they then draw
// nothing) before its patches are made again or it is destroyed: a camera may draw its queue
// after another camera's pass rebuilt or dropped the patches. Blocks come from their own pool
// ("QuadTreeNodeRenderer"). Main thread only.
#pragma once

#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Core/Containers/LinkedList.h"

class Camera;
class Material;
class TerrainPatchRenderer;
struct QuadTreeNode;

class QuadTreeNodeRenderer : public MeshIntermediateRenderer {
public:
    /// A renderer in the camera's intermediate list (the scene's without a camera); receives
    /// shadows.
    static QuadTreeNodeRenderer* Create(TerrainPatchRenderer& owner, QuadTreeNode& node, const Matrix4x4f& matrix,
                                        const AABB& localBounds, Material* material, int layer, bool castShadows,
                                        Camera* camera);

    ~QuadTreeNodeRenderer() override;

    /// Nothing when the patch renderer or the node is missing.
    void Render(int subsetIndex, const VertexChannelBindings& bindings) override;
    /// Forgets the patch renderer and the node, and leaves the patch renderer's list.
    void Detach();

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    friend class TerrainPatchRenderer;
    TerrainPatchRenderer* m_Owner = nullptr;
    QuadTreeNode* m_Node = nullptr;
    /// In the patch renderer's list while attached.
    ListNode<QuadTreeNodeRenderer> m_OwnerLink{this};
};

/// The start-up and shut-down of the pool (also made on first use).
void CreateQuadTreeNodeRendererPool();
void DestroyQuadTreeNodeRendererPool();
