/*
 * Deforms meshes by bones and blend shapes and draws the result. Bone matrices come from the
 * explicit bone list or, when that is empty, from an Animator that is bound on first use. Visible,
 * enabled and active renderers sit in a shared skin queue; UpdateAllSkinnedMeshes walks it,
 * prepares the jobs, has pose matrices computed on workers and then submits the skin jobs. Render
 * draws from the skinned vertex buffer and skins on the spot when that buffer is missing or stale.
 * UpdateTransformInfo derives the matrix and bounds, and a second shared list requeues renderers
 * that need this every frame.
 */
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/SkinJobInfo.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/BlendshapePropertyBinding.h"
#include "Runtime/Renderers/IAnimation.h"
#include "Runtime/Renderers/MeshDrawing.h"
#include "Runtime/Renderers/MeshSkinning.h"
#include "Runtime/Serialization/NameAliases.h"

namespace {

const int kDefaultBonesPerVertex = 4;
const int kStackBoneMatrices = 32;
const float kScaleClassTolerance = 1e-5f;

List<SkinnedMeshRenderer>& SkinQueue()
{
    // Built on first use. The list links nodes that are members of the renderers and owns none of
    // them, so a renderer has to unlink itself before it dies.
    static List<SkinnedMeshRenderer> queue;
    return queue;
}

// The renderers whose transform information is refreshed every frame (bounds that follow the
// bones, or a root bone of their own); the skinning pass queues them for the scene update.
List<SkinnedMeshRenderer>& EveryFrameList()
{
    static List<SkinnedMeshRenderer> list;
    return list;
}

// Both are installed through the static setters near the end. While null, the defaults are four
// bones per vertex and GPU skinning off.
int (*s_DefaultBonesPerVertex)() = nullptr;
bool (*s_GPUSkinningSetting)() = nullptr;

bool IsActiveObject(const Renderer& renderer)
{
    const GameObject* gameObject = renderer.GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

// Scratch matrices for one call: on the stack below kStackBoneMatrices, else on the heap.
class BoneMatrices {
public:
    explicit BoneMatrices(int count) : m_Heap(kMemTempAlloc)
    {
        // Exactly 32 matrices still fit the stack array; 33 go to the heap. The heap elements
        // start uninitialised, so a caller must write each matrix before reading it.
        if (count > kStackBoneMatrices)
            m_Heap.resize_uninitialized(size_t(count));
        m_Data = count > kStackBoneMatrices ? m_Heap.data() : m_Stack;
    }
    Matrix4x4f* Get() { return m_Data; }

private:
    Matrix4x4f m_Stack[kStackBoneMatrices];
    dynamic_array<Matrix4x4f> m_Heap;
    // Points into the object itself when the stack array is used, so an instance must not be
    // copied or moved.
    Matrix4x4f* m_Data;
};

// One group of the job scheduler; on the calling thread without a scheduler or a free group.
void RunSkinMatricesJobs(SkinMatricesJobData* jobs, int count, JobFunc job)
{
    JobScheduler* scheduler = GetJobScheduler();
    const int group = scheduler != nullptr ? scheduler->BeginGroup(count) : -1;
    if (group < 0) {
        for (int i = 0; i < count; ++i)
            job(&jobs[i]);
        return;
    }
    // A job the scheduler refuses runs here at once, so all the jobs are done when the wait below
    // returns.
    for (int i = 0; i < count; ++i)
        if (!scheduler->SubmitJob(group, job, &jobs[i], nullptr))
            job(&jobs[i]);
    scheduler->WaitForGroup(group);
}

AABB ToCenterExtent(const MinMaxAABB& box)
{
    return AABB(box.GetCenter(), box.GetExtent());
}

}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label)
    : Renderer(kRendererSkinnedMesh, label), m_Bones(kMemDynamicArray), m_BlendShapeWeights(label),
      m_CPUVertexCopy(kMemDynamicArray), m_SkeletonIndices(kMemDynamicArray),
      m_MeshNode(this), m_SkinQueueNode(this), m_EveryFrameNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    if (m_GPUSkinning != nullptr) {
        if (GfxDevice* device = GetGfxDevice())
            device->DeleteGPUSkinningInfo(m_GPUSkinning);
        // Cleared before DeleteSkinVBO runs, which would otherwise call SetDestVBO on the deleted
        // object.
        m_GPUSkinning = nullptr;
    }
    DeleteSkinVBO();
    // Also when destroyed without deactivation: the Animator must not call back into it.
    UnbindAnimator();
    // No list may keep a node of a dead renderer: this covers the skin queue, the every-frame list
    // and the mesh's list of users.
    m_SkinQueueNode.RemoveFromList();
    m_EveryFrameNode.RemoveFromList();
    m_MeshNode.Clear();
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    // Zero means no quality of its own; GetBonesPerVertex then asks for the default.
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB();
}

void SkinnedMeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // The device answers null when it cannot skin on the GPU.
    if (m_GPUSkinning == nullptr)
        if (GfxDevice* device = GetGfxDevice())
            m_GPUSkinning = device->CreateGPUSkinningInfo();
    Super::AwakeAfterLoad(mode);
    UpdateCachedMesh();
    UpdateSkinQueueMembership(IsActiveObject(*this));
    m_TransformDirty = true;
    BoundsChanged();
    // Relies on UpdateCachedMesh above having taken the channel count from the mesh. With three
    // stored weights and five channels, the last two weights become 0.
    m_BlendShapeWeights.resize_initialized(size_t(m_BlendShapeCount), 0.0f);
}

void SkinnedMeshRenderer::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // A deactivated renderer takes part in no skinning pass and must get no Animator callbacks.
    // The cached mesh is kept.
    UpdateSkinQueueMembership(false);
    m_EveryFrameNode.RemoveFromList();
    UnbindAnimator();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh;
}

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    UpdateCachedMesh();
}

// Brings the state derived from the mesh in line with the m_Mesh reference. A different mesh makes
// the skinned vertices, the bounds and the transform information stale.
void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh != m_CachedMesh) {
        m_SourceChanged = true;
        m_CachedMesh = mesh;
        BoundsChanged();
        m_TransformDirty = true;
        // The single node links to one mesh at a time, so it leaves the old mesh's user list
        // before joining the new one.
        m_MeshNode.Clear();
        if (mesh == nullptr) {
            m_BlendShapeCount = 0;
            UnbindAnimator();
            return;
        }
        mesh->AddObjectUser(m_MeshNode);
    }
    // Also done when the pointer is unchanged, because the same mesh may have gained or lost blend
    // shapes.
    m_BlendShapeCount = mesh != nullptr ? int(mesh->GetBlendShapeData().channels.size()) : 0;
    // Bound again for the mesh's bones when next asked.
    UnbindAnimator();
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    m_Bones = bones;
    // Explicit bones take precedence over the Animator, so its binding is dropped. With an empty
    // list, GetSkinnedBoneWorldMatrices binds one when needed.
    if (!m_Bones.empty())
        UnbindAnimator();
}

// Takes the nearest Animator, starting at the renderer's own transform and going up through the
// parents, and maps the mesh's bone name hashes to skeleton indices. Failures are remembered under
// BonesKey, so the same bones are not tried again at each use. It is const because const getters
// bind on demand, and it changes only cached state.
void SkinnedMeshRenderer::BindAnimator() const
{
    UnbindAnimator();
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    const dynamic_array<uint32_t>& hashes = mesh->GetBoneNameHashes();
    if (mesh->GetBindPoses().size() != hashes.size()) {
        ErrorStringObject("Bones do not match bindpose.", mesh);
        m_BindFailed = true;
        m_FailedBonesKey = BonesKey();
        return;
    }
    Component* animator = nullptr;
    for (Transform* transform = &GetTransform(); transform != nullptr && animator == nullptr;
         transform = transform->GetParent())
        if (GameObject* owner = transform->GetGameObject())
            animator = owner->QueryComponentOfClass(kAnimatorClassID);
    // Without the module nothing is remembered: only the event callback registered below tells
    // the renderer when the Animator goes.
    IAnimation* animation = GetIAnimation();
    if (animator == nullptr || animation == nullptr)
        return;
    m_Animator = animator;
    m_SkeletonIndices.resize_uninitialized(hashes.size());
    if (!animation->PathHashesToIndices(*animator, hashes.data(), int(hashes.size()), m_SkeletonIndices.data())) {
        m_SkeletonIndices.clear();
        m_BindFailed = true;
        m_FailedBonesKey = BonesKey();
    }
    // Registered after a failed mapping too: when the Animator releases its set, UnbindAnimator
    // clears the failure and the next use tries again.
    animator->AddEventCallback(OnAnimatorEvent, const_cast<SkinnedMeshRenderer*>(this));
}

// Identifies the bone setup for which a binding failed; a mesh changed in place to other bones
// gives another key and so a new attempt. The cached mesh must not be null.
uint32_t SkinnedMeshRenderer::BonesKey() const
{
    // FNV-1a over the bind-pose count and the bone name hashes.
    uint32_t key = 2166136261u;
    // Feeds the low byte first: 0x0102 goes in as 02, 01, 00, 00.
    auto mix = [&key](uint32_t value) {
        for (int i = 0; i < 4; ++i, value >>= 8)
            key = (key ^ (value & 0xffu)) * 16777619u;
    };
    mix(uint32_t(m_CachedMesh->GetBindPoses().size()));
    for (uint32_t hash : m_CachedMesh->GetBoneNameHashes())
        mix(hash);
    return key;
}

void SkinnedMeshRenderer::UnbindAnimator() const
{
    // Cleared even when no Animator is bound, so each unbinding also permits a new attempt after a
    // failure.
    m_BindFailed = false;
    if (m_Animator == nullptr)
        return;
    m_Animator->RemoveEventCallback(OnAnimatorEvent, const_cast<SkinnedMeshRenderer*>(this));
    m_SkeletonIndices.clear();
    m_Animator = nullptr;
}

void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object*, int eventCode)
{
    // The set released (bound again at the next use), or the Animator destroyed without the
    // deactivation that releases it.
    if (eventCode == kAnimatorSetReleasedEvent || eventCode == kObjectWillBeDeletedEvent)
        static_cast<SkinnedMeshRenderer*>(userData)->UnbindAnimator();
}

// False for a mesh without bind poses, such as one with blend shapes only: there are no bones to
// look up.
bool SkinnedMeshRenderer::UsesAnimatorSkeleton() const
{
    return m_Bones.empty() && m_CachedMesh != nullptr && !m_CachedMesh->GetBindPoses().empty();
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    // Membership of the every-frame list depends on this flag and is settled in
    // UpdateSceneRegistration, so the list is not touched here.
    QueueSceneUpdate(IsActiveObject(*this));
    BoundsChanged();
}

void SkinnedMeshRenderer::GetLocalAABB(AABB& out)
{
    GetWorldAABB();  // refreshes pending transform information
    // Under a scaled root the two boxes differ: m_AABB still has the root's scale to come, while
    // the box in the transform information already includes it.
    out = m_UpdateWhenOffscreen ? m_TransformInfo.localAABB : m_AABB;
}

void SkinnedMeshRenderer::SetLocalAABB(const AABB& bounds)
{
    m_AABB = bounds;
    // Keeps UpdateTransformInfo from replacing the given box with a measured one.
    m_DirtyAABB = false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    // A mesh change updates the channel count but not the weight array, so either can be the
    // larger. The smaller one is the limit, and an index outside it reads as 0.
    const int count = std::min(m_BlendShapeCount, int(m_BlendShapeWeights.size()));
    return index >= 0 && index < count ? m_BlendShapeWeights[size_t(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || index >= m_BlendShapeCount) {
        ErrorString(FormatString("Array index (%d) is out of bounds (size=%d)", index, int(m_BlendShapeWeights.size()))
                        .c_str());
        return;
    }
    // The array may still have the length of an earlier mesh. It grows to the full channel count,
    // with 0 for the new weights.
    if (size_t(index) >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize_initialized(size_t(m_BlendShapeCount), 0.0f);
    m_BlendShapeWeights[size_t(index)] = weight;
}

Transform& SkinnedMeshRenderer::GetRootTransform() const
{
    if (Transform* root = m_RootBone)
        return *root;
    return GetTransform();
}

// Fills out with the first count bone matrices, from the Animator's skeleton or the explicit
// bones. After false, the contents of out must not be used.
bool SkinnedMeshRenderer::GetSkinnedBoneWorldMatrices(Matrix4x4f* out, int count) const
{
    // An unbound renderer has no indices, so its size differs from the bind-pose count and
    // triggers the first binding. A failure recorded for the same bones suppresses further
    // attempts.
    if (UsesAnimatorSkeleton()) {
        // Also mapped again for a mesh changed in place to other bones.
        if (m_SkeletonIndices.size() != m_CachedMesh->GetBindPoses().size() &&
            !(m_BindFailed && m_FailedBonesKey == BonesKey()))
            BindAnimator();
        IAnimation* animation = GetIAnimation();
        // Indices are present only while an Animator is bound, since UnbindAnimator clears both;
        // past this check m_Animator can be dereferenced.
        if (m_SkeletonIndices.empty() || animation == nullptr || count > int(m_SkeletonIndices.size()))
            return false;
        return animation->CalculateSkinMatrices(*m_Animator, m_SkeletonIndices.data(), count, out);
    }
    if (int(m_Bones.size()) < count || m_Bones.empty())
        return false;
    bool anyResolved = false;
    for (int i = 0; i < count; ++i) {
        if (Transform* bone = m_Bones[size_t(i)]) {
            out[i] = bone->GetLocalToWorldMatrix();
            anyResolved = true;
        } else {
            // A missing bone gets the identity, so one lost bone does not stop the skinning. The
            // call fails only if no bone resolves, which includes a count of 0.
            out[i].SetIdentity();
        }
    }
    return anyResolved;
}

// Moves each bone's box by its matrix and unites the results, in whatever space the matrices lead
// to. It fails when the mesh refers to a bone beyond count. If all boxes are empty, the answer is
// true with an empty result, so callers that store the box also test IsEmpty.
bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f* matrices, int count, MinMaxAABB& out) const
{
    if (m_CachedMesh == nullptr || m_CachedMesh->GetMaxBoneIndex() >= count)
        return false;
    const dynamic_array<MinMaxAABB>& boxes = m_CachedMesh->GetCachedBonesAABB();
    if (int(boxes.size()) < count)
        return false;
    out.Init();
    for (int i = 0; i < count; ++i) {
        if (boxes[size_t(i)].IsEmpty())
            continue;
        const AABB moved = TransformAABB(ToCenterExtent(boxes[size_t(i)]), matrices[i]);
        out.Encapsulate(moved.GetMin());
        out.Encapsulate(moved.GetMax());
    }
    return true;
}

bool SkinnedMeshRenderer::CalculateBoneBoundsIn(const Matrix4x4f& worldToSpace, MinMaxAABB& out) const
{
    if (m_CachedMesh == nullptr)
        return false;
    const int count = int(m_CachedMesh->GetBindPoses().size());
    BoneMatrices matrices(count);
    if (!GetSkinnedBoneWorldMatrices(matrices.Get(), count))
        return false;
    // The product overwrites its right operand, so MultiplyMatrices4x4 has to allow an output that
    // is also an input.
    for (int i = 0; i < count; ++i)
        MultiplyMatrices4x4(&worldToSpace, &matrices.Get()[i], &matrices.Get()[i]);
    return CalculateBoneBounds(matrices.Get(), count, out);
}

bool SkinnedMeshRenderer::CalculateRootLocalSpaceBounds(MinMaxAABB& out) const
{
    return CalculateBoneBoundsIn(GetRootTransform().GetWorldToLocalMatrix(), out);
}

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform& root = GetRootTransform();
    Vector3f position;
    Quaternionf rotation;
    const int type = root.GetPositionRotationAndType(position, rotation);
    TransformInfo& info = m_TransformInfo;

    // A mesh without bone weights gets no scale from bones, so the root's scale must be in the
    // matrix. With bone weights, the scale is left out of the matrix.
    const bool scaledCase = m_CachedMesh != nullptr && m_CachedMesh->GetSkin().empty() && type != 0;
    if (scaledCase) {
        info.worldMatrix = root.GetLocalToWorldMatrix();
        float uniformScale = 1.0f;
        const ScaleClass scale = info.worldMatrix.ClassifyScale(kScaleClassTolerance, uniformScale);
        info.transformType = int(scale);
        // A uniform scale of 2 gives 0.5; a non-uniform scale or none gives 1.
        info.invScale = scale == kUniformScale ? 1.0f / uniformScale : 1.0f;
    } else {
        info.worldMatrix.SetTRS(position, rotation, Vector3f::one);
        // Drawn without scale: only an odd number of negative factors survives.
        info.transformType = type & NegativeScaleBit;
        info.invScale = 1.0f;
    }
    // Blended normals are not unit length: the device renormalises them as under a non-uniform scale.
    if (GetBonesPerVertex() != 1)
        info.transformType |= NonUniformScale;

    // Measures the bones in world space at each refresh. If the matrices or boxes are not
    // available, the stored box below is used instead.
    if (m_UpdateWhenOffscreen && !scaledCase && m_CachedMesh != nullptr) {
        const int count = int(m_CachedMesh->GetBindPoses().size());
        BoneMatrices matrices(count);
        MinMaxAABB world;
        if (GetSkinnedBoneWorldMatrices(matrices.Get(), count) && CalculateBoneBounds(matrices.Get(), count, world)) {
            info.worldAABB = ToCenterExtent(world);
            // Undoes position and rotation only, which matches the matrix set above without scale.
            info.localAABB = InverseTransformAABB(info.worldAABB, position, rotation);
            return;
        }
    }
    // Measured once and then kept until marked dirty again.
    if (m_DirtyAABB) {
        MinMaxAABB bounds;
        // A mesh without bone weights (blend shapes only) has no bones to measure: its own bounds
        // serve, scaled or not.
        const bool blendShapesOnly = m_CachedMesh != nullptr && m_CachedMesh->GetSkin().empty();
        if (scaledCase || blendShapesOnly) {
            m_AABB = m_CachedMesh->GetBounds();
            m_DirtyAABB = false;
        } else if (CalculateRootLocalSpaceBounds(bounds) && !bounds.IsEmpty()) {
            m_AABB = ToCenterExtent(bounds);
            m_DirtyAABB = false;
        } else {
            // The dirty flag stays set, so the next refresh tries again; until then an empty box
            // stands in.
            m_AABB = AABB();
        }
    }
    if (type != 0) {
        const Matrix4x4f full = root.GetLocalToWorldMatrix();
        info.worldAABB = TransformAABB(m_AABB, full);
        // Applies the full matrix and then undoes position and rotation, which leaves the scale.
        // With a root scale of 2, an extent of 1 becomes 2 in the local box.
        Matrix4x4f toLocal = root.GetWorldToLocalMatrixNoScale();
        toLocal *= full;
        info.localAABB = TransformAABB(m_AABB, toLocal);
    } else {
        info.localAABB = m_AABB;
        info.worldAABB = TransformAABB(m_AABB, position, rotation);
    }
}

// Call this after a change to visibility, enabling or activity, as all three must hold for a place
// in the queue. A renderer already queued keeps its place.
void SkinnedMeshRenderer::UpdateSkinQueueMembership(bool active)
{
    const bool belongs = m_IsVisibleInScene && m_Enabled && active;
    if (belongs && !m_SkinQueueNode.IsInList())
        SkinQueue().PushBack(m_SkinQueueNode);
    else if (!belongs)
        m_SkinQueueNode.RemoveFromList();
}

void SkinnedMeshRenderer::UpdateSceneRegistration()
{
    const bool active = IsActiveObject(*this);
    // Tests the stored instance ID, so a root bone that is assigned but does not resolve counts
    // too.
    if (m_Enabled && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)) {
        if (!m_EveryFrameNode.IsInList())
            EveryFrameList().PushBack(m_EveryFrameNode);
        // Bones can move while the renderer's own transform stays still, so its information is
        // treated as stale at each of these updates.
        m_TransformDirty = true;
        BoundsChanged();
    } else {
        m_EveryFrameNode.RemoveFromList();
    }
    UpdateSkinQueueMembership(active);
    Super::UpdateSceneRegistration();
}

void SkinnedMeshRenderer::BecameVisible()
{
    // Set here so that the renderer is queued before the base class tells scripts.
    m_IsVisibleInScene = true;
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        m_TransformDirty = true;
    UpdateSkinQueueMembership(IsActiveObject(*this));
    // The queue skips invisible renderers, so the vertex buffer may hold an old pose. Render sees
    // this flag and skins before drawing.
    m_SkinPending = true;
    Super::BecameVisible();
}

void SkinnedMeshRenderer::BecameInvisible()
{
    m_IsVisibleInScene = false;
    UpdateSkinQueueMembership(IsActiveObject(*this));
    Super::BecameInvisible();
}

int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    if (m_Quality != 0)
        return m_Quality;
    return s_DefaultBonesPerVertex != nullptr ? s_DefaultBonesPerVertex() : kDefaultBonesPerVertex;
}

void SkinnedMeshRenderer::DeleteSkinVBO()
{
    if (m_SkinVBO == nullptr)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteVBO(m_SkinVBO);
    m_SkinVBO = nullptr;
    // The GPU skinning info must not keep a deleted buffer as its destination.
    if (m_GPUSkinning != nullptr)
        m_GPUSkinning->SetDestVBO(nullptr);
}

void SkinnedMeshRenderer::Render(int subsetIndex, const VertexChannelBindings& bindings)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if (mesh->GetSkin().empty() && m_BlendShapeCount == 0) {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.", this);
        return;
    }
    // A cloth reads the normals too.
    const uint32_t channels = bindings.sourceMask | (m_Cloth != nullptr ? uint32_t(kShaderChannelNormalMask) : 0u);
    // Catches a renderer the queue pass has not skinned yet, a changed mesh and a missing or lost
    // buffer. If skinning on the spot fails, nothing is drawn.
    if ((m_SkinPending || m_SourceChanged || m_SkinVBO == nullptr || m_SkinVBO->IsVertexBufferLost()) &&
        !SkinImmediate(channels))
        return;
    if (m_SkinVBO == nullptr)
        return;
    if (m_CustomProperties != nullptr)
        ApplyMaterialPropertyList(*m_CustomProperties);
    DrawMeshSubsetVBO(*m_SkinVBO, *mesh, bindings, subsetIndex);
}

// Writes the current pose into destination as a plain mesh without bone weights. Skinning runs on
// the calling thread into a temporary buffer, not the renderer's vertex buffer.
void SkinnedMeshRenderer::BakeMesh(Mesh& destination)
{
    Mesh* source = m_CachedMesh;
    if (source == nullptr)
        return;
    // Baked relative to the renderer's own transform, whatever the root bone.
    const PPtr<Transform> rootBone = m_RootBone;
    m_RootBone = PPtr<Transform>();
    SkinJobInfo info;
    const bool prepared = PrepareSkin(source->GetAvailableChannels(), kSkinNoVertexBuffer, info);
    // Restored before the early return, so a failed preparation leaves the root bone as it was.
    m_RootBone = rootBone;
    if (!prepared)
        return;
    // Work still pending on the destination must end before its vertices are replaced.
    destination.WaitForPendingFence();
    // The destination takes the source's geometry (its own layout, without skin), then the
    // deformed positions, normals and tangents from a buffer laid out as the source's stream 0.
    destination.CopyTransformed(*source, Matrix4x4f().SetIdentity());
    destination.SetBoneWeights(nullptr, 0);
    const size_t bytes = size_t(info.outStride) * size_t(info.vertexCount);
    dynamic_array<uint8_t> deformed(kMemTempAlloc);
    deformed.resize_uninitialized(bytes);
    info.output = deformed.data();
    RunSkinJob(info);
    ReleaseSkinJob(info);
    const uint32_t count = std::min(destination.GetVertexCount(), uint32_t(info.vertexCount));
    StrideIterator<Vector3f> positions = destination.GetVertexBegin();
    StrideIterator<Vector3f> normals = destination.GetNormalBegin();
    StrideIterator<Vector4f> tangents = destination.GetTangentBegin();
    for (uint32_t i = 0; i < count; ++i) {
        // With a stride of 40 and normals at offset 12, vertex 2 starts at byte 80 and its normal
        // at byte 92.
        const uint8_t* vertex = deformed.data() + size_t(i) * size_t(info.outStride);
        if (!positions.IsNull())
            std::memcpy(&positions[i], vertex, sizeof(Vector3f));
        // Normals that were not skinned keep the values CopyTransformed gave them; the same holds
        // for tangents below.
        if (info.skinNormals && !normals.IsNull())
            std::memcpy(&normals[i], vertex + info.normalOffset, sizeof(Vector3f));
        if (info.skinTangents && !tangents.IsNull())
            std::memcpy(&tangents[i], vertex + info.tangentOffset, sizeof(Vector4f));
    }
    destination.SetChannelsDirty(destination.GetAvailableChannels(), true);
    MinMaxAABB bounds;
    // Uses the renderer's own transform without scale, so the root bone plays no part. If the
    // bones cannot be measured, the bounds stay as they are.
    if (CalculateBoneBoundsIn(GetTransform().GetWorldToLocalMatrixNoScale(), bounds) && !bounds.IsEmpty())
        destination.SetBounds(ToCenterExtent(bounds));
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes()
{
    UpdateAllSkinnedMeshes(true, nullptr);
}

// One pass over the skin queue, either for rendering or for cloth. Preparation runs on the calling
// thread, pose matrices on the workers, and submission follows in queue order.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(bool renderPass, dynamic_array<SkinnedMeshRenderer*>* clothList)
{
    if (renderPass)
        for (SkinnedMeshRenderer* renderer : EveryFrameList())
            renderer->QueueSceneUpdate(true);
    const bool playing = IsPlayMode();
    const int clothFlags = playing ? kSkinIntoCPUCopy | kSkinRootTranslationOnly : kSkinIntoCPUCopy;
    const int flags = renderPass ? kSkinAllowGPU : clothFlags;
    GfxDevice* device = GetGfxDevice();
    const int queued = SkinQueue().Count();
    if (device == nullptr || queued == 0)
        return;
    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    renderers.reserve(size_t(queued));
    dynamic_array<SkinJobInfo> jobs(kMemTempAlloc);
    // Sized for the whole queue at once, so references and pointers into the job arrays stay valid
    // while they are filled.
    jobs.resize_initialized(size_t(queued), SkinJobInfo());
    dynamic_array<SkinMatricesJobData> poseJobs(kMemTempAlloc);
    poseJobs.resize_initialized(size_t(queued), SkinMatricesJobData());
    size_t usedPoseJobs = 0;
    int lastGPUJob = -1;
    for (SkinnedMeshRenderer* renderer : SkinQueue()) {
        const bool clothPassRenderer = renderer->m_Cloth != nullptr && playing;
        // In play mode a renderer with a cloth is left to the cloth pass; all others, and cloth
        // renderers outside play mode, go with the render pass. Each queued renderer thus belongs
        // to one pass.
        if (clothPassRenderer == renderPass)
            continue;
        // The slot is the number of renderers accepted so far, which keeps jobs[i] paired with
        // renderers[i]. If the second of three fails to prepare, the third reuses slot 1, hence
        // the reset.
        SkinJobInfo& info = jobs[renderers.size()];
        info = SkinJobInfo();
        SkinMatricesJobData& poseJob = poseJobs[usedPoseJobs];
        poseJob = SkinMatricesJobData();
        if (!renderer->PrepareSkinAndGPUSource(renderer->m_ChannelMask, flags, info, &poseJob))
            continue;
        // A pose slot is used up only when preparation has filled it; otherwise the next renderer
        // takes it.
        if (poseJob.output != nullptr)
            ++usedPoseJobs;
        if (info.onGPU)
            lastGPUJob = int(renderers.size());
        renderers.push_back(renderer);
    }
    if (renderers.empty())
        return;
    // The palettes of the renderers bound to evaluated skeletons, on the workers, before any
    // skin job reads them. (A pose job is filled only when the module offers the job function.)
    if (usedPoseJobs > 0)
        RunSkinMatricesJobs(poseJobs.data(), int(usedPoseJobs), GetIAnimation()->GetCalculateSkinMatricesTask());
    // Read before submission, so that the jobs carry the number of the fence placed after them.
    const uint32_t fence = device->NextFenceNumber();
    device->BeginSkinning(int(renderers.size()));
    for (size_t i = 0; i < renderers.size(); ++i)
        renderers[i]->SubmitSkinJob(jobs[i], int(i) == lastGPUJob, fence, flags);
    device->EndSkinning();
    device->PlaceFence();
    if (renderPass)
        return;
    // Reached by the cloth pass only, and after EndSkinning, because the cloth takes the results
    // of these jobs.
    for (size_t i = 0; i < renderers.size(); ++i)
        renderers[i]->HandSkinnedVerticesToCloth(jobs[i]);
    if (clothList != nullptr)
        clothList->assign(renderers.begin(), renderers.end());
}

void SkinnedMeshRenderer::ClearSkinQueue()
{
    // Unlinks the nodes; the renderers themselves are not deleted.
    SkinQueue().Clear();
    EveryFrameList().Clear();
}

void SkinnedMeshRenderer::SetDefaultBonesPerVertexFunction(int (*function)())
{
    s_DefaultBonesPerVertex = function;
}

void SkinnedMeshRenderer::SetGPUSkinningSettingFunction(bool (*function)())
{
    s_GPUSkinningSetting = function;
}

bool SkinnedMeshRenderer::IsGPUSkinningSettingOn()
{
    return s_GPUSkinningSetting != nullptr && s_GPUSkinningSetting();
}

void SkinnedMeshRenderer::DidDeleteMesh()
{
    // The mesh is going away, so the raw pointer is dropped without touching the mesh. The m_Mesh
    // reference stays as it is.
    m_CachedMesh = nullptr;
    m_BlendShapeCount = 0;
}

void SkinnedMeshRenderer::DidModifyMesh()
{
    // Only marks the change; Render skins again before it next draws.
    m_SourceChanged = true;
}

void RegisterClass_SkinnedMeshRenderer()
{
    // The base class must be registered before a derived class names it, whichever hook runs
    // first.
    if (!Object::IsClassIDRegistered(Renderer::kClassID))
        RegisterClass_Renderer();
    Object::RegisterClass(SkinnedMeshRenderer::kClassID, Renderer::kClassID, "SkinnedMeshRenderer",
                          sizeof(SkinnedMeshRenderer), CreateObjectOfClass<SkinnedMeshRenderer>, false);
}

void InitializeClass_SkinnedMeshRenderer()
{
    InstallSkinJobFunctions();
    // Its registration with the animation binding cache waits for that cache.
    CreateBlendshapePropertyBinding();
    RegisterMessageHandler<&SkinnedMeshRenderer::DidDeleteMesh>(kOnDidModifyMeshDelete);
    RegisterMessageHandler<&SkinnedMeshRenderer::DidModifyMesh>(kOnDidModifyMesh);
    // Lets serialized data that uses the first field name load into the field with the second.
    RegisterFieldNameAlias("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldNameAlias("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
}

void CleanupClass_SkinnedMeshRenderer()
{
    DestroyBlendshapePropertyBinding();
    // The two lists are static and outlive the class, so they are emptied here.
    SkinnedMeshRenderer::ClearSkinQueue();
}
