/*
 * Keeps a level-of-detail group, its entry in the LOD manager and the scene nodes of its renderers
 * in step. Waking on an active game object runs Register, which obtains the manager index first
 * and then claims the listed renderers, because claiming copies that index into their nodes.
 * Unregister undoes both from the claimed list, and it runs before a new registration, at
 * deactivation and at destruction. Between the two, transform messages refresh the entry, and the
 * manager's removals may renumber the group through SetManagerIndex.
 */
#include "Runtime/Renderers/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Renderer.h"

IMPLEMENT_OBJECT_SERIALIZE(LODGroup)

namespace {

// Null for a renderer outside the scene. Such a renderer can still be claimed; there is just no
// node to write to.
RendererNode* SceneNodeOf(Renderer& renderer)
{
    return renderer.IsInScene() ? &GetRendererScene().GetNode(renderer.GetSceneHandle()) : nullptr;
}

}  // namespace

LODGroup::~LODGroup()
{
    // A group destroyed while registered leaves no entry and no renderer pointing back at it.
    Unregister();
}

void LODGroup::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading may have replaced the levels or the enabled flag, so an existing registration is
    // dropped and built again from the new values.
    Unregister();
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        Register();
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_LODs.size() > size_t(kMaximumLODLevels))
        m_LODs.resize(size_t(kMaximumLODLevels));
}

void LODGroup::Reset()
{
    Super::Reset();
    m_LocalReferencePoint = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = 1.0f;
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LODs.clear();
}

void LODGroup::ResetDefaultLevels()
{
    // The levels are appended to those already there; after Reset the list is empty and ends up
    // with exactly these three.
    for (const float height : {0.6f, 0.3f, 0.1f})
    {
        LOD level;
        level.screenRelativeHeight = height;
        m_LODs.push_back(level);
    }
}

void LODGroup::Deactivate(int mode)
{
    Unregister();
    Super::Deactivate(mode);
}

// Fills the description without touching the manager. The description borrows the data of
// `heights`, so the caller must keep that vector alive and unchanged while the description is in
// use. Without a transform the reference point stays local and the scale is 1.
void LODGroup::DescribeEntry(LODEntryDescription& description, std::vector<float>& heights) const
{
    const size_t count = std::min(m_LODs.size(), size_t(kMaximumLODLevels));
    heights.resize(count);
    for (size_t i = 0; i < count; ++i)
        heights[i] = m_LODs[i].screenRelativeHeight;
    const Transform* transform = GetGameObject() != nullptr ? GetGameObject()->QueryTransform() : nullptr;
    float scale = 1.0f;
    description.referencePoint = m_LocalReferencePoint;
    if (transform != nullptr)
    {
        const Vector3f lossy = transform->GetWorldScaleLossy();
        // The largest absolute axis counts, so mirroring does not matter: a scale of (-2, 1, 0.5)
        // with m_Size 3 gives a world size of 6.
        scale = std::max(std::fabs(lossy.x), std::max(std::fabs(lossy.y), std::fabs(lossy.z)));
        description.referencePoint = transform->TransformPoint(m_LocalReferencePoint);
    }
    description.worldSize = m_Size * scale;
    description.screenRelativeHeights = heights.data();
    description.levelCount = int(count);
    description.transitionHeight = m_ScreenRelativeTransitionHeight;
}

// Expects an unregistered group, since the index is overwritten here. The enabled flag is read at
// this point, so a later SetEnabled takes effect with the next registration.
void LODGroup::Register()
{
    if (m_Enabled)
    {
        LODEntryDescription description;
        std::vector<float> heights;
        DescribeEntry(description, heights);
        m_ManagerIndex = GetLODManager().AddEntry(this, description);
    }
    else
        m_ManagerIndex = 0;
    ClaimRenderers();
}

void LODGroup::ClaimRenderers()
{
    const size_t count = std::min(m_LODs.size(), size_t(kMaximumLODLevels));
    for (size_t level = 0; level < count; ++level)
    {
        // Level i owns bit i. A renderer listed in levels 0 and 2 is claimed with mask 1 at level
        // 0 and gets 1 | 4 = 5 at level 2.
        const uint32_t bit = 1u << level;
        for (const LODRenderer& listed : m_LODs[level].renderers)
        {
            Renderer* renderer = listed.renderer;
            if (renderer == nullptr)
                continue;
            LODGroup* owner = renderer->GetLODGroup();
            // The first group to claim a renderer keeps it; a second group logs a warning and
            // leaves its node alone. A repeated listing in this group adds a bit, so m_Renderers
            // holds no duplicates.
            if (owner == nullptr)
            {
                renderer->SetLODGroup(this);
                if (RendererNode* node = SceneNodeOf(*renderer))
                {
                    node->lodGroup = m_ManagerIndex;
                    node->lodMask = bit;
                }
                m_Renderers.push_back(renderer);
            }
            else if (owner != this)
            {
                const EngineString message =
                    FormatString("Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                                 renderer->GetName(), GetName(), owner->GetName());
                ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeScriptWarning, renderer);
            }
            else if (RendererNode* node = SceneNodeOf(*renderer))
                node->lodMask |= bit;
        }
    }
}

// Does nothing when not registered, so it may be called repeatedly. It walks the claimed renderers
// instead of m_LODs, which may have changed since the claim.
void LODGroup::Unregister()
{
    if (m_ManagerIndex == kNotRegistered)
        return;
    for (Renderer* renderer : m_Renderers)
    {
        renderer->SetLODGroup(nullptr);
        if (RendererNode* node = SceneNodeOf(*renderer))
        {
            node->lodGroup = 0;
            node->lodMask = 0;
        }
    }
    m_Renderers.clear();
    if (m_ManagerIndex >= 1)
    {
        // The manager may hand back another group whose entry now sits at the freed index. That
        // group must learn its new index while m_ManagerIndex still holds it, hence before the
        // reset below.
        if (LODGroup* moved = GetLODManager().RemoveEntry(m_ManagerIndex))
            moved->SetManagerIndex(m_ManagerIndex);
    }
    m_ManagerIndex = kNotRegistered;
}

void LODGroup::SetManagerIndex(int index)
{
    m_ManagerIndex = index;
    for (Renderer* renderer : m_Renderers)
        if (RendererNode* node = SceneNodeOf(*renderer))
            node->lodGroup = index;
}

void LODGroup::GetMembership(const Renderer& renderer, int32_t& groupIndex, uint32_t& mask) const
{
    mask = 0;
    // Matching by instance ID also covers renderers this group lists but has not claimed. An
    // unlisted renderer gets mask 0.
    const int id = renderer.GetInstanceID();
    const size_t count = std::min(m_LODs.size(), size_t(kMaximumLODLevels));
    for (size_t level = 0; level < count; ++level)
        for (const LODRenderer& listed : m_LODs[level].renderers)
            if (listed.renderer.GetInstanceID() == id)
                mask |= 1u << level;
    groupIndex = m_ManagerIndex;
}

void LODGroup::RemoveRenderer(Renderer& renderer)
{
    for (size_t i = 0; i < m_Renderers.size(); ++i)
    {
        if (m_Renderers[i] != &renderer)
            continue;
        // The last element fills the gap, so the order of the list is not kept. One match is
        // enough because a renderer is claimed once.
        m_Renderers[i] = m_Renderers.back();
        m_Renderers.pop_back();
        return;
    }
}

void LODGroup::TransformChanged(int changeMask)
{
    // Entry 0 is the shared slot of disabled groups: nothing reads it.
    if (m_ManagerIndex < 1)
        return;
    LODEntryDescription description;
    std::vector<float> heights;
    DescribeEntry(description, heights);
    // The world size depends on scale, so a scale change rewrites the whole entry; after a move or
    // rotation the new reference point is enough.
    if ((changeMask & ChangeScale) != 0)
        GetLODManager().UpdateEntry(m_ManagerIndex, this, description);
    else
        GetLODManager().SetReferencePoint(m_ManagerIndex, description.referencePoint);
}

void RegisterClass_LODGroup()
{
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(LODGroup::kClassID, Component::kClassID, "LODGroup", sizeof(LODGroup),
                          CreateObjectOfClass<LODGroup>, false);
}

void InitializeClass_LODGroup()
{
    GetLODManager().Reset();
    RegisterMessageHandler<&LODGroup::TransformChanged>(kOnTransformChanged);
}

void CleanupClass_LODGroup()
{
    GetLODManager().Reset();
}
