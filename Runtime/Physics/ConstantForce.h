// The constant force (class 75): while enabled on an active game object it pushes the game
// object's rigidbody every fixed step with a world force, a local force, a world torque and a
// local torque, before the physics step of that fixed step. Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Physics/PhysicsSerialization.h"

class ConstantForce : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kConstantForceClassID };

    explicit ConstantForce(MemoryLabel label);
    /// Leaves the fixed-behaviour list.
    ~ConstantForce() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "m_Force", "m_RelativeForce", "m_Torque", "m_RelativeTorque" after the behaviour's fields.
    DECLARE_OBJECT_SERIALIZE()

    /// All four vectors (0, 0, 0).
    void Reset() override;
    /// The four pushes, each with force mode 0; without a rigidbody an error every fixed step.
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    const Vector3f& GetForce() const { return m_Force; }
    void SetForce(const Vector3f& force) { m_Force = force; }
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector3f& force) { m_RelativeForce = force; }
    const Vector3f& GetTorque() const { return m_Torque; }
    void SetTorque(const Vector3f& torque) { m_Torque = torque; }
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }
    void SetRelativeTorque(const Vector3f& torque) { m_RelativeTorque = torque; }

private:
    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;
    BehaviourListNode m_FixedUpdateNode;
};

template <class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}

void RegisterClass_ConstantForce();
