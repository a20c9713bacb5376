#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshDrawing.h"
#include "Runtime/Renderers/MeshSkinning.h"
#include "Runtime/Serialization/NameAliases.h"

namespace {

const int kDefaultBonesPerVertex = 4;
const int kStackBoneMatrices = 32;
const float kScaleClassTolerance = 1e-5f;

List<SkinnedMeshRenderer>& SkinQueue()
{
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

int (*s_DefaultBonesPerVertex)() = nullptr;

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
        if (count > kStackBoneMatrices)
            m_Heap.resize_uninitialized(size_t(count));
        m_Data = count > kStackBoneMatrices ? m_Heap.data() : m_Stack;
    }
    Matrix4x4f* Get() { return m_Data; }

private:
    Matrix4x4f m_Stack[kStackBoneMatrices];
    dynamic_array<Matrix4x4f> m_Heap;
    Matrix4x4f* m_Data;
};

AABB ToCenterExtent(const MinMaxAABB& box)
{
    return AABB(box.GetCenter(), box.GetExtent());
}

}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label)
    : Renderer(kRendererSkinnedMesh, label), m_Bones(kMemDynamicArray), m_BlendShapeWeights(label),
      m_MeshNode(this), m_SkinQueueNode(this), m_EveryFrameNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    FreeSkinnedMesh();
    m_SkinQueueNode.RemoveFromList();
    m_EveryFrameNode.RemoveFromList();
    m_MeshNode.Clear();
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB();
}

void SkinnedMeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateCachedMesh();
    UpdateSkinQueueMembership(IsActiveObject(*this));
    m_TransformDirty = true;
    BoundsChanged();
    m_BlendShapeWeights.resize_initialized(size_t(m_BlendShapeCount), 0.0f);
}

void SkinnedMeshRenderer::Deactivate(int mode)
{
    Super::Deactivate(mode);
    UpdateSkinQueueMembership(false);
    m_EveryFrameNode.RemoveFromList();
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

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh != m_CachedMesh) {
        m_SourceChanged = true;
        m_CachedMesh = mesh;
        BoundsChanged();
        m_TransformDirty = true;
        m_MeshNode.Clear();
        if (mesh == nullptr) {
            m_BlendShapeCount = 0;
            return;
        }
        mesh->AddObjectUser(m_MeshNode);
    }
    m_BlendShapeCount = mesh != nullptr ? int(mesh->GetBlendShapeData().channels.size()) : 0;
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    m_Bones = bones;
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    QueueSceneUpdate(IsActiveObject(*this));
    BoundsChanged();
}

void SkinnedMeshRenderer::GetLocalAABB(AABB& out)
{
    GetWorldAABB();  // refreshes pending transform information
    out = m_UpdateWhenOffscreen ? m_TransformInfo.localAABB : m_AABB;
}

void SkinnedMeshRenderer::SetLocalAABB(const AABB& bounds)
{
    m_AABB = bounds;
    m_DirtyAABB = false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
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

bool SkinnedMeshRenderer::GetSkinnedBoneWorldMatrices(Matrix4x4f* out, int count) const
{
    // Without bone transforms the bones would come from an animator's skeleton, which this engine
    // does not have.
    if (int(m_Bones.size()) < count || m_Bones.empty())
        return false;
    bool anyResolved = false;
    for (int i = 0; i < count; ++i) {
        if (Transform* bone = m_Bones[size_t(i)]) {
            out[i] = bone->GetLocalToWorldMatrix();
            anyResolved = true;
        } else {
            out[i].SetIdentity();
        }
    }
    return anyResolved;
}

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

    const bool scaledCase = m_CachedMesh != nullptr && m_CachedMesh->GetSkin().empty() && type != 0;
    if (scaledCase) {
        info.worldMatrix = root.GetLocalToWorldMatrix();
        float uniformScale = 1.0f;
        const ScaleClass scale = info.worldMatrix.ClassifyScale(kScaleClassTolerance, uniformScale);
        info.transformType = int(scale);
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

    if (m_UpdateWhenOffscreen && !scaledCase && m_CachedMesh != nullptr) {
        const int count = int(m_CachedMesh->GetBindPoses().size());
        BoneMatrices matrices(count);
        MinMaxAABB world;
        if (GetSkinnedBoneWorldMatrices(matrices.Get(), count) && CalculateBoneBounds(matrices.Get(), count, world)) {
            info.worldAABB = ToCenterExtent(world);
            info.localAABB = InverseTransformAABB(info.worldAABB, position, rotation);
            return;
        }
    }
    if (m_DirtyAABB) {
        MinMaxAABB bounds;
        if (scaledCase) {
            m_AABB = m_CachedMesh->GetBounds();
            m_DirtyAABB = false;
        } else if (CalculateRootLocalSpaceBounds(bounds) && !bounds.IsEmpty()) {
            m_AABB = ToCenterExtent(bounds);
            m_DirtyAABB = false;
        } else {
            m_AABB = AABB();
        }
    }
    if (type != 0) {
        const Matrix4x4f full = root.GetLocalToWorldMatrix();
        info.worldAABB = TransformAABB(m_AABB, full);
        Matrix4x4f toLocal = root.GetWorldToLocalMatrixNoScale();
        toLocal *= full;
        info.localAABB = TransformAABB(m_AABB, toLocal);
    } else {
        info.localAABB = m_AABB;
        info.worldAABB = TransformAABB(m_AABB, position, rotation);
    }
}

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
    if (m_Enabled && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)) {
        if (!m_EveryFrameNode.IsInList())
            EveryFrameList().PushBack(m_EveryFrameNode);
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

void SkinnedMeshRenderer::FreeSkinnedMesh()
{
    if (m_SkinnedMesh != nullptr) {
        DestroySingleObject(m_SkinnedMesh);
        m_SkinnedMesh = nullptr;
    }
}

bool SkinnedMeshRenderer::Deform(Mesh& source, const Transform& root, Mesh& destination, bool freshCopy)
{
    const int boneCount = int(source.GetBindPoses().size());
    if (boneCount >= 1 && source.GetMaxBoneIndex() >= boneCount) {
        ErrorStringObject("Bone influences do not match bones.", this);
        return false;
    }
    const bool boneSkinning = boneCount >= 1 && !source.GetSkin().empty();
    const int activeShapes =
        CountActiveBlendShapes(m_BlendShapeWeights.data(), int(m_BlendShapeWeights.size()), m_BlendShapeCount);
    if (!boneSkinning && m_BlendShapeCount == 0)
        return false;
    BoneMatrices palette(boneCount);
    if (boneSkinning) {
        if (!GetSkinnedBoneWorldMatrices(palette.Get(), boneCount))
            return false;
        const Matrix4x4f rootPose = root.GetWorldToLocalMatrixNoScale();
        MultiplyMatrixArrayPairWithBase(&rootPose, palette.Get(), source.GetBindPoses().data(), palette.Get(),
                                        boneCount);
    }
    // The offsets are added to the source's vertices, so the copy starts from them every time.
    if (freshCopy || activeShapes > 0)
        destination.CopyTransformed(source, Matrix4x4f().SetIdentity());
    if (activeShapes > 0)
        AddBlendShapeDeltas(source.GetBlendShapeData(), m_BlendShapeWeights.data(), activeShapes, destination);
    if (!boneSkinning)
        return true;
    return SkinMeshVertices(activeShapes > 0 ? destination : source, palette.Get(), GetBonesPerVertex(), destination);
}

bool SkinnedMeshRenderer::SkinNow()
{
    m_SkinPending = false;
    Mesh* source = m_CachedMesh;
    if (source == nullptr || source->GetSubMeshCount() == 0)
        return false;
    if (m_SkinnedMesh == nullptr) {
        m_SkinnedMesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        if (m_SkinnedMesh == nullptr)
            return false;
        m_SkinnedMesh->Reset();
        m_SkinnedMesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_SkinnedMesh->SetHideFlags(kHideAndDontSaveHideFlags);
        m_SourceChanged = true;
    }
    // A failed deformation may have stopped before the copy: the next one copies again.
    if (!Deform(*source, GetRootTransform(), *m_SkinnedMesh, m_SourceChanged))
        return false;
    m_SourceChanged = false;
    return true;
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
    if ((m_SkinPending || m_SourceChanged || m_SkinnedMesh == nullptr) && !SkinNow())
        return;
    if (m_CustomProperties != nullptr)
        ApplyMaterialPropertyList(*m_CustomProperties);
    DrawMeshSubset(bindings, *m_SkinnedMesh, subsetIndex);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& destination)
{
    Mesh* source = m_CachedMesh;
    if (source == nullptr)
        return;
    // Baked relative to the renderer's own transform, whatever the root bone.
    Transform& own = GetTransform();
    if (!Deform(*source, own, destination, true))
        return;
    destination.SetBoneWeights(nullptr, 0);
    MinMaxAABB bounds;
    if (CalculateBoneBoundsIn(own.GetWorldToLocalMatrixNoScale(), bounds) && !bounds.IsEmpty())
        destination.SetBounds(ToCenterExtent(bounds));
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes()
{
    for (SkinnedMeshRenderer* renderer : EveryFrameList())
        renderer->QueueSceneUpdate(true);
    for (SkinnedMeshRenderer* renderer : SkinQueue())
        renderer->SkinNow();
}

void SkinnedMeshRenderer::ClearSkinQueue()
{
    SkinQueue().Clear();
    EveryFrameList().Clear();
}

void SkinnedMeshRenderer::SetDefaultBonesPerVertexFunction(int (*function)())
{
    s_DefaultBonesPerVertex = function;
}

void SkinnedMeshRenderer::DidDeleteMesh()
{
    m_CachedMesh = nullptr;
    m_BlendShapeCount = 0;
}

void SkinnedMeshRenderer::DidModifyMesh()
{
    m_SourceChanged = true;
}

void RegisterClass_SkinnedMeshRenderer()
{
    if (!Object::IsClassIDRegistered(Renderer::kClassID))
        RegisterClass_Renderer();
    Object::RegisterClass(SkinnedMeshRenderer::kClassID, Renderer::kClassID, "SkinnedMeshRenderer",
                          sizeof(SkinnedMeshRenderer), CreateObjectOfClass<SkinnedMeshRenderer>, false);
}

void InitializeClass_SkinnedMeshRenderer()
{
    RegisterMessageHandler<&SkinnedMeshRenderer::DidDeleteMesh>(kOnDidModifyMeshDelete);
    RegisterMessageHandler<&SkinnedMeshRenderer::DidModifyMesh>(kOnDidModifyMesh);
    RegisterFieldNameAlias("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldNameAlias("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
}

void CleanupClass_SkinnedMeshRenderer()
{
    SkinnedMeshRenderer::ClearSkinQueue();
}
