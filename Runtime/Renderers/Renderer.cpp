/*
 * Keeps a drawable component's node in the renderer scene in step with the component's state, and
 * computes the matrix and bounds that state implies. Loading or enabling a renderer doesn't add it
 * at once: it is linked into s_Pending, and ProcessPendingSceneUpdates later calls
 * UpdateSceneRegistration, which adds, refreshes or removes the node. Removal through
 * SetRenderable or Deactivate is immediate. Transform, sub-mesh and material count changes end in
 * BoundsChanged, which marks the cached data and the node dirty. PostInitializeClass_Renderer must
 * have run before GetTransform can fall back on the shared identity transform.
 */
#include "Runtime/Renderers/Renderer.h"

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/Renderers/LODGroup.h"

namespace {

/// Head of a circular list of renderers whose registration is to be looked at.
struct PendingList {
    Renderer* first = nullptr;
};
/// Renderers for the next pass.
PendingList s_Pending;
/// What the running pass has still to look at: a renderer queued while the pass runs, even the
/// one being processed, goes to s_Pending and waits for the next pass.
PendingList s_Processing;

// Kept as an instance ID and resolved on each use; 0 until PostInitializeClass_Renderer succeeds
// and again after cleanup.
int32_t s_IdentityTransformID = 0;

}  // namespace

Renderer::Renderer(RendererType type, MemoryLabel label)
    : Component(label), BaseRenderer(type), m_Materials(label), m_SubsetIndices(label)
{
}

Renderer::~Renderer()
{
    if (m_AnimatedProperties != nullptr)
    {
        // The renderer owns this list, and the label must match the one
        // GetPropertyBlockForAnimation allocates with. m_CustomProperties may point at the same
        // list, so it is cleared too.
        ORVEL_DELETE(m_AnimatedProperties, kMemDynamicArray);
        m_AnimatedProperties = nullptr;
        m_CustomProperties = nullptr;
    }
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveRenderer(*this);
    // A renderer destroyed without being deactivated first must not stay behind in the scene.
    if (IsInScene())
        GetRendererScene().RemoveRenderer(m_SceneHandle);
    // The pending links are raw pointers, so a destroyed renderer left in a list would dangle from
    // its neighbours or the head.
    UnlinkPending();
}

void Renderer::Reset()
{
    Super::Reset();
    m_Materials.resize_initialized(1, PPtr<Material>());
}

void Renderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Re-evaluates scene membership with the current flag; after a load from file this is left to
    // the queued update below.
    if ((mode & kDidLoadFromFileAwakeFromLoad) == 0)
        SetRenderable(m_Renderable);
    GameObject* gameObject = GetGameObject();
    // Queued even when the renderer is disabled: UpdateSceneRegistration tests ShouldBeInScene
    // itself. An inactive object is taken off the list instead.
    QueueSceneUpdate(gameObject != nullptr && gameObject->IsActive());
    RefreshSortingKey();
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    SyncSubsetIndices();
}

void Renderer::Deactivate(int mode)
{
    Super::Deactivate(mode);
    RemoveFromScene();
    UnlinkPending();
}

void Renderer::RefreshSortingKey()
{
    // The casts through uint16_t stop a negative value from being sign-extended over the other
    // half: a layer index of -1 contributes 0x0000FFFF, not 0xFFFFFFFF.
    m_SortingKey = (uint32_t(uint16_t(m_SortingOrder)) << 16) | uint32_t(uint16_t(m_SortingLayerIndex));
}

void Renderer::SetSortingLayerID(uint32_t id)
{
    m_SortingLayerID = id;
    m_SortingLayerIndex = int16_t(GetSortingLayerValueFromUniqueID(id));
    RefreshSortingKey();
}

void Renderer::SetSortingOrder(int16_t order)
{
    m_SortingOrder = order;
    RefreshSortingKey();
}

void Renderer::BecameVisible()
{
    m_IsVisibleInScene = true;
    InvokeEventCallbacks(kRendererEventBecameVisible);
    SendEngineMessage(kOnBecameVisible);
}

void Renderer::BecameInvisible()
{
    m_IsVisibleInScene = false;
    SendEngineMessage(kOnBecameInvisible);
    InvokeEventCallbacks(kRendererEventLeftScene);
}

int Renderer::GetLayer() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
}

int Renderer::GetSubsetIndex(int materialIndex) const
{
    // Without a table, or for an index outside it, material i simply draws sub-mesh i.
    if (!m_SubsetIndices.empty() && materialIndex >= 0 && size_t(materialIndex) < m_SubsetIndices.size())
        return int(m_SubsetIndices[size_t(materialIndex)]);
    return materialIndex;
}

void Renderer::SetSubsetIndex(int index, int subMesh)
{
    // The first override creates an identity table, so the other slots keep their sub-mesh: with
    // three materials, SetSubsetIndex(1, 4) gives {0, 4, 2}. A non-empty table also makes
    // GetTransform use the static batch root instead of the object's own transform.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize_uninitialized(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = uint32_t(i);
    }
    if (index >= 0 && size_t(index) < m_SubsetIndices.size())
        m_SubsetIndices[size_t(index)] = uint32_t(subMesh);
    BoundsChanged();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    // Emptying the table switches GetTransform back to the object's own transform, so the matrix
    // has to be computed again as well as the bounds.
    BoundsChanged();
}

void Renderer::SyncSubsetIndices()
{
    // An empty table means identity and stays empty, whatever the material count.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    // Shrinking cuts entries off the end; growing keeps the old ones and continues with the
    // identity: {5, 6} grown to four materials becomes {5, 6, 2, 3}.
    m_SubsetIndices.resize_uninitialized(m_Materials.size());
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = uint32_t(i);
    BoundsChanged();
}

void Renderer::SetMaterialCount(int count)
{
    if (count < 0 || size_t(count) == m_Materials.size())
        return;
    m_Materials.resize_initialized(size_t(count), PPtr<Material>());
    SyncSubsetIndices();
    BoundsChanged();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // The renderable flag is passed back unchanged, just to have membership evaluated again with
    // the new enabled state.
    SetRenderable(m_Renderable);
}

bool Renderer::ShouldBeInScene() const
{
    const GameObject* gameObject = GetGameObject();
    return m_Enabled && m_Renderable && gameObject != nullptr && gameObject->IsActive();
}

void Renderer::SetRenderable(bool renderable)
{
    m_Renderable = renderable;
    const bool shouldBeInScene = ShouldBeInScene();
    // The comparison is with actual membership, not with the previous flag. A renderer still
    // waiting to be added returns here when it is switched off and stays queued; the pass then
    // finds ShouldBeInScene false and adds nothing.
    if (shouldBeInScene == IsInScene())
        return;
    if (!shouldBeInScene)
    {
        RemoveFromScene();
        UnlinkPending();
        InvokeEventCallbacks(kRendererEventLeftScene);
    }
    else
        LinkPending();
}

void Renderer::LinkPending()
{
    // A non-null next link marks a queued renderer, since even a lone one links to itself. One
    // still held by the running pass stays where it is and is handled in that pass.
    if (m_PendingNext != nullptr)
        return;
    if (s_Pending.first == nullptr)
    {
        m_PendingPrev = m_PendingNext = this;
    }
    else
    {
        // The head's previous link is the tail, so inserting between the two needs no walk. Moving
        // the head to the new renderer then puts it in front: queueing A, B, C yields the order C,
        // B, A.
        Renderer* last = s_Pending.first->m_PendingPrev;
        m_PendingNext = s_Pending.first;
        m_PendingPrev = last;
        last->m_PendingNext = this;
        s_Pending.first->m_PendingPrev = this;
    }
    s_Pending.first = this;
}

void Renderer::UnlinkPending()
{
    if (m_PendingNext == nullptr)
        return;
    // The renderer is in one of the two lists; only that list's head can point at it.
    for (PendingList* list : {&s_Pending, &s_Processing})
        if (list->first == this)
            list->first = m_PendingNext == this ? nullptr : m_PendingNext;
    // For a lone renderer both writes land on itself; the head was already set to null above.
    // Clearing the links afterwards is what allows it to be queued again.
    m_PendingPrev->m_PendingNext = m_PendingNext;
    m_PendingNext->m_PendingPrev = m_PendingPrev;
    m_PendingPrev = m_PendingNext = nullptr;
}

void Renderer::QueueSceneUpdate(bool queue)
{
    if (queue)
        LinkPending();
    else
        UnlinkPending();
}

void Renderer::ClearPendingSceneUpdates()
{
    while (s_Pending.first != nullptr)
        s_Pending.first->UnlinkPending();
    while (s_Processing.first != nullptr)
        s_Processing.first->UnlinkPending();
}

void ProcessPendingSceneUpdates()
{
    // The pass takes the list as it stands (appended to what an outer pass still holds).
    if (Renderer* taken = s_Pending.first)
    {
        // Emptied before any renderer is processed, so that renderers queued from now on start a
        // new list and can't prolong this pass.
        s_Pending.first = nullptr;
        if (Renderer* held = s_Processing.first)
        {
            // Joins two rings into one by relinking both ends: held H1, H2 and taken T1, T2 become
            // H1, H2, T1, T2 and back to H1. A nested pass drains them all, and the outer loop
            // then finds the list empty.
            Renderer* heldLast = held->m_PendingPrev;
            Renderer* takenLast = taken->m_PendingPrev;
            heldLast->m_PendingNext = taken;
            taken->m_PendingPrev = heldLast;
            takenLast->m_PendingNext = held;
            held->m_PendingPrev = takenLast;
        }
        else
            s_Processing.first = taken;
    }
    while (Renderer* renderer = s_Processing.first)
    {
        // Unlinked before the update, because LinkPending ignores a renderer that is still linked
        // and a request made during the update would be lost. Reading the head afresh each time
        // also copes with renderers that unlink themselves meanwhile.
        renderer->UnlinkPending();
        renderer->UpdateSceneRegistration();
    }
}

void Renderer::UpdateSceneRegistration()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    if (!IsInScene())
    {
        m_SceneHandle = GetRendererScene().AddRenderer(*this);
        // The scene may hand back an invalid handle; without a node there is nothing to update.
        if (!IsInScene())
            return;
    }
    UpdateSceneNode();
}

void Renderer::RemoveFromScene()
{
    if (!IsInScene())
        return;
    GetRendererScene().RemoveRenderer(m_SceneHandle);
    // Cleared before the notification, so that code reached from BecameInvisible sees the renderer
    // out of the scene and a nested call returns at once.
    m_SceneHandle = kInvalidSceneHandle;
    if (m_IsVisibleInScene)
        BecameInvisible();
}

void Renderer::UpdateSceneNode()
{
    RendererScene& scene = GetRendererScene();
    scene.SetBounds(m_SceneHandle, GetWorldAABB());
    RendererNode& node = scene.GetNode(m_SceneHandle);
    // The node carries no static flag: game objects here are never static (their static flag
    // reads false), so nothing would read one.
    node.layer = GetLayer();
    // Scripts on the object that want OnWillRenderObject get it from every camera that draws it.
    GameObject* gameObject = GetGameObject();
    node.needsWillRender = gameObject != nullptr && gameObject->WillHandleMessage(kOnWillRenderObject) ? 1 : 0;
    UpdateLODInScene();
}

void Renderer::UpdateLODInScene()
{
    if (!IsInScene())
        return;
    RendererNode& node = GetRendererScene().GetNode(m_SceneHandle);
    // Cleared first so that a renderer that has left its group doesn't keep the old membership in
    // its node.
    node.lodGroup = 0;
    node.lodMask = 0;
    if (m_LODGroup != nullptr)
        m_LODGroup->GetMembership(*this, node.lodGroup, node.lodMask);
}

void Renderer::UpdateLayerInScene()
{
    if (IsInScene())
        GetRendererScene().GetNode(m_SceneHandle).layer = GetLayer();
}

void Renderer::BoundsChanged()
{
    m_BoundsDirty = true;
    if (IsInScene())
        GetRendererScene().SetBoundsDirty(m_SceneHandle);
}

void Renderer::TransformChanged(int)
{
    m_TransformDirty = true;
    BoundsChanged();
}

Transform* Renderer::GetSharedIdentityTransform()
{
    return PPtr<Transform>(s_IdentityTransformID);
}

Transform& Renderer::GetTransform() const
{
    // Sub-mesh indices mark a piece of a static batch, whose own transform is ignored even when no
    // batch root is set.
    if (m_SubsetIndices.empty())
    {
        GameObject* gameObject = GetGameObject();
        if (gameObject != nullptr)
            if (Transform* transform = gameObject->QueryComponent<Transform>())
                return *transform;
    }
    else if (Transform* root = m_StaticBatchRoot)
        return *root;
    return *GetSharedIdentityTransform();
}

Vector3f Renderer::GetLightProbeAnchorPosition(const Vector3f& defaultPosition) const
{
    if (Transform* anchor = m_LightProbeAnchor)
        return anchor->GetPosition();
    return defaultPosition;
}

void Renderer::UpdateTransformInfo()
{
    Transform& transform = GetTransform();
    TransformInfo& info = m_TransformInfo;
    // The world bounds need the whole matrix, which a split below may have left out of the stored
    // one: it is computed again when only the bounds changed too.
    if (m_TransformDirty || m_BoundsDirty)
    {
        // Stays 1 unless the split below replaces it.
        info.invScale = 1.0f;
        info.transformType = transform.CalculateTransformMatrix(info.worldMatrix);
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    // Must come before the split, while the matrix still holds the full scale and the local box is
    // unscaled.
    info.worldAABB = TransformAABB(info.localAABB, info.worldMatrix);
    const bool keepsScale = (info.transformType & NonUniformScale) != 0 && KeepsScaleInWorldMatrix();
    if (info.transformType != 0 && !keepsScale)
    {
        Matrix4x4f scale;
        float uniformScale = 1.0f;
        const int type = transform.CalculateTransformMatrixSplitScale(info.worldMatrix, scale, uniformScale);
        // If the split reports a uniform scale of 2, the inverse becomes 0.5.
        info.invScale = 1.0f / uniformScale;
        if ((type & NonUniformScale) != 0)
        {
            // Filled afresh so that the scale is applied to an unscaled box. Half extents (1, 1,
            // 1) under a scale of (2, 1, 1) become (2, 1, 1), matching a world matrix without that
            // scale.
            UpdateLocalAABB();
            info.localAABB = TransformAABB(info.localAABB, scale);
        }
    }
}

MaterialPropertyList& Renderer::GetPropertyBlockForAnimation()
{
    if (m_AnimatedProperties == nullptr)
    {
        m_AnimatedProperties = ORVEL_NEW(MaterialPropertyList, kMemDynamicArray)();
        m_CustomProperties = m_AnimatedProperties;
    }
    return *m_AnimatedProperties;
}

bool CalculateLocalAABBFromRenderer(GameObject& gameObject, AABB& out)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    // The enabled flag is not tested, so a disabled renderer still supplies its box; a
    // non-renderable one falls through to the mesh filter.
    if (renderer != nullptr && renderer->IsRenderable() && gameObject.IsActive())
    {
        // Called for its effect on the stored transform info, since GetWorldMatrix and
        // GetLocalAABB return what is stored without refreshing it.
        renderer->GetWorldAABB();
        Transform* transform = gameObject.QueryComponent<Transform>();
        Matrix4x4f toLocal = transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f();
        if (transform == nullptr)
            toLocal.SetIdentity();
        // The product maps the renderer's drawing space into the object's own. A half width of 1
        // under a non-uniform scale of 2 is stored as 2, and the inverse scale in the
        // world-to-local matrix brings it back to 1.
        toLocal *= renderer->GetWorldMatrix();
        out = TransformAABB(renderer->GetLocalAABB(), toLocal);
        return true;
    }
    if (MeshFilter* filter = gameObject.QueryComponent<MeshFilter>())
        if (Mesh* mesh = filter->GetSharedMeshPPtr())
        {
            out = mesh->GetBounds();
            return true;
        }
    out = AABB();
    return false;
}

void RegisterClass_Renderer()
{
    // The parent class has to be known before a class naming it is registered.
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(Renderer::kClassID, Component::kClassID, "Renderer", sizeof(Renderer), CreateNothing, true);
}

void InitializeClass_Renderer()
{
    RegisterMessageHandler<&Renderer::TransformChanged>(kOnTransformChanged);
    RegisterMessageHandler<&Renderer::UpdateLayerInScene>(kOnLayersChanged);
    CreateRendererAnimationBindings();
}

void PostInitializeClass_Renderer()
{
    GameObject* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Transform* transform =
        static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // On failure the ID stays 0 and no identity transform is available.
    if (gameObject == nullptr || transform == nullptr)
        return;
    gameObject->Reset();
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    transform->Reset();
    transform->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    gameObject->AddComponentInternal(transform);
    gameObject->SetHideFlags(kHideAndDontSaveHideFlags);
    // Published last, once the transform is initialised and attached to its hidden object.
    s_IdentityTransformID = transform->GetInstanceID();
}

void CleanupClass_Renderer()
{
    s_IdentityTransformID = 0;
    // Resets both list heads and the links of renderers still queued, so that none stays chained
    // to another.
    Renderer::ClearPendingSceneUpdates();
    DestroyRendererAnimationBindings();
}
