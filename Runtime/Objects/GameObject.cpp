// GameObject: the component list and its queries, names, layer, tag and hide flags, the active
// lists' node, engine-message delivery to the components and to every active game object, the
// supported-message mask, the checks of loaded data, and the class's registration (class 1).
#include "Runtime/Objects/GameObject.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/LiveObjectList.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"

// A new object starts switched off, with its cached activity not yet computed and its node in no
// list. The node needs its owner set before UpdateActiveListNode can link it.
GameObject::GameObject(MemoryLabel label)
    : EditorExtension(label),
      m_Component(kMemBaseObject),
      m_Layer(0),
      m_Tag(0),
      m_IsActive(0),
      m_IsActiveCached(kActiveStateUnknown),
      m_IsDestroying(0),
      m_IsActivating(0),
      m_SupportedMessages(0)
{
    m_ActiveListNode.SetOwner(this);
}

GameObject::~GameObject()
{
    // The node is a member, so a list still linking it would be left pointing into freed memory.
    m_ActiveListNode.RemoveFromList();
}

// The class check runs only on the first resolve; later calls take the quick path. The call may
// change the entry's class ID, so callers that chose the entry by class must read the ID again
// afterwards. An entry naming class 50 whose object is of class 60 becomes an entry of class 60.
// Null means the reference did not resolve, and the entry then stays as it was.
Component* GameObject::ResolveComponentEntry(size_t index)
{
    ComponentPair& entry = m_Component[index];
    if (entry.component.IsResolved())
        return entry.component.GetResolvedPointer();
    Component* component = entry.component.Resolve();
    if (component != nullptr && component->GetCachedClassID() != entry.classID)
    {
        ErrorString(FormatString("The component entry of game object '%s' names class %d but holds a %s. The entry is "
                                 "corrected.",
                                 GetName(), entry.classID, component->GetClassName().c_str())
                        .c_str());
        entry.classID = component->GetCachedClassID();
    }
    return component;
}

Component* GameObject::QueryComponentExactClass(int classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].classID != classID)
            continue;
        Component* component = ResolveComponentEntry(i);
        // The class is tested again because resolving may have corrected it; if it no longer
        // matches, the search goes on. A matching entry that does not resolve ends the search with
        // null, even when a later entry would match.
        if (component == nullptr || m_Component[i].classID == classID)
            return component;
    }
    return nullptr;
}

// Works like QueryComponentExactClass, with its second class test and its early null, but accepts
// derived classes. This second test is what makes the cast in QueryComponent valid.
Component* GameObject::QueryComponentOfClass(int classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (!Object::IsDerivedFromClassID(m_Component[i].classID, classID))
            continue;
        Component* component = ResolveComponentEntry(i);
        if (component == nullptr || Object::IsDerivedFromClassID(m_Component[i].classID, classID))
            return component;
    }
    return nullptr;
}

Transform* GameObject::QueryTransform()
{
    // The cast relies on the exact-class query having checked the entry's class after resolving
    // it.
    return static_cast<Transform*>(QueryComponentExactClass(Transform::kClassID));
}

// Counts by the stored class IDs, so an entry whose component cannot be resolved still counts.
int GameObject::CountComponentsOfClass(int classID) const
{
    int count = 0;
    for (const ComponentPair& entry : m_Component)
        if (Object::IsDerivedFromClassID(entry.classID, classID))
            ++count;
    return count;
}

int GameObject::GetComponentIndex(const Component* component) const
{
    if (component == nullptr)
        return -1;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const CachedPPtr<Component>& reference = m_Component[i].component;
        // A resolved entry is compared by pointer, an unresolved one by instance ID, which avoids
        // loading a component just to compare it.
        if (reference.IsResolved() ? reference.GetResolvedPointer() == component
                                   : reference.GetInstanceID() == component->GetInstanceID())
            return int(i);
    }
    return -1;
}

void GameObject::AddComponentInternal(Component* component)
{
    if (component == nullptr)
        return;
    // The component is listed and linked before it wakes, so its wake code can reach this game
    // object and its sibling components.
    AppendComponentNoAwake(component);
    AwakeAttachedComponent(component);
}

// The component must not be null and must already be in the list. Hide flags are set before the
// wake, and the message goes out after it, so handlers meet a component that is awake. Being
// listed, the new component can receive the message about itself.
void GameObject::AwakeAttachedComponent(Component* component)
{
    component->SetHideFlags(GetHideFlags());
    component->AwakeAfterLoad(IsActive() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
    MessageData data(Component::kClassID, static_cast<Object*>(component));
    SendEngineMessage(kOnDidAddComponent, data);
    RefreshSupportedMessages();
}

void GameObject::AppendComponentNoAwake(Component* component)
{
    if (component == nullptr)
        return;
    ComponentPair entry;
    // The class ID comes from the object itself and the reference is set to the pointer, so this
    // entry starts out resolved and truthful.
    entry.classID = component->GetCachedClassID();
    entry.component.SetPointer(component);
    m_Component.push_back(entry);
    component->SetGameObjectInternal(this);
}

void GameObject::RemoveComponentAtIndex(int index)
{
    // Also absorbs the -1 that GetComponentIndex returns for a component not in the list.
    if (index < 0 || size_t(index) >= m_Component.size())
        return;
    // Resolved before the erase, because the entry is the only way to the component whose link
    // must be cleared. The component is unlinked here, not destroyed.
    Component* component = ResolveComponentEntry(size_t(index));
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    RefreshSupportedMessages();
}

void GameObject::SendEngineMessage(const MessageIdentifier& message, MessageData& data)
{
    const MessageRegistry* registry = GetMessageRegistry();
    if (registry == nullptr)
        return;
    const int messageID = message.GetMessageID();
    // Copied to a local because the check after each handler must not read a member of an object
    // that may be gone. An object with ID 0 skips that check.
    const int32_t instanceID = GetInstanceID();
    // A component that a handler appends is reached in the same pass, because the size is read
    // again.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].classID;
        // Tested on the stored class ID before resolving, so a message does not load components
        // that have no use for it.
        if (!registry->IsSupported(classID, messageID))
            continue;
        Component* component = ResolveComponentEntry(i);
        if (component == nullptr)
            continue;
        // Reads the class ID from the entry again, since resolving may have corrected it and the
        // handler must fit the real class.
        registry->HandleMessage(component, m_Component[i].classID, messageID, data);
        // A handler may have destroyed this game object: nothing of it may be read any more.
        if (instanceID != 0 && InstanceIDMap::Lookup(instanceID) != this)
            return;
    }
}

void GameObject::SendEngineMessage(const MessageIdentifier& message)
{
    MessageData empty;
    SendEngineMessage(message, empty);
}

// Two tests per entry: the class must support the message, then the component itself is asked. The
// first yes ends the search, so later components are not resolved.
bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    const MessageRegistry* registry = GetMessageRegistry();
    if (registry == nullptr)
        return false;
    const int messageID = message.GetMessageID();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (!registry->IsSupported(m_Component[i].classID, messageID))
            continue;
        Component* component = ResolveComponentEntry(i);
        if (component != nullptr && registry->WillHandleMessage(component, m_Component[i].classID, messageID))
            return true;
    }
    return false;
}

// Needs the components themselves, not just their class IDs, so it resolves every entry and may
// load them.
int GameObject::RecalculateSupportedMessages()
{
    int mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = ResolveComponentEntry(i))
            mask |= component->CollectSupportedMessages();
    return mask;
}

void GameObject::RefreshSupportedMessages()
{
    const int oldMask = m_SupportedMessages;
    // Cleared before the destruction test, so an object being destroyed keeps an empty mask and
    // its components are not notified.
    m_SupportedMessages = 0;
    if (IsDestroying())
        return;
    m_SupportedMessages = RecalculateSupportedMessages();
    // With an old mask of 5, removing the only component that contributed 4 leaves 1, and the
    // remaining components are told. If another component also contributes 4, the mask stays 5 and
    // nobody is called.
    if (m_SupportedMessages == oldMask)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = ResolveComponentEntry(i))
            component->SupportedMessagesChanged(m_SupportedMessages);
}

void GameObject::SetLayer(int layer)
{
    // The unsigned comparison refuses negative values too: -1 becomes 4294967295. The limit
    // matters because GetLayerMask shifts by the layer, and a shift of 32 or more is undefined. A
    // refused call keeps the old layer and sends nothing.
    if (uint32_t(layer) > uint32_t(kMaxLayer))
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = uint32_t(layer);
    SendEngineMessage(kOnLayersChanged);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    // Relinked before the message, so handlers find the object in the list of its new tag.
    // SetLayer has no such step, as the lists depend on the tag and activity only.
    UpdateActiveListNode();
    SendEngineMessage(kOnLayersChanged);
}

void GameObject::UpdateActiveListNode()
{
    // Unlinking first makes repeated calls harmless and leaves an inactive object in no list.
    // Calling this for an active object moves it to the tail even if its tag is unchanged.
    m_ActiveListNode.RemoveFromList();
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr || !IsActive())
        return;
    (m_Tag != 0 ? lists->tagged : lists->untagged).PushBack(m_ActiveListNode);
}

void GameObject::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Collects from every component, so waking a game object may load those still unresolved.
    RefreshSupportedMessages();
    UpdateActiveListNode();
}

// Writes the fields directly, unlike SetLayer and SetTag: no message is sent and the list node
// does not move. AwakeAfterLoad relinks the node when it runs afterwards.
void GameObject::Reset()
{
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name)
{
    // A null name is stored as an empty string.
    m_Name.Create(name != nullptr ? name : "", GetMemoryLabel());
}

void GameObject::SetHideFlags(int flags)
{
    Super::SetHideFlags(flags);
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = ResolveComponentEntry(i))
            component->SetHideFlags(flags);
}

// Writes only class IDs and instance IDs, so saving does not load components. Positions match
// m_Component one to one, which SetComponentReferencesUnresolved depends on.
void GameObject::GetSerializedComponents(SerializedComponentList& out) const
{
    out.clear();
    out.reserve(m_Component.size());
    for (const ComponentPair& entry : m_Component)
        out.emplace_back(entry.classID, PPtr<Component>(entry.component.GetInstanceID()));
}

// Entries stay unresolved, so reading an object does not load its components; a class ID that
// disagrees with the object is corrected later by ResolveComponentEntry. The links from components
// back to this object are not set here. A dropped entry moves the following ones up by one.
void GameObject::SetComponentsFromFile(const SerializedComponentList& components)
{
    m_Component.clear();
    m_Component.reserve(components.size());
    for (const std::pair<int32_t, PPtr<Component>>& pair : components)
    {
        // The class ID indexes the class tables: only registered component classes may stay.
        if (!Object::IsDerivedFromClassID(pair.first, Component::kClassID))
        {
            ErrorString(FormatString("Game object '%s' lists a component of class ID %d, which is not a registered "
                                     "component class. The entry is dropped.",
                                     GetName(), pair.first)
                            .c_str());
            continue;
        }
        ComponentPair entry;
        entry.classID = pair.first;
        entry.component.SetUnresolvedInstanceID(pair.second.GetInstanceID());
        m_Component.push_back(entry);
    }
}

// Matches entries by position, so the list must come from GetSerializedComponents with m_Component
// unchanged since. Only the references are replaced; class IDs stay.
void GameObject::SetComponentReferencesUnresolved(const SerializedComponentList& components)
{
    for (size_t i = 0; i < components.size() && i < m_Component.size(); ++i)
        m_Component[i].component.SetUnresolvedInstanceID(components[i].second.GetInstanceID());
}

// Unlike SetLayer, which can keep the old value, this has no earlier valid layer to return to: a
// loaded 40 becomes 0. No message is sent.
void GameObject::RepairLoadedLayer()
{
    if (m_Layer <= uint32_t(kMaxLayer))
        return;
    ErrorString(FormatString("Game object '%s' was loaded in layer %u. A game object can only be in one layer. The "
                             "layer needs to be in the range [0...31]. It is moved to layer 0.",
                             GetName(), m_Layer)
                    .c_str());
    m_Layer = 0;
}

namespace {
/// Asks the object and then each ancestor's game object, nearest first.
template <class Query>
Component* FindComponentUpwards(GameObject& gameObject, Query query)
{
    // The walk starts at the object's Transform, so without one the result is null and the
    // object's own components are not asked. A Transform without a game object is passed over and
    // the climb continues.
    for (Transform* transform = gameObject.QueryTransform(); transform != nullptr; transform = transform->GetParent())
        if (GameObject* current = transform->GetGameObject())
            if (Component* component = query(*current))
                return component;
    return nullptr;
}

void CollectComponents(GameObject& root, bool includeInactive, int classID, dynamic_array<Component*>& out)
{
    auto collect = [includeInactive, classID, &out](GameObject& gameObject) {
        // An inactive object only contributes nothing itself; the walk callback below returns true
        // for it all the same.
        if (!includeInactive && !gameObject.IsActive())
            return;
        // Entries are tested by class ID first, so only matching components are resolved; those
        // that fail to resolve are left out of the result.
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), classID))
                if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                    out.push_back(component);
    };
    Transform* transform = root.QueryTransform();
    // Without a Transform there is no hierarchy to walk, but the object's own components still
    // count.
    if (transform == nullptr)
    {
        collect(root);
        return;
    }
    WalkTransformHierarchy(*transform, [&root, &collect](Transform& node, int depth) {
        // At depth 0 the root passed in is used, so its own step does not depend on the
        // Transform's link back to it.
        GameObject* gameObject = depth == 0 ? &root : node.GetGameObject();
        if (gameObject == nullptr)
            return false;
        collect(*gameObject);
        return true;
    }, [](Transform&, int) {});
}
}

Component* FindComponentInParentsExact(GameObject& gameObject, int classID)
{
    return FindComponentUpwards(gameObject, [classID](GameObject& current) {
        return current.QueryComponentExactClass(classID);
    });
}

Component* FindComponentInParents(GameObject& gameObject, int classID)
{
    // Distance wins over exactness: a derived component on the object itself is returned before
    // one of the exact class on its parent.
    return FindComponentUpwards(gameObject,
                                [classID](GameObject& current) { return current.QueryComponentOfClass(classID); });
}

void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                 dynamic_array<Component*>& out)
{
    CollectComponents(gameObject, includeInactive, classID, out);
}

void CollectComponentsInHierarchy(GameObject& gameObject, int classID, dynamic_array<Component*>& out)
{
    CollectComponents(gameObject, true, classID, out);
}

void BroadcastMessageToActiveGameObjects(const MessageIdentifier& message, MessageData& data,
                                         LiveObjectList& gameObjects)
{
    // In ascending ID, never in the instance-ID map's hash order; chosen before any delivery.
    dynamic_array<int32_t> activeIDs(kMemTempAlloc);
    gameObjects.ForEach([&](Object* object) {
        if (static_cast<GameObject*>(object)->IsActive())
            activeIDs.push_back(object->GetInstanceID());
    });

    // Each ID is looked up and its activity tested again just before delivery. If 10, 20 and 30
    // were active and the handler on 10 destroys 20 and activates 40, only 10 and 30 receive the
    // message. The same data object goes to every receiver, so what one handler writes into it the
    // next can read.
    for (int32_t instanceID : activeIDs)
    {
        Object* object = InstanceIDMap::Lookup(instanceID);
        if (object == nullptr || !object->IsDerivedFrom(GameObject::kClassID))
            continue;
        GameObject* gameObject = static_cast<GameObject*>(object);
        if (gameObject->IsActive())
            gameObject->SendEngineMessage(message, data);
    }
}

void BroadcastMessageToActiveGameObjects(const MessageIdentifier& message, MessageData& data)
{
    LiveObjectList gameObjects(GameObject::kClassID);
    BroadcastMessageToActiveGameObjects(message, data, gameObjects);
}

void BroadcastMessageToActiveGameObjects(const MessageIdentifier& message)
{
    MessageData empty;
    BroadcastMessageToActiveGameObjects(message, empty);
}

void RegisterClass_GameObject()
{
    // The base class has to be registered before a class that names it as its parent; the test
    // avoids registering it twice.
    if (!Object::IsClassIDRegistered(EditorExtension::kClassID))
        RegisterClass_EditorExtension();
    Object::RegisterClass(GameObject::kClassID, EditorExtension::kClassID, "GameObject", sizeof(GameObject),
                          CreateObjectOfClass<GameObject>, false);
}

void AddClassHook_GameObject()
{
    AddClassRegistrationHook(GameObject::kClassID, RegisterClass_GameObject, CreateActiveGameObjectLists, nullptr,
                             DestroyMessageRegistry);
}
