// The base of every behaviour of a scene entity: a component is attached to at most one game
// object, which it references lazily, and adds four virtual operations that the game object
// calls when its supported-message mask changes, before destruction and on deactivation.
// Main thread only.
#pragma once

#include "Runtime/Objects/CachedPPtr.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/ObjectSerialize.h"

class GameObject;

/// Meta flags of the object model's link fields ("m_Component", "m_GameObject").
enum { kObjectModelLinkMetaFlags = 0x10041 };

class Component : public EditorExtension {
public:
    typedef EditorExtension Super;
    enum { kClassID = kComponentClassID };

    explicit Component(MemoryLabel label) : EditorExtension(label) {}
    ~Component() override;

    /// The owning game object, resolved (and loaded) on first use; null when detached.
    GameObject* GetGameObject() const { return m_GameObject.Resolve(); }
    /// The owning game object when the reference is resolved already, else null; loads nothing.
    GameObject* GetGameObjectIfResolved() const { return m_GameObject.GetResolvedPointer(); }
    /// The owner's instance ID without resolving it; 0 when detached.
    int32_t GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    /// Attaches or detaches (null) the reference; the game object's list is the caller's business.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject.SetPointer(gameObject); }

    /// The game object's SendEngineMessage; nothing when detached.
    void SendEngineMessage(const MessageIdentifier& message, MessageData& data);
    void SendEngineMessage(const MessageIdentifier& message);

    // Operations added to those of Object, in this order.
    /// This component's share of the game object's supported-message mask.
    virtual int CollectSupportedMessages();
    /// Told the game object's new mask.
    virtual void SupportedMessagesChanged(int mask);
    /// Called before the component is destroyed.
    virtual void WillBeDestroyed();
    /// The game object stops being active in the hierarchy (the mode says why).
    virtual void Deactivate(int mode);

    /// Resolves the game-object reference.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// A loaded component whose game object does not list it is attached to it again
    /// (GameObjectActivation.cpp); a detached component is left alone.
    void CheckConsistency() override;
    /// When the game object this loaded component names does not list it: logs that, appends it
    /// to the list without waking it (GameObject::AwakeAttachedComponent does the rest) and
    /// returns the game object; otherwise null.
    GameObject* RepairLoadedGameObjectLink();
    /// The game object's name, or the class name when detached.
    const char* GetName() const override;
    /// Renames the game object; nothing when detached.
    void SetName(const char* name) override;
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The field list: "m_GameObject", left out when a live object is being copied.
    DECLARE_OBJECT_SERIALIZE()

private:
    CachedPPtr<GameObject> m_GameObject;
};

template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (transfer.IsCopyingLiveObject())
        return;
    PPtr<GameObject> gameObject(m_GameObject.GetInstanceID());
    transfer.Transfer(gameObject, "m_GameObject", kObjectModelLinkMetaFlags);
    if (transfer.IsReading())
        m_GameObject.SetUnresolvedInstanceID(gameObject.GetInstanceID());
    if constexpr (TransferFunction::kIsRemapPPtrTransfer)
    {
        if (transfer.IsWritingBack())
            m_GameObject.SetUnresolvedInstanceID(gameObject.GetInstanceID());
    }
}

/// Registers class 2 "Component" (concrete), and EditorExtension first when needed.
void RegisterClass_Component();
/// The class list's entry for class 2: its registration function.
void AddClassHook_Component();
