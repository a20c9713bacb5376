// The renderer that draws a mesh deformed by a skeleton of bone transforms: one bone per bind pose
// of its mesh, its own blend-shape weights and bounds kept in the space of its root bone. The
// deformed vertices go to a vertex buffer of its own, which is what it draws: filled by skin jobs
// on the job scheduler's workers, or on the GPU where the device offers it. While it is visible,
// enabled and active it waits in the skin queue, whose renderers the per-frame skinning pass
// deforms before the cameras draw; one drawn before it was deformed is deformed on the spot.
// A renderer whose mesh has bind poses but which has no bone transforms takes its bones from the
// skeleton of the nearest Animator (on its game object or an ancestor's), through the animation
// module's interface: bound lazily, and unbound when that Animator releases its evaluation set.
// Main thread only (the jobs write only their renderer's mapped buffer).
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Objects/UserList.h"
#include "Runtime/Renderers/Renderer.h"

class GPUSkinningInfo;
class Mesh;
class Component;
class Transform;
class VBO;
struct SkinJobInfo;
struct SkinMatricesJobData;

/// Meta flags of the skinned renderer's settings; its hidden fields use the renderer's.
enum : uint32_t { kSkinnedRendererSettingMetaFlags = 0x800 };

/// Flags of a skin preparation: leave the vertex buffer alone; deform into the renderer's CPU
/// vertex copy (for its cloth); the root pose only takes the root's position away (the vertices
/// keep the world's orientation); the GPU may deform.
enum SkinPrepareFlags {
    kSkinNoVertexBuffer = 1,
    kSkinIntoCPUCopy = 2,
    kSkinRootTranslationOnly = 4,
    kSkinAllowGPU = 8
};

/// Hands a renderer's skinned vertices (stride bytes apart; normals and tangents may be null) to
/// the cloth it feeds. The physics module installs it; renderers hold their cloth as an opaque pointer.
typedef void (*SkinnedClothHandOff)(void* cloth, const void* positions, const void* normals, const void* tangents,
                                    int stride);

class SkinnedMeshRenderer : public Renderer {
public:
    typedef Renderer Super;
    enum { kClassID = kSkinnedMeshRendererClassID };

    explicit SkinnedMeshRenderer(MemoryLabel label);
    ~SkinnedMeshRenderer() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(int mode) override;
    DECLARE_OBJECT_SERIALIZE()

    void UpdateTransformInfo() override;
    void UpdateSceneRegistration() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    /// Deforms first when the renderer was not deformed since it became visible or its mesh
    /// changed; a mesh with neither bone weights nor blend shapes is reported and not drawn.
    void Render(int subsetIndex, const VertexChannelBindings& bindings) override;

    Mesh* GetMesh() const;
    void SetMesh(Mesh* mesh);
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    /// A non-empty list drops the skeleton binding.
    void SetBones(const dynamic_array<PPtr<Transform>>& bones);
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);

    using Renderer::GetLocalAABB;
    /// Updates pending transform information first; the bounds measured from the bones while
    /// update-when-offscreen is set, else the stored ones.
    void GetLocalAABB(AABB& out);
    /// Stores the bounds in place of computed ones.
    void SetLocalAABB(const AABB& bounds);

    /// 0 for an index outside the mesh's channels or the weight list.
    float GetBlendShapeWeight(int index) const;
    /// An index past the mesh's channels is reported and changes nothing.
    void SetBlendShapeWeight(int index, float weight);
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }

    /// Writes the current pose (relative to the renderer's own transform) into the mesh.
    void BakeMesh(Mesh& destination);

    /// The root bone, or the renderer's own transform when none resolves.
    Transform& GetRootTransform() const;
    /// The bones' local-to-world matrices; a missing bone gives the identity. False without
    /// enough bones or when none resolves. Without bone transforms, for a mesh with bind poses:
    /// the world matrices of the bound Animator's skeleton nodes (binding first when unbound).
    bool GetSkinnedBoneWorldMatrices(Matrix4x4f* out, int count) const;
    /// The union of the mesh's per-bone boxes moved by the matrices; false without a mesh or when
    /// the influences name bones past count.
    bool CalculateBoneBounds(const Matrix4x4f* matrices, int count, MinMaxAABB& out) const;
    /// The bone bounds in the space the world-to-space matrix maps to; false as CalculateBoneBounds,
    /// or without a mesh or resolved bones.
    bool CalculateBoneBoundsIn(const Matrix4x4f& worldToSpace, MinMaxAABB& out) const;
    /// The bone bounds relative to the root transform (scale included).
    bool CalculateRootLocalSpaceBounds(MinMaxAABB& out) const;

    // The skinning pass.
    /// Fills the job for the requested channels: the palette relative to the root, the active
    /// blend-shape weights, the source stream; makes the vertex buffer ready for the path (CPU or
    /// GPU). False, leaving the renderer out of the pass, when there is nothing to deform. With a
    /// pose job, a renderer bound to an Animator's evaluated skeleton fills it instead of its
    /// palette (poseJob->output is then set); the job must run before the skin job.
    bool PrepareSkin(uint32_t channelMask, int flags, SkinJobInfo& info, SkinMatricesJobData* poseJob = nullptr);
    /// Creates, remakes (a buffer of the other path) or refills the skin vertex buffer.
    bool PrepareSkinVertexBuffer(bool boneSkinning, bool blendShapes, bool onGPU, int flags);
    /// PrepareSkin, then the GPU object's source vertices for a GPU job.
    bool PrepareSkinAndGPUSource(uint32_t channelMask, int flags, SkinJobInfo& info,
                                 SkinMatricesJobData* poseJob = nullptr);
    /// A GPU job is handed to the device's GPU skinning; a CPU job is queued on the device's skin
    /// group with the skin vertex buffer, the fence stored in the source mesh.
    void SubmitSkinJob(SkinJobInfo& info, bool isLastGPUJob, uint32_t fence, int flags = 0);
    /// Deforms the renderer now, on the CPU, as a skin group of one; false when there is nothing
    /// to deform.
    bool SkinImmediate(uint32_t channelMask);

    /// The buffer the renderer draws; null until the first deformation.
    VBO* GetSkinVBO() const { return m_SkinVBO; }
    GPUSkinningInfo* GetGPUSkinningInfo() const { return m_GPUSkinning; }
    /// The mesh's channels as of the last skin preparation.
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    bool IsInSkinQueue() const { return m_SkinQueueNode.IsInList(); }

    /// Deforms every renderer of the skin queue as one skin group, after queueing for the scene
    /// update those whose bounds follow the bones or that have a root bone; once a frame before
    /// the cameras draw. Renderers feeding a cloth are left to the cloth pass while playing.
    static void UpdateAllSkinnedMeshes();
    /// The render pass (renderPass true), or the cloth pass: the renderers feeding a cloth are
    /// deformed into their CPU vertex copies, handed to their cloths and listed in clothList.
    static void UpdateAllSkinnedMeshes(bool renderPass, dynamic_array<SkinnedMeshRenderer*>* clothList);
    /// After the cloths ran: each listed renderer's CPU vertex copy into its vertex buffer.
    static void UploadClothSkinnedVertices(const dynamic_array<SkinnedMeshRenderer*>& renderers);
    static void SetClothHandOff(SkinnedClothHandOff handOff);
    /// The job's output (positions, normals and tangents where the mesh has them) to the cloth.
    void HandSkinnedVerticesToCloth(const SkinJobInfo& info);
    /// The cloth fed from this renderer, or null.
    void* GetCloth() const { return m_Cloth; }
    void SetCloth(void* cloth) { m_Cloth = cloth; }
    const dynamic_array<uint8_t>& GetCPUVertexCopy() const { return m_CPUVertexCopy; }
    /// Unlinks every queued renderer (shut-down).
    static void ClearSkinQueue();
    /// Where the bones per vertex come from when the quality is 0; 4 while none is installed.
    static void SetDefaultBonesPerVertexFunction(int (*function)());
    /// Whether the player settings allow GPU skinning; off while none is installed.
    static void SetGPUSkinningSettingFunction(bool (*function)());

    /// Binds to the nearest Animator's skeleton: the mesh's bone name hashes mapped to its nodes
    /// (empty when they do not all map). "Bones do not match bindpose." when the mesh's hash and
    /// bind-pose counts differ. Nothing without a mesh, an Animator or the animation module.
    void BindAnimator() const;
    /// Forgets the Animator, the skeleton indices and a failed binding.
    void UnbindAnimator() const;
    /// The Animator the skeleton indices are for, or null.
    Component* GetBoundAnimator() const { return m_Animator; }
    const dynamic_array<uint16_t>& GetSkeletonIndices() const { return m_SkeletonIndices; }

    // Message handlers.
    void DidDeleteMesh();
    void DidModifyMesh();

private:
    void UpdateCachedMesh();
    void UpdateSkinQueueMembership(bool active);
    int GetBonesPerVertex() const;
    void DeleteSkinVBO();
    static bool IsGPUSkinningSettingOn();
    static void OnAnimatorEvent(void* userData, Object* animator, int eventCode);
    /// No bone transforms and bind poses: the bones come from an Animator's skeleton.
    bool UsesAnimatorSkeleton() const;

    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    dynamic_array<PPtr<Transform>> m_Bones;
    dynamic_array<float> m_BlendShapeWeights;
    PPtr<Transform> m_RootBone;
    AABB m_AABB;
    bool m_DirtyAABB = true;

    Mesh* m_CachedMesh = nullptr;
    int m_BlendShapeCount = 0;
    bool m_SkinPending = false;
    bool m_SourceChanged = false;
    VBO* m_SkinVBO = nullptr;
    GPUSkinningInfo* m_GPUSkinning = nullptr;
    uint32_t m_ChannelMask = 0;
    void* m_Cloth = nullptr;
    dynamic_array<uint8_t> m_CPUVertexCopy;
    // The skeleton binding is a cache the const bone queries fill.
    mutable dynamic_array<uint16_t> m_SkeletonIndices;
    mutable Component* m_Animator = nullptr;
    // A binding that failed (and said so) is not tried again at each use while the mesh's bones
    // are those it failed for.
    mutable bool m_BindFailed = false;
    mutable uint32_t m_FailedBonesKey = 0;
    uint32_t BonesKey() const;
    UserListNode m_MeshNode;
    ListNode<SkinnedMeshRenderer> m_SkinQueueNode;
    ListNode<SkinnedMeshRenderer> m_EveryFrameNode;
};

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality", kSkinnedRendererSettingMetaFlags);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kSkinnedRendererSettingMetaFlags);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", kRendererHiddenFieldMetaFlags);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kRendererHiddenFieldMetaFlags);
    transfer.Align();
}

void RegisterClass_SkinnedMeshRenderer();
void InitializeClass_SkinnedMeshRenderer();
void CleanupClass_SkinnedMeshRenderer();
