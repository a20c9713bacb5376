// Joint descriptions' validity, joint loading and state, and the joint frames.
#include "Platform/PhysX/NxJoint.h"

#include <cmath>
#include <string>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxKitServices.h"
#include "Platform/PhysX/NxMath.h"
#include "Runtime/Core/Math/MathUtility.h"

namespace {
/// Unit vectors and right angles are accepted within this.
const float kUnitTolerance = 1e-3f;

// A vector of length 1.0005 passes and one of 1.002 fails, so slightly rounded input is accepted
// without being renormalised.
bool IsUnit(const Vector3f& v) { return IsFinite(v) && std::fabs(Magnitude(v) - 1.0f) <= kUnitTolerance; }
// NaN fails both comparisons, so no separate finiteness test is needed.
bool IsFraction(float value) { return value >= 0.0f && value <= 1.0f; }
bool IsLimitValid(const NxJointLimitDesc& limit)
{
    return IsFinite(limit.value) && IsFraction(limit.restitution) && IsFraction(limit.hardness);
}
bool IsSpringValid(const NxSpringDesc& spring) { return spring.isValid() && spring.spring >= 0.0f && spring.damper >= 0.0f; }
/// A soft limit's own values; the extent is checked by the caller.
bool IsSoftLimitValid(const NxJointLimitSoftDesc& limit)
{
    // The sign of the value is left open because the low end of a twist pair may be negative.
    return IsFinite(limit.value) && IsFraction(limit.restitution) && IsNonNegative(limit.spring) &&
           IsNonNegative(limit.damping);
}
bool IsMotion(uint32_t motion) { return motion <= NX_D6JOINT_MOTION_FREE; }
bool IsDriveValid(const NxJointDriveDesc& drive)
{
    // The two drive flags combine as bits: neither, either or both pass, and anything above their
    // union is refused.
    return drive.driveType <= (NX_D6JOINT_DRIVE_POSITION | NX_D6JOINT_DRIVE_VELOCITY) && IsNonNegative(drive.spring) &&
           IsNonNegative(drive.damping) && IsNonNegative(drive.forceLimit);
}
bool IsOrientation(const Quaternionf& q)
{
    // Unit length is not required, only a length above zero; a zero quaternion describes no
    // rotation.
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) && Dot(q, q) > 0.0f;
}
}  // namespace

bool NxJointDesc::isValid() const
{
    // Equal pointers cover two cases at once: an actor joined to itself, and both slots null,
    // which would join the world to the world.
    if (actor[0] == actor[1])
        return false;
    const bool dynamic = (actor[0] != nullptr && actor[0]->isDynamic()) || (actor[1] != nullptr && actor[1]->isDynamic());
    if (!dynamic)
        return false;
    for (int i = 0; i < 2; ++i)
    {
        if (!IsUnit(localAxis[i]) || !IsUnit(localNormal[i]) || !IsFinite(localAnchor[i]))
            return false;
        // NxJointFrame takes the cross product of axis and normal as its third column, so the two
        // must be perpendicular for the result to be a rotation.
        if (std::fabs(Dot(localAxis[i], localNormal[i])) > kUnitTolerance)
            return false;
    }
    // Infinity passes as a limit, while zero, negative values and NaN fail.
    return maxForce > 0.0f && maxTorque > 0.0f;
}

bool NxRevoluteJointDesc::isValid() const
{
    if (!NxJointDesc::isValid() || !IsLimitValid(limit.low) || !IsLimitValid(limit.high))
        return false;
    // Equal ends are allowed. Both values are known to be finite here, so the comparison can't be
    // upset by NaN.
    if (limit.low.value > limit.high.value)
        return false;
    // The negated comparison also refuses NaN, which a plain `maxForce < 0` would let through.
    if (!std::isfinite(motor.velTarget) || !(motor.maxForce >= 0.0f) || !IsSpringValid(spring))
        return false;
    return projectionDistance >= 0.0f && projectionAngle >= 0.0f && projectionMode <= NX_JPM_POINT_MINDIST;
}

bool NxDistanceJointDesc::isValid() const
{
    if (!NxJointDesc::isValid() || !(minDistance >= 0.0f) || !(maxDistance >= 0.0f) || !IsSpringValid(spring))
        return false;
    const uint32_t both = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED;
    // The order of the two distances matters only when both bounds are enabled: a minimum of 5
    // with a maximum of 2 passes if just one flag is set.
    return (flags & both) != both || minDistance <= maxDistance;
}

bool NxD6JointDesc::isValid() const
{
    if (!NxJointDesc::isValid())
        return false;
    for (uint32_t motion : {xMotion, yMotion, zMotion, swing1Motion, swing2Motion, twistMotion})
        if (!IsMotion(motion))
            return false;
    // These limits are checked whatever the motions are, so a locked or free axis still needs
    // sound values in its unused limit.
    for (const NxJointLimitSoftDesc* limit : {&linearLimit, &swing1Limit, &swing2Limit})
        if (!IsSoftLimitValid(*limit) || limit->value < 0.0f)
            return false;
    const NxJointLimitSoftDesc& low = twistLimit.low;
    const NxJointLimitSoftDesc& high = twistLimit.high;
    if (!IsSoftLimitValid(low) || !IsSoftLimitValid(high) || low.value < -kPI || high.value > kPI ||
        low.value > high.value)
        return false;
    for (const NxJointDriveDesc* drive : {&xDrive, &yDrive, &zDrive, &swingDrive, &twistDrive, &slerpDrive})
        if (!IsDriveValid(*drive))
            return false;
    if (!IsFinite(drivePosition) || !IsFinite(driveLinearVelocity) || !IsFinite(driveAngularVelocity) ||
        !IsOrientation(driveOrientation))
        return false;
    return IsNonNegative(projectionDistance) && IsNonNegative(projectionAngle) && projectionMode <= NX_JPM_POINT_MINDIST;
}

namespace {
// Hands the verdict back so that a setter can report and skip its write in one condition; a
// refused target leaves the old one in place.
bool CheckTarget(bool valid, const char* operation)
{
    if (!valid)
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, (std::string("NxD6Joint::") + operation + ": invalid target").c_str());
    return valid;
}
}  // namespace

void NxD6Joint::setDrivePosition(const Vector3f& position)
{
    // The target is written straight into the description without Loaded(), so the version number
    // stays the same, unlike after loadFromDesc.
    if (CheckTarget(IsFinite(position), "setDrivePosition"))
        MutableDescription().drivePosition = position;
}

void NxD6Joint::setDriveOrientation(const Quaternionf& orientation)
{
    if (CheckTarget(IsOrientation(orientation), "setDriveOrientation"))
        MutableDescription().driveOrientation = orientation;
}

void NxD6Joint::setDriveLinearVelocity(const Vector3f& velocity)
{
    if (CheckTarget(IsFinite(velocity), "setDriveLinearVelocity"))
        MutableDescription().driveLinearVelocity = velocity;
}

void NxD6Joint::setDriveAngularVelocity(const Vector3f& velocity)
{
    if (CheckTarget(IsFinite(velocity), "setDriveAngularVelocity"))
        MutableDescription().driveAngularVelocity = velocity;
}

void NxJoint::getActors(NxActor** actor0, NxActor** actor1) const
{
    if (actor0 != nullptr)
        *actor0 = Common().actor[0];
    if (actor1 != nullptr)
        *actor1 = Common().actor[1];
}

void NxJoint::setBreakable(float maxForce, float maxTorque)
{
    // Both limits are tested before either is written, so a refusal never leaves one new and one
    // old.
    if (!(maxForce > 0.0f) || !(maxTorque > 0.0f))
    {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxJoint::setBreakable: break limits must be positive");
        return;
    }
    MutableCommon().maxForce = maxForce;
    MutableCommon().maxTorque = maxTorque;
}

void NxJoint::getBreakable(float& maxForce, float& maxTorque) const
{
    maxForce = Common().maxForce;
    maxTorque = Common().maxTorque;
}

bool NxJoint::Accepts(const NxJointDesc& desc, bool valid, const char* operation) const
{
    bool accepted = valid && desc.getType() == m_Type;
    // A null actor stands for the world and belongs to no scene, so it is passed over before
    // getScene() is called.
    for (NxActor* actor : desc.actor)
        accepted = accepted && (actor == nullptr || &actor->getScene() == &m_Scene);
    if (!accepted)
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, (std::string(operation) + ": invalid joint description").c_str());
    return accepted;
}

void NxJoint::Loaded()
{
    m_State = NX_JS_SIMULATING;
    // Counts up even when an identical description is loaded again, so a changed number means a
    // load or a released actor, not necessarily different values.
    ++m_Version;
}

void NxJoint::ActorReleased(NxActor& actor)
{
    NxJointDesc& desc = MutableCommon();
    bool named = false;
    // The slot is taken by reference so that the assignment clears the pointer in the description
    // itself.
    for (NxActor*& slot : desc.actor)
        if (slot == &actor)
        {
            slot = nullptr;
            named = true;
        }
    // An actor the joint doesn't name changes neither state nor version. For a named one the state
    // matters, since a cleared slot alone would read as the world.
    if (named)
    {
        m_State = NX_JS_UNBOUND;
        ++m_Version;
    }
}

NxPose NxJointFrame(const NxJointDesc& desc, int index)
{
    const Vector3f& x = desc.localAxis[index];
    const Vector3f& y = desc.localNormal[index];
    const Vector3f z = Cross(x, y);
    NxPose local;
    const Vector3f columns[3] = {x, y, z};
    for (int c = 0; c < 3; ++c)
    {
        // The rotation is stored row by row, so each vector is spread over three rows. Axis
        // (0,1,0) and normal (0,0,1) give z = (1,0,0) and the rows (0,0,1), (1,0,0), (0,1,0).
        local.rotation[0 * 3 + c] = columns[c].x;
        local.rotation[1 * 3 + c] = columns[c].y;
        local.rotation[2 * 3 + c] = columns[c].z;
    }
    local.position = desc.localAnchor[index];
    NxActor* actor = desc.actor[index];
    // Without an actor the local frame is already in world space.
    return actor != nullptr ? actor->getGlobalPose() * local : local;
}

float NxRevoluteJoint::getAngle() const
{
    const NxPose frame0 = NxJointFrame(Description(), 0);
    const NxPose frame1 = NxJointFrame(Description(), 1);
    const Vector3f axis(frame1.At(0, 0), frame1.At(1, 0), frame1.At(2, 0));
    const Vector3f normal1(frame1.At(0, 1), frame1.At(1, 1), frame1.At(2, 1));
    const Vector3f normal0(frame0.At(0, 1), frame0.At(1, 1), frame0.At(2, 1));
    // The sine part keeps its sign through the axis, and atan2 then covers the full circle. With
    // axis (0,0,1), normal1 (1,0,0) and normal0 (0,1,0) this is atan2(1, 0), a quarter turn of
    // +π/2.
    return std::atan2(Dot(Cross(normal1, normal0), axis), Dot(normal1, normal0));
}
