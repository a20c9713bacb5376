// The character joint's six-degree-of-freedom description: locked linear motions, limited twist
// and swings in radians, and the (unused) rotation drives.
#include "Runtime/Physics/CharacterJoint.h"

#include <algorithm>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/VectorHelpers.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"

namespace {
// The constructor and Reset both take the drive values from these three constants, so a changed
// default reaches new and reset joints alike.
const float kDriveSpring = 50.0f;
const float kDriveDamper = 5.0f;
const float kDriveMaximumForce = 20.0f;
/// A rotation shorter than this counts as none.
const float kShortestRotation = 0.00001f;

// Create sets this on its own description, and ApplyAxes and SetEnableCollision pass it on as the
// set-up step for theirs, so that a rebuilt joint keeps its twist and swing limits.
void LimitRotations(NxD6JointDesc& desc)
{
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
}

SoftJointLimit Limit(float degrees)
{
    SoftJointLimit limit;
    limit.limit = degrees;
    return limit;
}

void ClampLimit(SoftJointLimit& limit, float lowest, float highest)
{
    limit.limit = std::clamp(limit.limit, lowest, highest);
}
}  // namespace

// The drives' values are Reset's; a joint loaded from a file keeps them, since they are not stored.
CharacterJoint::CharacterJoint(MemoryLabel label)
    : Joint(label),
      m_RotationDriveEnabled(false),
      m_RotationAtCreation(Quaternionf::identity),
      m_JointFrameInBody(Quaternionf::identity),
      m_SwingAxis(0.0f, 1.0f, 0.0f),
      m_DriveSpring(kDriveSpring),
      m_DriveDamper(kDriveDamper),
      m_DriveMaximumForce(kDriveMaximumForce)
{
}

IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // Each limit is clamped by itself and its other fields are left alone: a twist of -200 becomes
    // -180, a swing of -10 becomes 0.
    ClampLimit(m_LowTwistLimit, -180.0f, 180.0f);
    ClampLimit(m_HighTwistLimit, -180.0f, 180.0f);
    ClampLimit(m_Swing1Limit, 0.0f, 180.0f);
    ClampLimit(m_Swing2Limit, 0.0f, 180.0f);
}

void CharacterJoint::Reset()
{
    Super::Reset();
    m_DriveSpring = kDriveSpring;
    m_DriveDamper = kDriveDamper;
    m_DriveMaximumForce = kDriveMaximumForce;
    m_LowTwistLimit = Limit(-20.0f);
    m_HighTwistLimit = Limit(70.0f);
    m_Swing1Limit = Limit(40.0f);
    m_Swing2Limit = Limit(0.0f);
}

void CharacterJoint::CalculateGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    // The stored axes may be of any length and need not be perpendicular; they are made
    // orthonormal here on copies, so the fields keep what was set.
    axis = UsableAxis();
    normal = m_SwingAxis;
    OrthoNormalize(axis, normal);
    Transform* transform = LocalFrameToWorld(anchor, axis, normal);
    // Without a transform the recorded joint frame keeps its earlier value.
    if (transform == nullptr)
        return;
    // The cross product completes the frame. For an unrotated body with axis (1, 0, 0) and swing
    // axis (0, 1, 0) it gives (0, 0, 1), the rows form the identity, and so the recorded rotation
    // is the identity too.
    const Vector3f third = Cross(axis, normal);
    Matrix3x3f rows;
    const Vector3f frame[3] = {axis, normal, third};
    for (int r = 0; r < 3; ++r)
    {
        rows.Get(r, 0) = frame[r].x;
        rows.Get(r, 1) = frame[r].y;
        rows.Get(r, 2) = frame[r].z;
    }
    m_JointFrameInBody = MatrixToQuaternion(rows) * Conjugate(transform->GetRotation());
}

void CharacterJoint::Create()
{
    // The description starts from what ReadKitJoint supplies; the lines below then overwrite the
    // motions, limits and drives, so their order after that call matters.
    NxD6JointDesc desc;
    ReadKitJoint(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    LimitRotations(desc);
    desc.twistLimit = KitTwistLimits(m_LowTwistLimit, m_HighTwistLimit);
    // The kit takes radians: the reset swing of 40 degrees goes in as about 0.698.
    desc.swing1Limit = m_Swing1Limit.ToKit(JointRadians(m_Swing1Limit.limit));
    desc.swing2Limit = m_Swing2Limit.ToKit(JointRadians(m_Swing2Limit.limit));
    desc.driveAngularVelocity = m_TargetAngularVelocity;
    desc.flags = NX_D6JOINT_SLERP_DRIVE;
    // With the flag off the drive type is 0, so spring, damper and force are filled in but drive
    // nothing. The three drives get one value, so it makes no difference which of them the kit
    // reads.
    const NxJointDriveDesc drive{m_RotationDriveEnabled ? uint32_t(NX_D6JOINT_DRIVE_POSITION) : 0u, m_DriveSpring,
                                 m_DriveDamper, m_DriveMaximumForce};
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = drive;
    FinishJointDesc(desc, 0);
    LoadOrCreateKitJoint(desc);
    // A failed creation leaves the rotation recorded by the last successful one.
    if (m_Joint == nullptr)
        return;
    Transform* transform = OwnTransform();
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity;
    // A quaternion of nearly zero length cannot be normalised without dividing by almost nothing,
    // so the identity stands in for it.
    m_RotationAtCreation = Magnitude(rotation) < kShortestRotation ? Quaternionf::identity : Normalize(rotation);
    // The joint frame must have been computed before this point. The product below turns the
    // inverse of the starting rotation into that frame; for an unrotated body and a unit frame
    // rotation it is the identity.
    const Quaternionf& j = m_JointFrameInBody;
    if (NxD6Joint* d6 = m_Joint->isD6Joint())
        d6->setDriveOrientation(j * Conjugate(m_RotationAtCreation) * Conjugate(j));
}

void CharacterJoint::ApplyAxes(int mask)
{
    ApplyAxesTo<NxD6JointDesc>(mask, LimitRotations);
}

void CharacterJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionTo<NxD6JointDesc>(enable, LimitRotations);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    // The axis is stored as given, since the frame computation normalises it at each use.
    m_SwingAxis = axis;
    ApplyAxes(kJointAxes);
}

void RegisterClass_CharacterJoint()
{
    // The base must be registered first because the registration below names it as parent.
    if (!Object::IsClassIDRegistered(Joint::kClassID))
        RegisterClass_Joint();
    Object::RegisterClass(CharacterJoint::kClassID, Joint::kClassID, "CharacterJoint", sizeof(CharacterJoint),
                          CreateObjectOfClass<CharacterJoint>, false);
}
