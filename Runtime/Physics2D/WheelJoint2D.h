// A 2D joint for a wheel (class 235): the connected body turns freely about its anchor and rides a
// sprung suspension axis; a motor may drive it. Without a connected rigidbody there is no joint.
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/Joint2DValues.h"

enum { kWheelJoint2DClassID = 235 };

class WheelJoint2D : public AnchoredJoint2D {
public:
    typedef AnchoredJoint2D Super;
    enum { kClassID = kWheelJoint2DClassID };

    explicit WheelJoint2D(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Motor and suspension kept in range.
    void CheckConsistency() override;
    void Reset() override;
    /// "m_Suspension", "m_UseMotor", aligned, "m_Motor".
    DECLARE_OBJECT_SERIALIZE()

    void Create() override;

    const JointSuspension2D& GetSuspension() const { return m_Suspension; }
    void SetSuspension(const JointSuspension2D& suspension) { m_Suspension = suspension; }
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use) { m_UseMotor = use; }
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor) { m_Motor = motor; }

private:
    JointSuspension2D m_Suspension;
    bool m_UseMotor;
    JointMotor2D m_Motor;
};

template <class TransferFunction>
void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Suspension, "m_Suspension");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
}

void RegisterClass_WheelJoint2D();
