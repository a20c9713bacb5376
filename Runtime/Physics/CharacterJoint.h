// The character joint (class 144): a ball-and-socket joint for ragdolls on the kit's
// six-degree-of-freedom joint. The anchor is shared and linear motion locked; rotation is limited
// by a twist range about the axis and two swing cones, about the swing axis and about the axis
// perpendicular to both, each a soft limit in degrees. It also configures the joint's rotation
// drives, which this program never switches on. Main thread only.
#pragma once

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/SoftJointLimit.h"

class CharacterJoint : public Joint {
public:
    typedef Joint Super;
    enum { kClassID = 144 };

    explicit CharacterJoint(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The shared head, "m_SwingAxis", "m_LowTwistLimit", "m_HighTwistLimit", "m_Swing1Limit",
    /// "m_Swing2Limit", the shared tail.
    DECLARE_OBJECT_SERIALIZE()

    /// Then, silently, the twist limits within −180..180 and the swing limits within 0..180.
    void CheckConsistency() override;
    /// The base reset, drives 50, 5 and 20, the limits −20, 70, 40 and 0 (the rest of each limit
    /// zero); the swing axis stays.
    void Reset() override;

    void SetEnableCollision(bool enable) override;
    /// The axis and the swing axis made orthonormal, in world space; also records the joint
    /// frame's rotation relative to the body.
    void CalculateGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    void ApplyAxes(int mask) override;

    /// Stores the swing axis, then re-applies the axes to a live kit joint.
    virtual void SetSwingAxis(const Vector3f& axis);

    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    /// The limits reach the kit at the next creation.
    void SetLowTwistLimit(const SoftJointLimit& limit) { m_LowTwistLimit = limit; }
    void SetHighTwistLimit(const SoftJointLimit& limit) { m_HighTwistLimit = limit; }
    void SetSwing1Limit(const SoftJointLimit& limit) { m_Swing1Limit = limit; }
    void SetSwing2Limit(const SoftJointLimit& limit) { m_Swing2Limit = limit; }
    /// The body's normalised world rotation at the last successful creation.
    const Quaternionf& GetRotationAtCreation() const { return m_RotationAtCreation; }

private:
    /// The drive type of the three rotation drives: a position drive when set; never set here.
    bool m_RotationDriveEnabled;
    Quaternionf m_RotationAtCreation;
    Vector3f m_TargetAngularVelocity;
    /// Written by the const joint-frame computation, which every set-up of the axes runs.
    mutable Quaternionf m_JointFrameInBody;
    Vector3f m_SwingAxis;
    float m_DriveSpring;
    float m_DriveDamper;
    float m_DriveMaximumForce;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
};

template <class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    Super::Super::Transfer(transfer);
    TransferJointHead(transfer, true, true);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis");
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferJointTail(transfer);
}

void RegisterClass_CharacterJoint();
