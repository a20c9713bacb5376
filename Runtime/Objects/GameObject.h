// A scene entity: a named holder of an ordered list of components with a layer, a tag, its own
// active flag and the cached state of being active in the hierarchy. Component entries keep the
// class ID beside a lazily resolved reference, so class tests never touch (or load) the
// component. Engine messages reach the components whose class handles them. Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ActiveGameObjectLists.h"
#include "Runtime/Objects/CachedPPtr.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/ObjectSerialize.h"

class AwakeQueue;
class LiveObjectList;
class Transform;

class GameObject : public EditorExtension {
public:
    typedef EditorExtension Super;
    enum { kClassID = kGameObjectClassID };
    /// Layers are 0 to kMaxLayer; a layer is one bit of a 32-bit mask.
    enum { kMaxLayer = 31 };
    /// The cached active state before it is computed.
    enum : uint8_t { kActiveStateUnknown = 255 };

    struct ComponentPair {
        int32_t classID;
        CachedPPtr<Component> component;
    };
    typedef dynamic_array<ComponentPair> Container;
    /// The component list as it is serialized: (class ID, reference) pairs.
    typedef std::vector<std::pair<int32_t, PPtr<Component>>> SerializedComponentList;

    explicit GameObject(MemoryLabel label);
    ~GameObject() override;

    // The component list, in attachment order. Indices must be below GetComponentCount.
    int GetComponentCount() const { return int(m_Component.size()); }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[size_t(index)].classID; }
    /// Resolves (and may load) the entry's component.
    Component* GetComponentPtrAtIndex(int index) { return ResolveComponentEntry(size_t(index)); }
    const Container& GetComponentContainer() const { return m_Component; }

    /// The first entry of exactly that class, or null; only that entry is resolved.
    Component* QueryComponentExactClass(int classID);
    /// The first entry whose class derives from the class, or null.
    Component* QueryComponentOfClass(int classID);
    template <class T>
    T* QueryComponent()
    {
        return static_cast<T*>(QueryComponentOfClass(T::kClassID));
    }
    /// Entries whose class derives from the class; nothing is resolved.
    int CountComponentsOfClass(int classID) const;
    /// The index of the entry holding the component, or -1; nothing is resolved.
    int GetComponentIndex(const Component* component) const;
    /// The first component, in list order, derived from a class the class conflicts with; null
    /// when none (ComponentRequirement.cpp).
    Component* FindConflictingComponent(int classID);

    /// Appends the component, gives it this object's hide flags and link, wakes it (mode 8 when
    /// this object is active in the hierarchy, else 0), sends "OnDidAddComponent" and refreshes
    /// the supported-message mask.
    void AddComponentInternal(Component* component);
    /// Appends the component and links it; nothing else.
    void AppendComponentNoAwake(Component* component);
    /// The rest of AddComponentInternal for a component appended and linked already: gives it
    /// this object's hide flags, wakes it, sends "OnDidAddComponent" and refreshes the mask.
    void AwakeAttachedComponent(Component* component);
    /// Erases the entry (later entries move down), unlinks the component, refreshes the mask.
    void RemoveComponentAtIndex(int index);

    // Engine messages.
    /// Delivers the message to every component whose class handles it; the entry count is read
    /// again on every step, so handlers may add or remove components. Components of other
    /// classes are not resolved. Delivery stops when a handler destroys this game object.
    void SendEngineMessage(const MessageIdentifier& message, MessageData& data);
    void SendEngineMessage(const MessageIdentifier& message);
    /// Whether some component would handle the message (scripts: whether they implement it).
    bool WillHandleMessage(const MessageIdentifier& message);
    /// The OR of the components' contributions; 0 while the object is being destroyed.
    int GetSupportedMessages() const { return m_SupportedMessages; }
    /// Recomputes the mask and tells every component when it changed.
    void RefreshSupportedMessages();
    /// The OR of CollectSupportedMessages over the components.
    int RecalculateSupportedMessages();

    // Layer and tag.
    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    /// Refuses layers above kMaxLayer with an error; otherwise stores it and sends "OnLayersChanged".
    void SetLayer(int layer);
    uint16_t GetTag() const { return m_Tag; }
    /// Stores the tag, moves an active object to the tail of its tag's list and sends "OnLayersChanged".
    void SetTag(uint16_t tag);

    /// The Transform entry (class 4), resolved; null when there is none.
    Transform* QueryTransform();

    // Activity (GameObjectActivation.cpp).
    /// The object's own flag ("activeSelf").
    bool IsSelfActive() const { return m_IsActive != 0; }
    /// Off itself and known to be inactive since the last pass over it: the object and all below
    /// it stay inactive whatever its parents do, and an activation pass of a parent has nothing
    /// to tell them.
    bool IsOffAndKnownInactive() const { return m_IsActive == 0 && m_IsActiveCached == 0; }
    /// Active in the hierarchy: the own flag is set, the object is not a persistent asset, and
    /// the parent's game object is active in the hierarchy. Cached until the next activation pass.
    bool IsActive() const;
    /// Sets the own flag and runs an activation pass, unless already active in the hierarchy.
    void Activate();
    /// Clears the own flag; when the object was active in the hierarchy, runs an activation pass
    /// that deactivates its components (and its descendants', deepest first) with the mode.
    void Deactivate(int mode);
    void SetActive(bool active);
    /// Sets the own flag of every descendant (children before parents) and of this object,
    /// then runs one activation pass.
    void SetActiveRecursively(bool active);
    void SetIsActiveRecursive(bool active);
    /// Runs an activation pass when the cached state is known (after a parent change); true
    /// when one ran.
    bool RefreshActivation();
    /// Recomputes the activity of this object and its descendants, wakes the components that
    /// became active (after-load mode 8, through an awake queue) and deactivates those that
    /// became inactive with the mode.
    void UpdateActivation(int mode);
    /// The first half of one object's step of an activation pass, before its children: marks it
    /// activating and recomputes its cached state; `changed` tells whether the state changed.
    /// False (with an error) for an object already activating: its subtree is skipped.
    bool BeginActivationStep(bool& changed, bool& nowActive);
    /// The second half, after its children: wakes or deactivates its components when the state
    /// changed, updates its active-list node and clears the activating mark.
    void EndActivationStep(int mode, AwakeQueue& queue, bool changed, bool nowActive);
    /// Unlinks the active-list node, then appends it to its tag's list when the object is active.
    void UpdateActiveListNode();
    /// Set once destruction has begun; never cleared.
    bool IsDestroying() const { return m_IsDestroying != 0; }
    /// Sets the being-destroyed flag, then tells every component (WillBeDestroyed) in list order;
    /// the entry count is read again on every step (GameObjectUtility.cpp).
    void PrepareForDestruction();
    /// Set while an activation pass runs on this object.
    bool IsActivating() const { return m_IsActivating != 0; }

    /// The scripting layer's static flags: never static, never statically batched.
    bool GetIsStatic() const { return false; }
    void SetIsStatic(bool) {}
    bool IsStaticBatchable() const { return false; }

    // Object operations.
    /// Refreshes the supported-message mask, then the active-list node.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Repairs a loaded object (GameObjectActivation.cpp): RepairLoadedComponentList, then
    /// RepairLoadedTransforms.
    void CheckConsistency() override;
    /// The repairs of a loaded component list that touch links only: drops entries that cannot
    /// load, are listed twice or belong to another object, and links components that lost their
    /// link. Nothing is woken or walked.
    void RepairLoadedComponentList();
    /// Moves each Transform after the first to a new game object (on a scene object), adds a
    /// Transform when there is none, and refreshes the supported-message mask. Reparenting and
    /// waking walk the hierarchy: the loaded links must form a forest by then.
    void RepairLoadedTransforms();
    /// Layer 0 and tag 0; nothing else changes.
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    /// Stores the hide flags and hands them to every component in list order.
    void SetHideFlags(int flags) override;
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The field list (version 4): "m_Component" (left out when a live object is being copied),
    /// "m_Layer", "m_Name", "m_Tag", "m_IsActive". Entries read with a class that is not a
    /// registered component class are dropped, and a layer above 31 is repaired, with errors.
    DECLARE_OBJECT_SERIALIZE()

private:
    /// Resolves the entry; an entry whose object is of another class than the entry names takes
    /// the object's class (with an error), so class tests and casts stay truthful.
    Component* ResolveComponentEntry(size_t index);
    void GetSerializedComponents(SerializedComponentList& out) const;
    void SetComponentsFromFile(const SerializedComponentList& components);
    void SetComponentReferencesUnresolved(const SerializedComponentList& components);
    void RepairLoadedLayer();

    Container m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    uint8_t m_IsActive;
    mutable uint8_t m_IsActiveCached;
    uint8_t m_IsDestroying;
    uint8_t m_IsActivating;
    int32_t m_SupportedMessages;
    ConstantString m_Name;
    GameObjectListNode m_ActiveListNode;
};

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);

    const bool transfersLinks = !transfer.IsCopyingLiveObject();
    SerializedComponentList components;
    if (transfersLinks)
    {
        if (!transfer.IsReading())
            GetSerializedComponents(components);
        transfer.Transfer(components, "m_Component", kObjectModelLinkMetaFlags);
    }

    transfer.Transfer(m_Layer, "m_Layer");

    EngineString name;
    if (!transfer.IsReading())
        name = m_Name.c_str();
    transfer.Transfer(name, "m_Name");
    transfer.Align();

    transfer.Transfer(m_Tag, "m_Tag");
    transfer.TransferWithTypeString(m_IsActive, "m_IsActive", "bool");

    if (transfer.IsReading())
    {
        m_Name.Create(name.c_str(), GetMemoryLabel());
        m_IsActive = m_IsActive != 0 ? 1 : 0;
        if (transfersLinks)
            SetComponentsFromFile(components);
        RepairLoadedLayer();
    }
    if constexpr (TransferFunction::kIsRemapPPtrTransfer)
    {
        if (transfersLinks && transfer.IsWritingBack())
            SetComponentReferencesUnresolved(components);
    }
}

// Queries through the Transform hierarchy. A game object without a Transform has no parent and
// no children.
/// The first component of exactly the class on the object or its ancestors, nearest first.
Component* FindComponentInParentsExact(GameObject& gameObject, int classID);
/// The first component derived from the class on the object or its ancestors, nearest first.
Component* FindComponentInParents(GameObject& gameObject, int classID);
/// Appends, in pre-order, the components derived from the class of the object and its
/// descendants; objects not active in the hierarchy contribute only with includeInactive.
void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                 dynamic_array<Component*>& out);
/// The same over the whole hierarchy regardless of activity.
void CollectComponentsInHierarchy(GameObject& gameObject, int classID, dynamic_array<Component*>& out);

/// Attaches the transform, which no game object lists, to a new game object named
/// "!! ORPHAN TRANSFORM !!" that is not activated; the new game object, or null.
GameObject* MoveTransformToOrphanGameObject(Transform& transform);

/// Delivers the message to every game object active in the hierarchy, in ascending instance-ID
/// order. Objects destroyed or deactivated by an earlier delivery are skipped; objects activated
/// during the broadcast receive nothing.
void BroadcastMessageToActiveGameObjects(const MessageIdentifier& message, MessageData& data);
void BroadcastMessageToActiveGameObjects(const MessageIdentifier& message);
/// The same over a list of the game objects that other passes share (the quit's).
void BroadcastMessageToActiveGameObjects(const MessageIdentifier& message, MessageData& data,
                                         LiveObjectList& gameObjects);

/// Registers class 1 "GameObject" (concrete), and EditorExtension first when needed.
void RegisterClass_GameObject();
/// The class list's entry for class 1: registration, CreateActiveGameObjectLists as its
/// initialise function and DestroyMessageRegistry as its clean-up function.
void AddClassHook_GameObject();
