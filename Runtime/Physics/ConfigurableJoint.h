// The configurable joint (class 153): the kit's six-degree-of-freedom joint almost field for
// field. Each linear and angular motion is locked, limited or free; limits are soft; six drives
// push toward target positions, rotations and velocities; projection settings pass through. The
// axes may be world directions, and the two bodies may swap roles (the own body in the kit's
// actor slot 1). Unlike the character joint it checks and clamps none of its values. Main thread only.
#pragma once

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointDrive.h"
#include "Runtime/Physics/SoftJointLimit.h"

class ConfigurableJoint : public Joint {
public:
    typedef Joint Super;
    enum { kClassID = 153 };

    /// Motions of the joint's fields: locked, limited, free.
    enum { kLocked = 0, kLimited = 1, kFree = 2 };

    explicit ConfigurableJoint(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The shared head, "m_SecondaryAxis", the six motions, the five limits, the targets and drives,
    /// the rotation drive mode, the projection, "m_ConfiguredInWorldSpace" and "m_SwapBodies"
    /// (aligned), the shared tail.
    DECLARE_OBJECT_SERIALIZE()

    /// The base reset, free motions, zero limits, drives of mode 0 with the largest force,
    /// projection 0, 0.1 and 5 degrees, identity and zero targets, secondary axis (0, 1, 0).
    void Reset() override;

    void SetEnableCollision(bool enable) override;
    /// The axis and the secondary axis made orthonormal, in world space unless they are given so.
    void CalculateGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    /// Also makes anew a kit joint that the kit broke.
    void Create() override;
    void ApplyAxes(int mask) override;

    /// Stores the axis, then re-applies the axes (not the anchors) to a live kit joint.
    virtual void SetSecondaryAxis(const Vector3f& axis);

    /// Every field of the kit's description this joint fills, the frames and actors excepted.
    void FillDesc(NxD6JointDesc& desc) const;

    const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }
    // The values below reach the kit at the next creation.
    int GetXMotion() const { return m_XMotion; }
    int GetYMotion() const { return m_YMotion; }
    int GetZMotion() const { return m_ZMotion; }
    int GetAngularXMotion() const { return m_AngularXMotion; }
    int GetAngularYMotion() const { return m_AngularYMotion; }
    int GetAngularZMotion() const { return m_AngularZMotion; }
    void SetXMotion(int motion) { m_XMotion = motion; }
    void SetYMotion(int motion) { m_YMotion = motion; }
    void SetZMotion(int motion) { m_ZMotion = motion; }
    void SetAngularXMotion(int motion) { m_AngularXMotion = motion; }
    void SetAngularYMotion(int motion) { m_AngularYMotion = motion; }
    void SetAngularZMotion(int motion) { m_AngularZMotion = motion; }
    const SoftJointLimit& GetLinearLimit() const { return m_LinearLimit; }
    const SoftJointLimit& GetLowAngularXLimit() const { return m_LowAngularXLimit; }
    const SoftJointLimit& GetHighAngularXLimit() const { return m_HighAngularXLimit; }
    const SoftJointLimit& GetAngularYLimit() const { return m_AngularYLimit; }
    const SoftJointLimit& GetAngularZLimit() const { return m_AngularZLimit; }
    void SetLinearLimit(const SoftJointLimit& limit) { m_LinearLimit = limit; }
    void SetLowAngularXLimit(const SoftJointLimit& limit) { m_LowAngularXLimit = limit; }
    void SetHighAngularXLimit(const SoftJointLimit& limit) { m_HighAngularXLimit = limit; }
    void SetAngularYLimit(const SoftJointLimit& limit) { m_AngularYLimit = limit; }
    void SetAngularZLimit(const SoftJointLimit& limit) { m_AngularZLimit = limit; }
    const JointDrive& GetXDrive() const { return m_XDrive; }
    const JointDrive& GetSlerpDrive() const { return m_SlerpDrive; }
    void SetXDrive(const JointDrive& drive) { m_XDrive = drive; }
    void SetYDrive(const JointDrive& drive) { m_YDrive = drive; }
    void SetZDrive(const JointDrive& drive) { m_ZDrive = drive; }
    void SetAngularYZDrive(const JointDrive& drive) { m_AngularYZDrive = drive; }
    void SetAngularXDrive(const JointDrive& drive) { m_AngularXDrive = drive; }
    void SetSlerpDrive(const JointDrive& drive) { m_SlerpDrive = drive; }
    int GetProjectionMode() const { return m_ProjectionMode; }
    float GetProjectionDistance() const { return m_ProjectionDistance; }
    float GetProjectionAngle() const { return m_ProjectionAngle; }
    void SetProjectionMode(int mode) { m_ProjectionMode = mode; }
    void SetProjectionDistance(float distance) { m_ProjectionDistance = distance; }
    void SetProjectionAngle(float degrees) { m_ProjectionAngle = degrees; }
    int GetRotationDriveMode() const { return m_RotationDriveMode; }
    void SetRotationDriveMode(int mode) { m_RotationDriveMode = mode; }
    bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
    void SetConfiguredInWorldSpace(bool world) { m_ConfiguredInWorldSpace = world; }
    bool GetSwapBodies() const { return m_SwapBodies; }
    void SetSwapBodies(bool swap) { m_SwapBodies = swap; }
    const Vector3f& GetTargetPosition() const { return m_TargetPosition; }
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    void SetTargetPosition(const Vector3f& position) { m_TargetPosition = position; }
    void SetTargetRotation(const Quaternionf& rotation) { m_TargetRotation = rotation; }
    void SetTargetVelocity(const Vector3f& velocity) { m_TargetVelocity = velocity; }
    void SetTargetAngularVelocity(const Vector3f& velocity) { m_TargetAngularVelocity = velocity; }

private:
    int m_XMotion, m_YMotion, m_ZMotion;
    int m_AngularXMotion, m_AngularYMotion, m_AngularZMotion;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    JointDrive m_AngularYZDrive;
    JointDrive m_AngularXDrive;
    JointDrive m_SlerpDrive;
    int m_ProjectionMode;
    float m_ProjectionDistance;
    /// Degrees.
    float m_ProjectionAngle;
    /// 0: the swing and twist drives; any other value: the slerp drive.
    int m_RotationDriveMode;
    bool m_ConfiguredInWorldSpace;
    bool m_SwapBodies;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetVelocity;
    Vector3f m_TargetAngularVelocity;
    Vector3f m_SecondaryAxis;
};

template <class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    Super::Super::Transfer(transfer);
    TransferJointHead(transfer, true, true);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    transfer.Transfer(m_TargetPosition, "m_TargetPosition");
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation");
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    transfer.Align();
    TransferJointTail(transfer);
}

void RegisterClass_ConfigurableJoint();
/// The class's initialise and clean-up functions: there is nothing to set up or tear down.
void InitializeClass_ConfigurableJoint();
void CleanupClass_ConfigurableJoint();
