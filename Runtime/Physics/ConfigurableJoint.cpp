// The configurable joint's six-degree-of-freedom description, its frames (local or world axes,
// swapped bodies) and its life around kit joints that broke.
#include "Runtime/Physics/ConfigurableJoint.h"

#include <limits>

#include "Runtime/Core/Math/VectorHelpers.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"

namespace {

JointDrive ResetDrive()
{
    JointDrive drive;
    drive.maximumForce = std::numeric_limits<float>::max();
    return drive;
}
}  // namespace

// The values the object gets before Reset or loading are of no use to anyone; they are zeros, the
// target rotation the identity.
ConfigurableJoint::ConfigurableJoint(MemoryLabel label)
    : Joint(label),
      m_XMotion(kLocked),
      m_YMotion(kLocked),
      m_ZMotion(kLocked),
      m_AngularXMotion(kLocked),
      m_AngularYMotion(kLocked),
      m_AngularZMotion(kLocked),
      m_ProjectionMode(0),
      m_ProjectionDistance(0.0f),
      m_ProjectionAngle(0.0f),
      m_RotationDriveMode(0),
      m_ConfiguredInWorldSpace(false),
      m_SwapBodies(false),
      m_TargetRotation(Quaternionf::identity)
{
}

IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

void ConfigurableJoint::Reset()
{
    Super::Reset();
    m_XMotion = m_YMotion = m_ZMotion = kFree;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = kFree;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = ResetDrive();
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5.0f;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = Vector3f();
    m_TargetRotation = Quaternionf::identity;
    m_TargetVelocity = Vector3f();
    m_TargetAngularVelocity = Vector3f();
    m_SecondaryAxis = Vector3f(0.0f, 1.0f, 0.0f);
}

void ConfigurableJoint::CalculateGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    axis = UsableAxis();
    normal = m_SecondaryAxis;
    OrthoNormalize(axis, normal);
    Transform* transform = OwnTransform();
    anchor = transform != nullptr ? transform->TransformPoint(m_Anchor) : m_Anchor;
    if (m_ConfiguredInWorldSpace || transform == nullptr)
        return;
    axis = transform->TransformDirection(axis);
    normal = transform->TransformDirection(normal);
}

void ConfigurableJoint::FillDesc(NxD6JointDesc& desc) const
{
    desc.xMotion = uint32_t(m_XMotion);
    desc.yMotion = uint32_t(m_YMotion);
    desc.zMotion = uint32_t(m_ZMotion);
    desc.swing1Motion = uint32_t(m_AngularYMotion);
    desc.swing2Motion = uint32_t(m_AngularZMotion);
    desc.twistMotion = uint32_t(m_AngularXMotion);
    desc.linearLimit = m_LinearLimit.ToKit(m_LinearLimit.limit);
    desc.swing1Limit = m_AngularYLimit.ToKit(JointRadians(m_AngularYLimit.limit));
    desc.swing2Limit = m_AngularZLimit.ToKit(JointRadians(m_AngularZLimit.limit));
    desc.twistLimit = KitTwistLimits(m_LowAngularXLimit, m_HighAngularXLimit);
    desc.xDrive = m_XDrive.ToKit();
    desc.yDrive = m_YDrive.ToKit();
    desc.zDrive = m_ZDrive.ToKit();
    desc.swingDrive = m_AngularYZDrive.ToKit();
    desc.twistDrive = m_AngularXDrive.ToKit();
    desc.slerpDrive = m_SlerpDrive.ToKit();
    desc.projectionMode = uint32_t(m_ProjectionMode);
    desc.projectionDistance = m_ProjectionDistance;
    desc.projectionAngle = JointRadians(m_ProjectionAngle);
    desc.flags = m_RotationDriveMode != 0 ? uint32_t(NX_D6JOINT_SLERP_DRIVE) : 0u;
    desc.driveAngularVelocity = m_TargetAngularVelocity;
    desc.driveOrientation = m_TargetRotation;
    desc.driveLinearVelocity = m_TargetVelocity;
    desc.drivePosition = m_TargetPosition;
}

void ConfigurableJoint::Create()
{
    // A joint the kit broke has no description worth reading back: it goes, and the one made
    // anew below gets fresh frames rather than the description's defaults.
    if (m_Joint != nullptr && m_Joint->getState() == NX_JS_BROKEN)
        ReleaseKitJoint();
    NxD6JointDesc desc;
    ReadKitJoint(desc);
    FillDesc(desc);
    // With swapped bodies the own actor takes slot 1, and frames set up afresh are written into
    // the slots of their actors; frames read back are in the kit's order already.
    FinishJointDesc(desc, m_SwapBodies ? 1 : 0);
    LoadOrCreateKitJoint(desc);
}

void ConfigurableJoint::ApplyAxes(int mask)
{
    ApplyAxesTo<NxD6JointDesc>(mask);
}

void ConfigurableJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionTo<NxD6JointDesc>(enable);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    m_SecondaryAxis = axis;
    ApplyAxesTo<NxD6JointDesc>(kJointAxes);
}

void RegisterClass_ConfigurableJoint()
{
    if (!Object::IsClassIDRegistered(Joint::kClassID))
        RegisterClass_Joint();
    Object::RegisterClass(ConfigurableJoint::kClassID, Joint::kClassID, "ConfigurableJoint", sizeof(ConfigurableJoint),
                          CreateObjectOfClass<ConfigurableJoint>, false);
}

void InitializeClass_ConfigurableJoint() {}

void CleanupClass_ConfigurableJoint() {}
