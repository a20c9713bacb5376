// Transform's local state and its setters, change notification, the scale classification, the
// repairs of loaded data (parent cycles included), the serialized links and the registration
// (class 4).
#include "Runtime/Objects/Transform.h"

#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformWalk.h"

namespace {
const float kScaleTolerance = 1e-4f;
const float kRotationLengthEpsilon = 1e-5f;
const float kDegreesToRadians = 0.017453294f;
const float kRadiansToDegrees = 57.295776f;
}

Transform::Transform(MemoryLabel label)
    : Component(label),
      m_CachedTransformType(NoScale),
      m_HasCachedMatrix(0),
      m_HasChanged(0),
      m_LocalTransformType(NoScale),
      m_WantsChangeMessage(0),
      m_InAwakeBatch(0),
      m_Children(kMemDynamicArray)
{
}

Transform::~Transform()
{
}

int Transform::ClassifyScale(const Vector3f& scale)
{
    if (std::fabs(scale.x - scale.y) < kScaleTolerance && std::fabs(scale.y - scale.z) < kScaleTolerance)
    {
        if (std::fabs(scale.x - 1.0f) < kScaleTolerance)
            return NoScale;
        return scale.x < 0.0f ? (NonUniformScale | NegativeScaleBit) : UniformScale;
    }
    return scale.x * scale.y * scale.z < 0.0f ? (NonUniformScale | NegativeScaleBit) : NonUniformScale;
}

void Transform::RecalculateTransformType()
{
    m_LocalTransformType = uint8_t(ClassifyScale(m_LocalScale));
}

Quaternionf Transform::NormalizeRotation(const Quaternionf& rotation)
{
    const float length = Magnitude(rotation);
    if (!(length >= kRotationLengthEpsilon))
        return Quaternionf::identity;
    return Quaternionf(rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length);
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(ChangePosition);
}

void Transform::SetLocalPositionWithFlags(const Vector3f& position, int flags)
{
    m_LocalPosition = position;
    SendTransformChanged(flags);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeRotation(rotation);
    SendTransformChanged(ChangeRotation);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * kDegreesToRadians));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    Vector3f euler;
    QuaternionToEuler(NormalizeRotation(m_LocalRotation), euler);
    return euler * kRadiansToDegrees;
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    RecalculateTransformType();
    SendTransformChanged(ChangePosition | ChangeRotation | ChangeScale);
}

void Transform::SendTransformChanged(int flags)
{
    NotifyChangeBelow(flags, true, false);
}

void Transform::InvalidateCacheRecursively()
{
    NotifyChangeBelow(0, false, false);
}

void Transform::NotifyChangeBelow(int flags, bool notify, bool skipAwakeBatch)
{
    // An activation pass covers the whole subtree below the object it runs on, so below one
    // only the messages are sent: a pass per descendant would cost depth squared.
    int refreshedDepth = -1;
    WalkTransformHierarchy(
        *this,
        [flags, notify, skipAwakeBatch, &refreshedDepth](Transform& transform, int depth) {
            if (depth > 0 && skipAwakeBatch && transform.m_InAwakeBatch != 0)
                return false;
            // A branch that is off and known inactive did not wake in this batch and did not
            // move: its caches hold.
            if (depth > 0 && skipAwakeBatch && transform.GetGameObject() != nullptr &&
                transform.GetGameObject()->IsOffAndKnownInactive())
                return false;
            if (depth <= refreshedDepth)
                refreshedDepth = -1;
            const int sent = depth == 0 ? flags : flags | ChangePosition;
            transform.m_HasCachedMatrix = 0;
            transform.m_HasChanged = 1;
            GameObject* gameObject = transform.GetGameObject();
            if (!notify || gameObject == nullptr)
                return true;
            if (transform.m_WantsChangeMessage != 0)
            {
                MessageData data(kMessageParameterInt, sent);
                gameObject->SendEngineMessage(kOnTransformChanged, data);
            }
            if ((sent & ChangeParent) != 0 && refreshedDepth < 0 && gameObject->RefreshActivation())
                refreshedDepth = depth;
            return true;
        },
        [](Transform&, int) {});
}

bool Transform::InvalidateDescendantsOffMainThread(int ownerClassID)
{
    bool complete = true;
    const auto childAt = [&complete](const Transform& parent, int index) {
        const TransformReference& reference = parent.m_Children[size_t(index)];
        if (!reference.IsResolved())
            complete = false;
        return reference.GetResolvedPointer();
    };
    const auto enter = [&complete, ownerClassID](Transform& transform, int depth) {
        if (!complete)
            return false;
        if (depth > 0)
        {
            const GameObject* gameObject = transform.GetGameObjectIfResolved();
            bool owned = gameObject == nullptr && transform.GetGameObjectInstanceID() != 0;
            for (int i = 0; gameObject != nullptr && i < gameObject->GetComponentCount() && !owned; ++i)
                owned = gameObject->GetComponentClassIDAtIndex(i) == ownerClassID;
            if (owned || transform.m_WantsChangeMessage != 0)
            {
                complete = false;
                return false;
            }
            transform.m_HasCachedMatrix = 0;
            transform.m_HasChanged = 1;
        }
        return true;
    };
    WalkTransformHierarchy(*this, enter, [](Transform&, int) {}, childAt);
    return complete;
}

bool Transform::SetPositionAndRotationOffMainThread(const Vector3f& worldPosition, const Quaternionf& worldRotation,
                                                    int ownerClassID)
{
    // The descendants first: a refusal leaves this transform as it was.
    if (!InvalidateDescendantsOffMainThread(ownerClassID))
        return false;
    SetPositionAndRotationWithoutNotification(worldPosition, worldRotation);
    m_HasCachedMatrix = 0;
    m_HasChanged = 1;
    return true;
}

int Transform::FindChildIndex(const Transform* child) const
{
    if (child == nullptr)
        return -1;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const TransformReference& reference = m_Children[i];
        if (reference.IsResolved() ? reference.GetResolvedPointer() == child
                                   : reference.GetInstanceID() == child->GetInstanceID())
            return int(i);
    }
    return -1;
}

int Transform::CollectSupportedMessages()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged) ? kSupportsTransformChanged : 0;
}

void Transform::SupportedMessagesChanged(int mask)
{
    m_WantsChangeMessage = uint8_t(mask & kSupportsTransformChanged);
}

void Transform::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Objects whose loading thread's step ran (mode 3) are already classified.
    const bool notify = (mode & kDidLoadThreadedAwakeFromLoad) == 0;
    if (notify)
        RecalculateTransformType();
    // Descendants of the same batch do their part (and their subtree's) in their own wake-up:
    // walking every loaded transform's subtree would cost depth squared on a deep hierarchy.
    // All of the batch was read before any of it awakens, so a cache filled in between holds.
    NotifyChangeBelow(ChangePosition | ChangeRotation | ChangeScale, notify, true);
}

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf::identity;
    m_LocalPosition = Vector3f::zero;
    m_LocalScale = Vector3f::one;
    RecalculateTransformType();
    m_HasCachedMatrix = 0;
    m_HasChanged = 1;
    if (GetGameObject() != nullptr)
        SendTransformChanged(ChangePosition | ChangeRotation | ChangeScale | ChangeParent);
}

void Transform::CheckConsistency()
{
    float* values[10] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                         &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z,
                         &m_LocalScale.x,    &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : values)
        if (!std::isfinite(*value))
            *value = 0.0f;
    m_LocalRotation = NormalizeRotation(m_LocalRotation);
    RecalculateTransformType();

    RepairLoadedLinks();
    // Last: attaching this transform to a game object that does not list it wakes it, and the
    // wake-up walks the links repaired above.
    Super::CheckConsistency();
}

void Transform::RepairLoadedLinks()
{
    // Loaded links may close a loop; every walk up the chain would then run for ever.
    BreakParentCycle();

    Transform* parent = GetParent();
    if (parent != nullptr && parent->FindChildIndex(this) < 0)
    {
        TransformReference reference;
        reference.SetPointer(this);
        parent->m_Children.push_back(reference);
    }
    RepairLoadedChildren();
}

bool Transform::BreakParentCycle()
{
    // Floyd's cycle search over the parent chain: no allocation, each link resolved a few times.
    // A chain reaching a transform whose chain is known to be free of cycles is free of them.
    ParentChainCheckScope* scope = ParentChainCheckScope::GetActive();
    if (scope != nullptr && scope->IsKnownAcyclic(*this))
        return false;
    auto endsFreeOfCycles = [scope](const Transform* transform) {
        return transform == nullptr || (scope != nullptr && scope->IsKnownAcyclic(*transform));
    };
    auto rememberFreeOfCycles = [this, scope, &endsFreeOfCycles]() {
        if (scope == nullptr)
            return false;
        for (Transform* transform = this; !endsFreeOfCycles(transform); transform = transform->GetParent())
            scope->AddAcyclic(*transform);
        return false;
    };
    Transform* slow = this;
    Transform* fast = this;
    for (;;)
    {
        fast = fast->GetParent();
        if (endsFreeOfCycles(fast))
            return rememberFreeOfCycles();
        fast = fast->GetParent();
        if (endsFreeOfCycles(fast))
            return rememberFreeOfCycles();
        slow = slow->GetParent();
        if (slow == fast)
            break;
    }
    // Walking from here and from the meeting point at the same pace meets at the first
    // transform of the chain that lies on the cycle.
    Transform* first = this;
    while (first != slow)
    {
        first = first->GetParent();
        slow = slow->GetParent();
    }
    Transform* parent = first->GetParent();
    const int index = parent->FindChildIndex(first);
    if (index >= 0)
        parent->m_Children.erase(parent->m_Children.begin() + index);
    first->m_Father.SetPointer(nullptr);
    ErrorStringObject("CheckConsistency: Transform is its own ancestor; removed the link to its parent", first);
    return true;
}

namespace {
thread_local ParentChainCheckScope* t_ActiveParentChainScope = nullptr;
}

ParentChainCheckScope::ParentChainCheckScope() : m_Owns(t_ActiveParentChainScope == nullptr)
{
    if (m_Owns)
        t_ActiveParentChainScope = this;
}

ParentChainCheckScope::~ParentChainCheckScope()
{
    if (m_Owns)
        t_ActiveParentChainScope = nullptr;
}

ParentChainCheckScope* ParentChainCheckScope::GetActive()
{
    return t_ActiveParentChainScope;
}

void Transform::RepairLoadedChildren()
{
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Resolve();
        if (child == nullptr)
        {
            m_Children.erase(m_Children.begin() + i);
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", this);
            continue;
        }
        // A child that names no parent is not this transform's either: keeping it could close a
        // loop through the child lists that no parent chain shows.
        if (child->GetParent() != this)
        {
            m_Children.erase(m_Children.begin() + i);
            ErrorStringObject("CheckConsistency: Transform child has another parent", child);
            continue;
        }
        bool removedDuplicates = false;
        const int32_t childID = child->GetInstanceID();
        for (size_t j = i + 1; j < m_Children.size();)
        {
            const TransformReference& other = m_Children[j];
            if (other.IsResolved() ? other.GetResolvedPointer() == child : other.GetInstanceID() == childID)
            {
                m_Children.erase(m_Children.begin() + j);
                removedDuplicates = true;
            }
            else
                ++j;
        }
        if (removedDuplicates)
            ErrorStringObject("CheckConsistency: Transform child is linked multiple times to parent; removed "
                              "extraneous links from parent",
                              child);
        ++i;
    }
}

void Transform::GetSerializedChildren(SerializedTransformList& out) const
{
    out.clear();
    out.reserve(m_Children.size());
    for (const TransformReference& child : m_Children)
        out.emplace_back(child.GetInstanceID());
}

void Transform::SetChildrenUnresolved(const SerializedTransformList& children)
{
    m_Children.clear();
    m_Children.reserve(children.size());
    for (const PPtr<Transform>& child : children)
    {
        TransformReference reference;
        reference.SetUnresolvedInstanceID(child.GetInstanceID());
        m_Children.push_back(reference);
    }
}

void RegisterClass_Transform()
{
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(Transform::kClassID, Component::kClassID, "Transform", sizeof(Transform),
                          CreateObjectOfClass<Transform>, false);
}

void AddClassHook_Transform()
{
    AddClassRegistrationHook(Transform::kClassID, RegisterClass_Transform, nullptr, nullptr, nullptr);
}
