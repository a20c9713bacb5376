// The hinge joint (class 59): the kit's revolute joint. The two bodies share the anchor and turn
// only about the axis, with an angular spring toward a target angle, a motor toward a target
// velocity and a pair of angle limits, each switched on by its own flag. Angles are degrees and
// velocities degrees per second; the kit receives radians.
#pragma once

#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointLimits.h"
#include "Runtime/Physics/JointMotor.h"
#include "Runtime/Physics/JointSpring.h"

class HingeJoint : public Joint {
public:
    typedef Joint Super;
    enum { kClassID = kHingeJointClassID };

    explicit HingeJoint(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The shared head, "m_UseSpring", "m_Spring", "m_UseMotor", "m_Motor", "m_UseLimits",
    /// "m_Limits", the shared tail.
    DECLARE_OBJECT_SERIALIZE()

    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyAxes(int mask) override;

    /// Limits of at most 360 degrees each way, ordered, in radians, for the kit; an angle beyond
    /// ±360 is clamped with an error (the stored values keep theirs).
    NxJointLimitPairDesc KitLimits() const;

    const JointLimits& GetLimits() const { return m_Limits; }
    const JointSpring& GetSpring() const { return m_Spring; }
    const JointMotor& GetMotor() const { return m_Motor; }
    bool GetUseLimits() const { return m_UseLimits; }
    bool GetUseMotor() const { return m_UseMotor; }
    bool GetUseSpring() const { return m_UseSpring; }
    /// The values reach the kit at the next creation.
    void SetLimits(const JointLimits& limits) { m_Limits = limits; }
    void SetSpring(const JointSpring& spring) { m_Spring = spring; }
    void SetMotor(const JointMotor& motor) { m_Motor = motor; }
    void SetUseLimits(bool use) { m_UseLimits = use; }
    void SetUseMotor(bool use) { m_UseMotor = use; }
    void SetUseSpring(bool use) { m_UseSpring = use; }

private:
    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits;
    bool m_UseMotor;
    bool m_UseSpring;
};

template <class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    Super::Super::Transfer(transfer);
    TransferJointHead(transfer, true, true);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferJointTail(transfer);
}

void RegisterClass_HingeJoint();
