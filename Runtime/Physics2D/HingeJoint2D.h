// A 2D joint that pins the two anchors together and lets the bodies turn about them (class 233),
// optionally within angle limits and driven by a motor. Rebuilds keep the reference angle of the
// first build, so the limits stay relative to that pose.
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/Joint2DValues.h"

enum { kHingeJoint2DClassID = 233 };

class HingeJoint2D : public AnchoredJoint2D {
public:
    typedef AnchoredJoint2D Super;
    enum { kClassID = kHingeJoint2DClassID };

    explicit HingeJoint2D(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Motor speed within plus or minus 1000000, force and limits kept in range.
    void CheckConsistency() override;
    void Reset() override;
    /// "m_UseMotor", aligned, "m_Motor", "m_UseLimits", aligned, "m_AngleLimits".
    DECLARE_OBJECT_SERIALIZE()

    void Create() override;
    void DestroyJoint(bool rememberAngle) override;

    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use) { m_UseMotor = use; }
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor) { m_Motor = motor; }
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use) { m_UseLimits = use; }
    const JointAngleLimits2D& GetLimits() const { return m_AngleLimits; }
    void SetLimits(const JointAngleLimits2D& limits) { m_AngleLimits = limits; }

private:
    bool m_UseMotor;
    JointMotor2D m_Motor;
    bool m_UseLimits;
    JointAngleLimits2D m_AngleLimits;
    RememberedReferenceAngle2D m_ReferenceAngle;
};

template <class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}

void RegisterClass_HingeJoint2D();
