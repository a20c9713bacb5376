// Behaviour: the component that can be switched on and off and that, while
// enabled on a game object active in the hierarchy, is registered with the
// per-frame update lists of its subclass. Main thread only.
#pragma once

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
// Component's inline link resolution needs the complete game-object class.
#include "Runtime/Objects/GameObject.h"

class Behaviour : public Component {
public:
    typedef Component Super;
    enum { kClassID = kBehaviourClassID };

    explicit Behaviour(MemoryLabel label)
        : Component(label)
    {
    }
    ~Behaviour() override;

    /// Component's wake, then registration following the game object's activity.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Leaves the update lists (the mode is ignored).
    void Deactivate(int mode) override;

    // Operations added to those of Component, in this order.
    /// Called by the Update pass and by UpdateManager's pass; nothing by default.
    virtual void Update();
    /// Called by the FixedUpdate pass; nothing by default.
    virtual void FixedUpdate();
    /// Called by the LateUpdate pass; nothing by default.
    virtual void LateUpdate();
    /// Stores the switch and joins or leaves the lists; the current value changes
    /// nothing.
    virtual void SetEnabled(bool enabled);
    /// Each subclass registers its list nodes.
    virtual void AddToManager();
    /// Each subclass unregisters its list nodes.
    virtual void RemoveFromManager();

    bool GetEnabled() const { return m_Enabled != 0; }
    /// Whether the behaviour is registered with its manager(s) now.
    bool IsAddedToManager() const { return m_IsAdded != 0; }
    /// Registers when active and enabled, unregisters otherwise.
    void UpdateEnabledState(bool active);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Component's fields, then "m_Enabled" ("UInt8") aligned to 4 bytes.
    DECLARE_OBJECT_SERIALIZE()

private:
    uint8_t m_Enabled = 1;
    uint8_t m_IsAdded = 0;
};

/// Node flags of "m_Enabled".
enum { kBehaviourEnabledMetaFlags = 0x101 };

template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kBehaviourEnabledMetaFlags);
    transfer.Align();
}

/// Registers class 8 "Behaviour" (abstract), and Component first when needed.
void RegisterClass_Behaviour();
/// The class list's entry for class 8: registration, with the update-list
/// managers created by its initialise function and deleted by its clean-up
/// function.
void AddClassHook_Behaviour();
