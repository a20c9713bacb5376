// Activation of game objects: the cached active state along the parent chain, the activation
// pass that tells every affected component (children first, through an awake queue), and the
// repairs that loaded game objects and components make to themselves.
#include <unordered_set>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Objects/AwakeQueue.h"

namespace {
const char* EntryClassName(int classID)
{
    return Object::ClassIDToString(classID).c_str();
}

/// An entry dropped from a loaded game object's list: it cannot be used there.
void ReportDroppedEntry(const char* className, GameObject& gameObject)
{
    ErrorStringObject((std::string("Failed to load component (") + className + ")! Removing it!").c_str(), &gameObject);
}
}

GameObject* MoveTransformToOrphanGameObject(Transform& transform)
{
    Object* object = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    GameObject* orphan = static_cast<GameObject*>(object);
    orphan->Reset();
    orphan->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    orphan->SetName("!! ORPHAN TRANSFORM !!");
    orphan->AddComponentInternal(&transform);
    return orphan;
}

bool GameObject::IsActive() const
{
    if (m_IsActiveCached != kActiveStateUnknown)
        return m_IsActiveCached != 0;
    // Up the chain to the first object whose state decides (inactive, persistent, a root or
    // already known), then the chain below it takes that state; no recursion on depth.
    std::vector<const GameObject*> undecided;
    const GameObject* current = this;
    uint8_t state = 0;
    for (;;)
    {
        if (current->m_IsActive == 0 || current->IsPersistent())
        {
            state = 0;
            break;
        }
        // Resolving the Transform entry caches it in place; the object itself does not change.
        Transform* transform = const_cast<GameObject*>(current)->QueryTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        if (parent == nullptr)
        {
            state = 1;
            break;
        }
        const GameObject* parentObject = parent->GetGameObject();
        if (parentObject == nullptr)
        {
            state = 0;
            break;
        }
        undecided.push_back(current);
        if (parentObject->m_IsActiveCached != kActiveStateUnknown)
        {
            state = parentObject->m_IsActiveCached != 0 ? 1 : 0;
            current = nullptr;
            break;
        }
        current = parentObject;
    }
    if (current != nullptr)
        current->m_IsActiveCached = state;
    for (const GameObject* object : undecided)
        object->m_IsActiveCached = state;
    return m_IsActiveCached != 0;
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    m_IsActive = 1;
    UpdateActivation(kDefaultAwakeFromLoad);
}

void GameObject::Deactivate(int mode)
{
    if (!IsActive())
    {
        m_IsActive = 0;
        return;
    }
    m_IsActive = 0;
    UpdateActivation(mode);
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(0);
}

void GameObject::SetActiveRecursively(bool active)
{
    SetIsActiveRecursive(active);
    UpdateActivation(0);
}

void GameObject::SetIsActiveRecursive(bool active)
{
    Transform* transform = QueryTransform();
    if (transform == nullptr)
    {
        m_IsActive = active ? 1 : 0;
        return;
    }
    // Children before their parents, this object last.
    WalkTransformHierarchy(
        *transform, [](Transform& node, int depth) { return depth == 0 || node.GetGameObject() != nullptr; },
        [this, active](Transform& node, int depth) {
            GameObject* gameObject = depth == 0 ? this : node.GetGameObject();
            gameObject->m_IsActive = active ? 1 : 0;
        });
}

bool GameObject::RefreshActivation()
{
    if (m_IsActiveCached == kActiveStateUnknown)
        return false;
    UpdateActivation(0);
    return true;
}

void GameObject::UpdateActivation(int mode)
{
    AwakeQueue queue;
    queue.Init(kMemTempAlloc);
    Transform* transform = QueryTransform();
    if (transform == nullptr)
    {
        bool changed = false;
        bool nowActive = false;
        if (BeginActivationStep(changed, nowActive))
            EndActivationStep(mode, queue, changed, nowActive);
    }
    else
    {
        // Children before their parent's components: the deepest objects are told first. The
        // states found before the children wait on a stack beside the walk's. A descendant that is
        // off itself and known to be inactive stays so with all below it: its branch is left out
        // (switching a chain off from the bottom up would otherwise cost depth squared).
        enum { kChanged = 1, kNowActive = 2 };
        std::vector<uint8_t> stateAtDepth;
        WalkTransformHierarchy(
            *transform,
            [this, &stateAtDepth](Transform& node, int depth) {
                GameObject* gameObject = depth == 0 ? this : node.GetGameObject();
                if (gameObject == nullptr)
                    return false;
                if (depth > 0 && gameObject->IsOffAndKnownInactive())
                    return false;
                bool changed = false;
                bool nowActive = false;
                if (!gameObject->BeginActivationStep(changed, nowActive))
                    return false;
                stateAtDepth.resize(size_t(depth) + 1);
                stateAtDepth[size_t(depth)] = uint8_t((changed ? kChanged : 0) | (nowActive ? kNowActive : 0));
                return true;
            },
            [this, mode, &queue, &stateAtDepth](Transform& node, int depth) {
                GameObject* gameObject = depth == 0 ? this : node.GetGameObject();
                const uint8_t state = stateAtDepth[size_t(depth)];
                if (gameObject != nullptr)
                    gameObject->EndActivationStep(mode, queue, (state & kChanged) != 0, (state & kNowActive) != 0);
            });
    }
    queue.AwakeAllInExecutionOrder(kActivateAwakeFromLoad);
}

bool GameObject::BeginActivationStep(bool& changed, bool& nowActive)
{
    if (m_IsActivating != 0)
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", this);
        return false;
    }
    m_IsActivating = 1;

    changed = true;
    if (m_IsActiveCached == kActiveStateUnknown)
        IsActive();
    else
    {
        const uint8_t old = m_IsActiveCached;
        m_IsActiveCached = kActiveStateUnknown;
        changed = uint8_t(IsActive()) != old;
    }
    nowActive = m_IsActiveCached != 0;
    return true;
}

void GameObject::EndActivationStep(int mode, AwakeQueue& queue, bool changed, bool nowActive)
{
    if (changed)
    {
        // The count is read again on every step: handlers may add or remove components.
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = ResolveComponentEntry(i);
            if (component == nullptr)
                continue;
            if (nowActive)
            {
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
                component->Deactivate(mode);
        }
        if (nowActive)
            UpdateActiveListNode();
        else
            m_ActiveListNode.RemoveFromList();
    }
    m_IsActivating = 0;
}

void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    RepairLoadedComponentList();
    RepairLoadedTransforms();
}

void GameObject::RepairLoadedComponentList()
{
    // Entries whose object neither exists nor can be loaded, and second entries of one component
    // (each entry's component would be destroyed with the game object: twice).
    std::unordered_set<int32_t> listed;
    listed.reserve(m_Component.size());
    for (size_t i = 0; i < m_Component.size();)
    {
        const int32_t instanceID = m_Component[i].component.GetInstanceID();
        const char* problem = nullptr;
        if (!IsObjectAvailable(instanceID))
            problem = "Component %s could not be loaded when loading game object. Cleaning up!";
        else if (!listed.insert(instanceID).second)
            problem = "Component %s is listed twice on the game object. Removing the second entry!";
        if (problem == nullptr)
        {
            ++i;
            continue;
        }
        ErrorStringObject(FormatString(problem, EntryClassName(m_Component[i].classID)).c_str(), this);
        m_Component.erase(m_Component.begin() + i);
    }

    for (size_t i = 0; i < m_Component.size(); ++i)
        ResolveComponentEntry(i);

    // Ownership: every remaining component must name this object.
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = ResolveComponentEntry(i);
        if (component == nullptr)
        {
            ReportDroppedEntry(EntryClassName(m_Component[i].classID), *this);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        GameObject* owner = component->GetGameObject();
        if (owner == this)
        {
            ++i;
            continue;
        }
        if (owner == nullptr)
        {
            component->SetGameObjectInternal(this);
            ErrorStringObject(
                (std::string("Component (") + component->GetClassName() + ") has a broken GameObject reference. Fixing!")
                    .c_str(),
                this);
            ++i;
            continue;
        }
        ReportDroppedEntry(component->GetClassName().c_str(), *this);
        component->SetHideFlags(kHideAndDontSaveHideFlags);
        m_Component.erase(m_Component.begin() + i);
    }
}

void GameObject::RepairLoadedTransforms()
{
    // One Transform: on a scene object each surplus one moves to a game object of its own.
    int transformCount = 0;
    for (size_t i = 0; i < m_Component.size();)
    {
        if (m_Component[i].classID != Transform::kClassID || ++transformCount == 1)
        {
            ++i;
            continue;
        }
        if (IsPersistent())
        {
            ErrorStringObject("Object has multiple transform components!", this);
            ++i;
            continue;
        }
        Transform* surplus = static_cast<Transform*>(ResolveComponentEntry(i));
        if (surplus == nullptr)
        {
            ReportDroppedEntry(EntryClassName(Transform::kClassID), *this);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        // Keeping the world pose walks the parent chain, which must be finite.
        surplus->BreakParentCycle();
        surplus->SetParent(nullptr, Transform::kWorldPositionStays);
        RemoveComponentAtIndex(int(i));
        MoveTransformToOrphanGameObject(*surplus);
        ErrorStringObject("Object has multiple transform components. Created dummy GameObject and added transform to it!",
                          this);
    }

    if (transformCount == 0)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", this);
        AddComponent(*this, Transform::kClassID, nullptr, nullptr);
    }
    RefreshSupportedMessages();
}

void Component::CheckConsistency()
{
    Super::CheckConsistency();
    if (GameObject* gameObject = RepairLoadedGameObjectLink())
        gameObject->AwakeAttachedComponent(this);
}

GameObject* Component::RepairLoadedGameObjectLink()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) >= 0)
        return nullptr;
    ErrorStringObject(
        FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName().c_str())
            .c_str(),
        gameObject);
    gameObject->AppendComponentNoAwake(this);
    return gameObject;
}
