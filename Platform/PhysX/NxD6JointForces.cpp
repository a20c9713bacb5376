// Soft limits and drives of six-degree-of-freedom joints, explicit forces on Bullet's bodies. The
// linear motions are measured along frame A's axes, the turns as the constraint's angles about x,
// then y, then z (which Bullet gives with the opposite sign), or the swing as an elliptical cone
// when both swing limits are soft. The slerp drive turns along the rotation vector from the
// joint's orientation to the target; the twist and swing drives act on that vector's part about
// the axis and about the two others, an approximation of the split of a rotation into twist and
// swing.
#include "Platform/PhysX/NxD6JointForces.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxJointDesc.h"
#include "Platform/PhysX/NxStepForces.h"

namespace {

/// Both sides, the step, and what the step's forces add up to.
struct Sides {
    btRigidBody& a;
    btRigidBody& b;
    float step;
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};
};

/// The effective mass between the anchors along a direction, and the inertia about an axis;
/// infinite when neither side moves.
float LinearMass(const Sides& s, const btVector3& anchorA, const btVector3& anchorB, const btVector3& n)
{
    const float inverse = float(s.a.computeImpulseDenominator(anchorA, n) + s.b.computeImpulseDenominator(anchorB, n));
    return inverse > 0.0f ? 1.0f / inverse : INFINITY;
}

float AngularMass(const Sides& s, const btVector3& axis)
{
    const float inverse = float(s.a.computeAngularImpulseDenominator(axis) + s.b.computeAngularImpulseDenominator(axis));
    return inverse > 0.0f ? 1.0f / inverse : INFINITY;
}

/// The drive's force for one motion: the spring toward the target position, the damping toward
/// the target velocity (toward rest for a position drive alone); at most the force limit.
float DriveForce(const NxJointDriveDesc& drive, float position, float targetPosition, float velocity,
                 float targetVelocity, float mass, float step)
{
    const bool toPosition = (drive.driveType & NX_D6JOINT_DRIVE_POSITION) != 0;
    const bool toVelocity = (drive.driveType & NX_D6JOINT_DRIVE_VELOCITY) != 0;
    if (!toPosition && !toVelocity)
        return 0.0f;
    float force = NxStepDamping(drive.damping, mass, step) * ((toVelocity ? targetVelocity : 0.0f) - velocity);
    if (toPosition)
        force += NxStepStiffness(drive.spring, mass, step) * (targetPosition - position);
    return std::clamp(force, -drive.forceLimit, drive.forceLimit);
}

/// A soft limit's pull back into low..high: spring on the excess, damping while beyond.
float SoftLimitForce(const NxJointLimitSoftDesc& low, const NxJointLimitSoftDesc& high, float lowValue,
                     float highValue, float position, float velocity, float mass, float step)
{
    const NxJointLimitSoftDesc* limit = nullptr;
    float excess = 0.0f;
    if (position > highValue)
        limit = &high, excess = position - highValue;
    else if (position < lowValue)
        limit = &low, excess = position - lowValue;
    if (limit == nullptr || !(limit->spring > 0.0f))
        return 0.0f;
    return -NxStepStiffness(limit->spring, mass, step) * excess - NxStepDamping(limit->damping, mass, step) * velocity;
}

bool IsSoftLimited(uint32_t motion, const NxJointLimitSoftDesc& limit)
{
    return motion == NX_D6JOINT_MOTION_LIMITED && limit.spring > 0.0f;
}

void LinearForces(const NxD6JointDesc& desc, btGeneric6DofSpring2Constraint& c, Sides& s)
{
    const btTransform& frameA = c.getCalculatedTransformA();
    const btTransform& frameB = c.getCalculatedTransformB();
    const btVector3 anchorA = frameA.getOrigin();
    const btVector3 anchorB = frameB.getOrigin();
    const btVector3 velocity = s.b.getVelocityInLocalPoint(anchorB - s.b.getCenterOfMassPosition()) -
                               s.a.getVelocityInLocalPoint(anchorA - s.a.getCenterOfMassPosition());
    const uint32_t motions[3] = {desc.xMotion, desc.yMotion, desc.zMotion};
    const NxJointDriveDesc* drives[3] = {&desc.xDrive, &desc.yDrive, &desc.zDrive};
    const float reach = desc.linearLimit.value;
    btVector3 force(0, 0, 0);
    for (int i = 0; i < 3; ++i)
    {
        const btVector3 n = frameA.getBasis().getColumn(i);
        const float position = float(c.getRelativePivotPosition(i));
        const float speed = float(velocity.dot(n));
        const float mass = LinearMass(s, anchorA, anchorB, n);
        float f = 0.0f;
        if (motions[i] != NX_D6JOINT_MOTION_LOCKED)
            f += DriveForce(*drives[i], position, desc.drivePosition[i], speed, desc.driveLinearVelocity[i], mass, s.step);
        if (IsSoftLimited(motions[i], desc.linearLimit))
            f += SoftLimitForce(desc.linearLimit, desc.linearLimit, -reach, reach, position, speed, mass, s.step);
        force += n * f;
    }
    if (force.isZero())
        return;
    if (s.b.getInvMass() > 0.0f)
        s.b.applyForce(force, anchorB - s.b.getCenterOfMassPosition());
    if (s.a.getInvMass() > 0.0f)
        s.a.applyForce(-force, anchorA - s.a.getCenterOfMassPosition());
    s.force += force;
}

/// The rotation vector (axis × angle, the shorter way round) of a unit quaternion.
btVector3 RotationVector(btQuaternion q)
{
    if (q.w() < 0)
        q = -q;
    const btVector3 v(q.x(), q.y(), q.z());
    const float sine = float(v.length());
    if (sine < 1e-7f)
        return v * 2.0f;
    return v * (2.0f * std::atan2(sine, float(q.w())) / sine);
}

/// A torque of at most limit along the drive's part of the turn.
btVector3 Clamped(const btVector3& torque, float limit)
{
    const float size = float(torque.length());
    return size > limit ? torque * (limit / size) : torque;
}

/// One drive over the axes of A's frame it acts on (columns first..last) whose motions are not
/// locked: the turn to go and the velocities in A's frame, the torque in world space.
btVector3 AngularDrive(const NxJointDriveDesc& drive, const btMatrix3x3& basisA, const uint32_t motions[3],
                       const btVector3& toGo, const btVector3& velocity, const btVector3& targetVelocity, int first,
                       int last, Sides& s)
{
    btVector3 torque(0, 0, 0);
    for (int i = first; i <= last; ++i)
    {
        if (motions[i] == NX_D6JOINT_MOTION_LOCKED)
            continue;
        const btVector3 axis = basisA.getColumn(i);
        torque += axis * DriveForce(drive, 0.0f, float(toGo[i]), float(velocity[i]), float(targetVelocity[i]),
                                    AngularMass(s, axis), s.step);
    }
    return Clamped(torque, drive.forceLimit);
}

void AngularForces(const NxD6JointDesc& desc, btGeneric6DofSpring2Constraint& c, Sides& s)
{
    const btMatrix3x3& basisA = c.getCalculatedTransformA().getBasis();
    const btMatrix3x3& basisB = c.getCalculatedTransformB().getBasis();
    btQuaternion relative;
    (basisA.transpose() * basisB).getRotation(relative);
    const Quaternionf& t = desc.driveOrientation;
    btQuaternion target(t.x, t.y, t.z, t.w);
    target.normalize();
    // The turn from the joint's orientation to the target, in A's frame.
    const btVector3 toGo = RotationVector(target * relative.inverse());
    const btVector3 spin = s.b.getAngularVelocity() - s.a.getAngularVelocity();
    const btVector3 velocity = basisA.transpose() * spin;
    const btVector3 targetVelocity(desc.driveAngularVelocity.x, desc.driveAngularVelocity.y, desc.driveAngularVelocity.z);
    const uint32_t motions[3] = {desc.twistMotion, desc.swing1Motion, desc.swing2Motion};
    btVector3 torque(0, 0, 0);
    if (desc.flags & NX_D6JOINT_SLERP_DRIVE)
        torque += AngularDrive(desc.slerpDrive, basisA, motions, toGo, velocity, targetVelocity, 0, 2, s);
    else
    {
        torque += AngularDrive(desc.twistDrive, basisA, motions, toGo, velocity, targetVelocity, 0, 0, s);
        torque += AngularDrive(desc.swingDrive, basisA, motions, toGo, velocity, targetVelocity, 1, 2, s);
    }

    // Both swings soft: the elliptical cone's spring beyond its reach, about the swing's axis, with
    // the two limits' spring and damping blended by their shares at that axis.
    const bool softCone = NxSoftSwingCone(desc);
    if (softCone)
    {
        const NxSwingCone swing =
            NxMeasureSwingCone(basisA, basisB, desc.swing1Limit.value, desc.swing2Limit.value);
        if (swing.defined && swing.angle > swing.reach)
        {
            NxJointLimitSoftDesc blended = desc.swing1Limit;
            blended.value = swing.reach;
            blended.spring = swing.swing1Share * desc.swing1Limit.spring + swing.swing2Share * desc.swing2Limit.spring;
            blended.damping =
                swing.swing1Share * desc.swing1Limit.damping + swing.swing2Share * desc.swing2Limit.damping;
            torque += swing.axis * SoftLimitForce(blended, blended, -swing.reach, swing.reach, swing.angle,
                                                  float(spin.dot(swing.axis)), AngularMass(s, swing.axis), s.step);
        }
    }
    // Other soft angular limits on the constraint's own angles and axes.
    for (int i = 0; i < 3; ++i)
    {
        if (softCone && i > 0)
            break;
        const bool twist = i == 0;
        const NxJointLimitSoftDesc& low = twist ? desc.twistLimit.low : i == 1 ? desc.swing1Limit : desc.swing2Limit;
        const NxJointLimitSoftDesc& high = twist ? desc.twistLimit.high : low;
        if (!IsSoftLimited(motions[i], low) && !IsSoftLimited(motions[i], high))
            continue;
        const btVector3 axis = c.getAxis(i);
        const float lowValue = twist ? low.value : -low.value;
        // The constraint's angle has the opposite sign of the turn about its axis.
        torque += axis * SoftLimitForce(low, high, lowValue, high.value, -float(c.getAngle(i)), float(spin.dot(axis)),
                                        AngularMass(s, axis), s.step);
    }
    if (torque.isZero())
        return;
    if (s.b.getInvMass() > 0.0f)
        s.b.applyTorque(torque);
    if (s.a.getInvMass() > 0.0f)
        s.a.applyTorque(-torque);
    s.torque += torque;
}

bool DrivesOrSoftens(const NxD6JointDesc& desc)
{
    for (const NxJointDriveDesc* drive :
         {&desc.xDrive, &desc.yDrive, &desc.zDrive, &desc.swingDrive, &desc.twistDrive, &desc.slerpDrive})
        if (drive->driveType != 0)
            return true;
    return IsSoftLimited(desc.xMotion, desc.linearLimit) || IsSoftLimited(desc.yMotion, desc.linearLimit) ||
           IsSoftLimited(desc.zMotion, desc.linearLimit) || IsSoftLimited(desc.swing1Motion, desc.swing1Limit) ||
           IsSoftLimited(desc.swing2Motion, desc.swing2Limit) || IsSoftLimited(desc.twistMotion, desc.twistLimit.low) ||
           IsSoftLimited(desc.twistMotion, desc.twistLimit.high);
}

}  // namespace

NxJointDriveLoad NxApplyD6JointForces(const NxD6JointDesc& desc, btGeneric6DofSpring2Constraint& constraint,
                                      btRigidBody& sideA, btRigidBody& sideB, float elapsedTime)
{
    NxJointDriveLoad load;
    if (!(elapsedTime > 0.0f) || !DrivesOrSoftens(desc))
        return load;
    constraint.calculateTransforms();
    Sides sides{sideA, sideB, elapsedTime};
    LinearForces(desc, constraint, sides);
    AngularForces(desc, constraint, sides);
    for (btRigidBody* body : {&sideA, &sideB})
        if (body->getInvMass() > 0.0f && (!sides.force.isZero() || !sides.torque.isZero()))
            body->activate(true);
    load.force = float(sides.force.length());
    load.torque = float(sides.torque.length());
    return load;
}
