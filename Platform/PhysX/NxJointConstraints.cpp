// Revolute joints on Bullet's hinge with limit rows of their own, six-degree-of-freedom joints on
// its generic spring constraint with a swing cone row of their own (soft limits and drives as
// forces, NxD6JointForces) and point projection after the step; distance joints on a constraint
// of their own along the line between the anchors, with the soft range's spring applied as forces.
#include "Platform/PhysX/NxJointConstraints.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxD6JointForces.h"
#include "Platform/PhysX/NxJoint.h"
#include "Runtime/Core/Math/MathUtility.h"

namespace {
/// Bullet's hinge angle is the kit's angle with this sign.
const float kHingeSign = -1.0f;
/// Bullet's angular limits wrap at ±π; a wider range is no limit.
const float kFullTurn = 2.0f * kPI;
/// Error reduction of locked and limited motions: the joints hold their frames tightly.
const float kStopErp = 0.8f;
enum { kLinearX = 0, kTwist = 3, kSwing1 = 4, kSwing2 = 5 };

void SetFree(btGeneric6DofSpring2Constraint& c, int axis) { c.setLimit(axis, 1.0f, -1.0f); }

void SetAngularRange(btGeneric6DofSpring2Constraint& c, int axis, float low, float high)
{
    if (high - low >= kFullTurn)
        SetFree(c, axis);
    else
        c.setLimit(axis, std::clamp(low, -kPI, kPI), std::clamp(high, -kPI, kPI));
}

/// A soft limit (a positive spring) leaves the axis free: its spring acts as forces beyond it.
void SetMotion(btGeneric6DofSpring2Constraint& c, int axis, uint32_t motion, float low, float high, float restitution,
               bool soft)
{
    if (motion == NX_D6JOINT_MOTION_LIMITED && soft)
        motion = NX_D6JOINT_MOTION_FREE;
    switch (motion)
    {
        case NX_D6JOINT_MOTION_LOCKED: c.setLimit(axis, 0.0f, 0.0f); break;
        case NX_D6JOINT_MOTION_LIMITED:
            if (axis < 3)
                c.setLimit(axis, low, high);
            else
                SetAngularRange(c, axis, low, high);
            c.setBounce(axis, restitution);
            break;
        default: SetFree(c, axis); break;
    }
}

/// Bullet's hinge turns about its frames' z axis from their x axis: the kit frame's columns
/// (axis, normal, axis × normal) become (normal, axis × normal, axis).
btTransform HingeFrame(const btTransform& frame)
{
    const btMatrix3x3& m = frame.getBasis();
    btMatrix3x3 basis(m[0][1], m[0][2], m[0][0], m[1][1], m[1][2], m[1][0], m[2][1], m[2][2], m[2][0]);
    return btTransform(basis, frame.getOrigin());
}

/// One side's part of a turn row about a world axis. A side held at the anchor by the joint's
/// other rows turns with its centre carried round the anchor, so the row pushes along the momentum
/// of that motion (measuring the turn's rate on it): the solver then stops the whole swing at once,
/// where a push on the body's spin alone would stop it only over many iterations. Other sides, and
/// bodies with a locked turn, take the bare turn.
void TurnJacobian(const btRigidBody& body, const btVector3& anchor, const btVector3& axis, bool anchored, float sign,
                  btScalar* linear, btScalar* angular)
{
    btVector3 linearPart(0, 0, 0), angularPart = axis;
    const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
    if (anchored && body.getInvMass() > 0.0f && std::fabs(float(inverseInertia.determinant())) > 1e-12f)
    {
        const float mass = 1.0f / float(body.getInvMass());
        const btVector3 sweep = axis.cross(body.getCenterOfMassPosition() - anchor);
        const btVector3 spin = inverseInertia.inverse() * axis;
        const float total = mass * float(sweep.length2()) + float(axis.dot(spin));
        linearPart = sweep * (mass / total);
        angularPart = spin / total;
    }
    for (int i = 0; i < 3; ++i)
    {
        linear[i] = sign * linearPart[i];
        angular[i] = sign * angularPart[i];
    }
}

/// The sides, anchors and axis of a turn row: actor 0's turn relative to actor 1 about the axis.
struct TurnRow {
    const btRigidBody& a;
    const btRigidBody& b;
    btVector3 anchorA, anchorB, axis;
    /// Whether the joint holds the anchors together.
    bool anchored;
};

/// Row `row` of the step's constraint rows: the turn's angle stays at or above `low` (lower
/// bound) or at or below `high`. It acts once the angle would pass the bound within the step,
/// lets it reach the bound exactly and bounces off it with the restitution; otherwise the row is
/// inert.
void AngleBoundRow(btTypedConstraint::btConstraintInfo2* info, int row, const TurnRow& turn, float angle,
                   bool lowerBound, float bound, float restitution)
{
    const int at = row * info->rowskip;
    TurnJacobian(turn.a, turn.anchorA, turn.axis, turn.anchored, -1.0f, info->m_J1linearAxis + at,
                 info->m_J1angularAxis + at);
    if (info->m_J2linearAxis != nullptr)
        TurnJacobian(turn.b, turn.anchorB, turn.axis, turn.anchored, 1.0f, info->m_J2linearAxis + at,
                     info->m_J2angularAxis + at);
    const float speed = float((turn.b.getAngularVelocity() - turn.a.getAngularVelocity()).dot(turn.axis));
    const float predicted = angle + speed / info->fps;
    const float gap = bound - angle;
    info->m_constraintError[at] = 0.0f;
    info->m_lowerLimit[at] = 0.0f;
    info->m_upperLimit[at] = 0.0f;
    if (lowerBound && predicted < bound)
    {
        float target = info->fps * (gap > 0.0f ? kStopErp * gap : gap);
        if (speed < 0.0f && restitution > 0.0f)
            target = std::max(target, -restitution * speed);
        info->m_constraintError[at] = target;
        info->m_upperLimit[at] = SIMD_INFINITY;
    }
    else if (!lowerBound && predicted > bound)
    {
        float target = info->fps * (gap < 0.0f ? kStopErp * gap : gap);
        if (speed > 0.0f && restitution > 0.0f)
            target = std::min(target, -restitution * speed);
        info->m_constraintError[at] = target;
        info->m_lowerLimit[at] = -SIMD_INFINITY;
    }
}

/// Bullet's hinge holds the axis and drives the motor. Its own limit measures the angle within
/// −π..π and stops it softly, so a fast turn passes the limit and one past ±π wraps round; the
/// limit here is a row of its own on the angle followed across turns (limits may lie up to two
/// turns apart) that stops the turn at the limit within the step. The followed angle starts from
/// Bullet's −π..π reading whenever the constraint is made, when the joint is loaded again or its
/// bodies are rebuilt.
class RevoluteConstraint : public btHingeConstraint {
public:
    RevoluteConstraint(const NxRevoluteJointDesc& desc, btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                       const btTransform& frameB)
        : btHingeConstraint(a, b, HingeFrame(frameA), HingeFrame(frameB)),
          m_Limited((desc.flags & NX_RJF_LIMIT_ENABLED) != 0),
          m_Limit(desc.limit)
    {
        setParam(BT_CONSTRAINT_ERP, kStopErp);
        m_Measured = m_Angle = KitAngle();
    }

    void getInfo1(btConstraintInfo1* info) override
    {
        btHingeConstraint::getInfo1(info);
        if (!m_Limited)
            return;
        const float now = KitAngle();
        m_Angle += std::remainder(now - m_Measured, kFullTurn);
        m_Measured = now;
        m_BaseRows = info->m_numConstraintRows;
        info->m_numConstraintRows += 1;
        info->nub -= 1;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        btHingeConstraint::getInfo2(info);
        if (!m_Limited)
            return;
        const btTransform frameA = getRigidBodyA().getCenterOfMassTransform() * getAFrame();
        const btTransform frameB = getRigidBodyB().getCenterOfMassTransform() * getBFrame();
        const TurnRow turn{getRigidBodyA(), getRigidBodyB(), frameA.getOrigin(), frameB.getOrigin(),
                           frameA.getBasis().getColumn(2), true};
        const float speed = float((turn.b.getAngularVelocity() - turn.a.getAngularVelocity()).dot(turn.axis));
        const bool lower = m_Angle + speed / info->fps < 0.5f * (m_Limit.low.value + m_Limit.high.value);
        const NxJointLimitDesc& limit = lower ? m_Limit.low : m_Limit.high;
        AngleBoundRow(info, m_BaseRows, turn, m_Angle, lower, limit.value, limit.restitution);
    }

    /// The kit's angle followed across turns.
    float FollowedAngle() const { return m_Angle; }

private:
    float KitAngle() { return kHingeSign * float(getHingeAngle()); }

    bool m_Limited;
    NxJointLimitPairDesc m_Limit;
    float m_Measured = 0.0f;
    float m_Angle = 0.0f;
    int m_BaseRows = 0;
};

/// Bullet's generic constraint limits its three Euler angles each on its own, a box of angles.
/// When both swings are limited hard, the swing is held in an elliptical cone instead (both soft,
/// the cone's spring acts as forces, NxD6JointForces): the angle
/// between the frames' x axes at most swing1Limit where the swing turns about y and swing2Limit
/// where it turns about z, a row of its own about the swing's axis, and the constraint's swing
/// angles are left free. The twist stays on Bullet's Euler angle about x, which departs from the
/// twist of a swing-twist split as the swing grows.
class D6Constraint : public btGeneric6DofSpring2Constraint {
public:
    D6Constraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB, bool cone,
                 const NxD6JointDesc& desc)
        : btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ),
          m_Cone(cone),
          m_Anchored(desc.xMotion == NX_D6JOINT_MOTION_LOCKED && desc.yMotion == NX_D6JOINT_MOTION_LOCKED &&
                     desc.zMotion == NX_D6JOINT_MOTION_LOCKED),
          m_Swing1(desc.swing1Limit.value),
          m_Swing2(desc.swing2Limit.value),
          m_Restitution(std::max(desc.swing1Limit.restitution, desc.swing2Limit.restitution))
    {
    }

    void getInfo1(btConstraintInfo1* info) override
    {
        btGeneric6DofSpring2Constraint::getInfo1(info);
        if (!m_Cone)
            return;
        m_BaseRows = info->m_numConstraintRows;
        info->m_numConstraintRows += 1;
        info->nub -= 1;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        btGeneric6DofSpring2Constraint::getInfo2(info);
        if (!m_Cone)
            return;
        const NxSwingCone swing = NxMeasureSwingCone(getCalculatedTransformA().getBasis(),
                                                     getCalculatedTransformB().getBasis(), m_Swing1, m_Swing2);
        const TurnRow turn{getRigidBodyA(), getRigidBodyB(), getCalculatedTransformA().getOrigin(),
                           getCalculatedTransformB().getOrigin(), swing.axis, m_Anchored};
        // No swing, or a half turn, whose axis is undefined: the row holds nothing.
        AngleBoundRow(info, m_BaseRows, turn, swing.defined ? swing.angle : 0.0f, false,
                      swing.defined ? swing.reach : 1.0f, m_Restitution);
    }

private:
    bool m_Cone;
    bool m_Anchored;
    float m_Swing1, m_Swing2;
    float m_Restitution;
    int m_BaseRows = 0;
};

/// Swing limits below this (radians) make no cone: that swing is held as a locked motion.
const float kNarrowestCone = 1e-3f;

bool SwingCone(const NxD6JointDesc& desc, bool soft)
{
    return desc.swing1Motion == NX_D6JOINT_MOTION_LIMITED && desc.swing2Motion == NX_D6JOINT_MOTION_LIMITED &&
           (desc.swing1Limit.spring > 0.0f) == soft && (desc.swing2Limit.spring > 0.0f) == soft &&
           desc.swing1Limit.value >= kNarrowestCone && desc.swing2Limit.value >= kNarrowestCone;
}
}  // namespace

bool NxHardSwingCone(const NxD6JointDesc& desc)
{
    return SwingCone(desc, false);
}

bool NxSoftSwingCone(const NxD6JointDesc& desc)
{
    return SwingCone(desc, true);
}

NxSwingCone NxMeasureSwingCone(const btMatrix3x3& basisA, const btMatrix3x3& basisB, float swing1Limit,
                               float swing2Limit)
{
    NxSwingCone cone;
    const btVector3 xA = basisA.getColumn(0);
    const btVector3 xB = basisB.getColumn(0);
    btVector3 axis = xA.cross(xB);
    const float sine = float(axis.length());
    cone.angle = std::atan2(sine, float(xA.dot(xB)));
    cone.defined = sine >= 1e-6f;
    cone.axis = cone.defined ? axis / sine : basisA.getColumn(1);
    // The swing's axis in A's frame lies in its y-z plane; the cone's reach along it.
    const float y = float(basisA.getColumn(1).dot(cone.axis)), z = float(basisA.getColumn(2).dot(cone.axis));
    cone.reach = 1.0f / std::sqrt(y * y / (swing1Limit * swing1Limit) + z * z / (swing2Limit * swing2Limit));
    const float shares = y * y + z * z;
    cone.swing1Share = shares > 0.0f ? y * y / shares : 1.0f;
    cone.swing2Share = 1.0f - cone.swing1Share;
    return cone;
}

namespace {
btTypedConstraint* MakeD6(const NxD6JointDesc& desc, btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                          const btTransform& frameB)
{
    const bool cone = NxHardSwingCone(desc);
    D6Constraint* c = new D6Constraint(a, b, frameA, frameB, cone, desc);
    for (int axis = 0; axis < 6; ++axis)
        c->setParam(BT_CONSTRAINT_STOP_ERP, kStopErp, axis);
    const float reach = desc.linearLimit.value;
    const uint32_t linear[3] = {desc.xMotion, desc.yMotion, desc.zMotion};
    for (int axis = 0; axis < 3; ++axis)
        SetMotion(*c, axis, linear[axis], -reach, reach, desc.linearLimit.restitution, desc.linearLimit.spring > 0.0f);
    // Bullet's angles are the kit's with the opposite sign, so the twist pair turns round. Bullet
    // has one restitution per angular range: the livelier of the pair's. A soft end of the pair
    // opens the range on its side; its spring acts beyond it.
    const NxJointLimitSoftPairDesc& twist = desc.twistLimit;
    SetMotion(*c, kTwist, desc.twistMotion, twist.high.spring > 0.0f ? -kPI : -twist.high.value,
              twist.low.spring > 0.0f ? kPI : -twist.low.value, std::max(twist.low.restitution, twist.high.restitution),
              twist.low.spring > 0.0f && twist.high.spring > 0.0f);
    // A cone leaves the constraint's swing angles free: its row, or its spring as forces, holds them.
    if (cone || NxSoftSwingCone(desc))
    {
        SetFree(*c, kSwing1);
        SetFree(*c, kSwing2);
        return c;
    }
    SetMotion(*c, kSwing1, desc.swing1Motion, -desc.swing1Limit.value, desc.swing1Limit.value,
              desc.swing1Limit.restitution, desc.swing1Limit.spring > 0.0f);
    SetMotion(*c, kSwing2, desc.swing2Motion, -desc.swing2Limit.value, desc.swing2Limit.value,
              desc.swing2Limit.restitution, desc.swing2Limit.spring > 0.0f);
    return c;
}

bool IsSoft(const NxDistanceJointDesc& desc) { return (desc.flags & NX_DJF_SPRING_ENABLED) && desc.spring.spring > 0.0f; }

/// How far the distance is outside the enforced range (positive beyond the maximum, negative
/// below the minimum), 0 inside it.
float Excess(const NxDistanceJointDesc& desc, float distance)
{
    if ((desc.flags & NX_DJF_MAX_DISTANCE_ENABLED) && distance > desc.maxDistance)
        return distance - desc.maxDistance;
    if ((desc.flags & NX_DJF_MIN_DISTANCE_ENABLED) && distance < desc.minDistance)
        return distance - desc.minDistance;
    return 0.0f;
}

/// The hard bounds of a distance joint: one row along the line between the anchors, whose
/// velocity is the distance's growth. It acts when the distance is outside the range or would
/// leave it within the step, and lets the distance reach the bound exactly.
class DistanceConstraint : public btTypedConstraint {
public:
    DistanceConstraint(const NxDistanceJointDesc& desc, btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                       const btTransform& frameB)
        : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), m_Desc(desc), m_PivotA(frameA.getOrigin()), m_PivotB(frameB.getOrigin())
    {
    }

    void getInfo1(btConstraintInfo1* info) override
    {
        const bool bounded = (m_Desc.flags & (NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED)) != 0;
        info->m_numConstraintRows = bounded && !IsSoft(m_Desc) ? 1 : 0;
        info->nub = 6 - info->m_numConstraintRows;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        const btTransform& a = m_rbA.getCenterOfMassTransform();
        const btTransform& b = m_rbB.getCenterOfMassTransform();
        const btVector3 armA = a.getBasis() * m_PivotA;
        const btVector3 armB = b.getBasis() * m_PivotB;
        const btVector3 d = (b.getOrigin() + armB) - (a.getOrigin() + armA);
        const float distance = float(d.length());
        const btVector3 n = distance > 1e-6f ? d / distance : btVector3(1, 0, 0);
        // Row velocity: (v of anchor B − v of anchor A) · n, with n from A toward B.
        const btVector3 jA = armA.cross(n);
        const btVector3 jB = armB.cross(n);
        for (int i = 0; i < 3; ++i)
        {
            info->m_J1linearAxis[i] = -n[i];
            info->m_J1angularAxis[i] = -jA[i];
            info->m_J2linearAxis[i] = n[i];
            info->m_J2angularAxis[i] = jB[i];
        }
        const float growth = float((m_rbB.getVelocityInLocalPoint(armB) - m_rbA.getVelocityInLocalPoint(armA)).dot(n));
        const float predicted = distance + growth / info->fps;
        // The solver drives the row velocity toward the error: to the bound, or back into the range.
        info->m_lowerLimit[0] = 0.0f;
        info->m_upperLimit[0] = 0.0f;
        if ((m_Desc.flags & NX_DJF_MAX_DISTANCE_ENABLED) && predicted > m_Desc.maxDistance)
        {
            const float gap = m_Desc.maxDistance - distance;
            info->m_constraintError[0] = info->fps * (gap < 0.0f ? kStopErp * gap : gap);
            info->m_lowerLimit[0] = -SIMD_INFINITY;
        }
        else if ((m_Desc.flags & NX_DJF_MIN_DISTANCE_ENABLED) && predicted < m_Desc.minDistance)
        {
            const float gap = m_Desc.minDistance - distance;
            info->m_constraintError[0] = info->fps * (gap > 0.0f ? kStopErp * gap : gap);
            info->m_upperLimit[0] = SIMD_INFINITY;
        }
    }

    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0.0f; }

private:
    NxDistanceJointDesc m_Desc;
    btVector3 m_PivotA, m_PivotB;
};
}  // namespace

btTypedConstraint* NxMakeJointConstraint(const NxJoint& joint, btRigidBody& sideA, btRigidBody& sideB,
                                         const btTransform& frameA, const btTransform& frameB)
{
    NxJoint& kit = const_cast<NxJoint&>(joint);
    if (NxRevoluteJoint* revolute = kit.isRevoluteJoint())
        return new RevoluteConstraint(revolute->Description(), sideA, sideB, frameA, frameB);
    if (NxD6Joint* d6 = kit.isD6Joint())
        return MakeD6(d6->Description(), sideA, sideB, frameA, frameB);
    if (NxDistanceJoint* distance = kit.isDistanceJoint())
        return new DistanceConstraint(distance->Description(), sideA, sideB, frameA, frameB);
    return nullptr;
}

namespace {
void DriveRevolute(const NxRevoluteJointDesc& desc, btHingeConstraint& hinge, btRigidBody& sideA, btRigidBody& sideB,
                   const btTransform& frameA, float elapsedTime)
{
    // The relative turning speed about the axis, in the kit's sense of the angle.
    const btVector3 axis = (sideA.getCenterOfMassTransform().getBasis() * frameA.getBasis()).getColumn(0);
    const float speed = float((sideB.getAngularVelocity() - sideA.getAngularVelocity()).dot(axis));
    bool motor = (desc.flags & NX_RJF_MOTOR_ENABLED) != 0;
    // A free-spinning motor only drives: it lets a hinge that turns at its target or beyond (in the
    // target's direction) run on instead of braking it, and with a target of 0 it has nothing to do.
    if (motor && desc.motor.freeSpin)
    {
        const float target = desc.motor.velTarget;
        motor = target > 0.0f ? speed < target : target < 0.0f ? speed > target : false;
    }
    hinge.enableAngularMotor(motor, kHingeSign * desc.motor.velTarget, desc.motor.maxForce * elapsedTime);
    if (!(desc.flags & NX_RJF_SPRING_ENABLED))
        return;
    // τ = spring × (target − angle) − damper × the relative turning speed, about the axis.
    const float angle = kHingeSign * float(hinge.getHingeAngle());
    const float torque = desc.spring.spring * (desc.spring.targetValue - angle) - desc.spring.damper * speed;
    if (sideB.getInvMass() > 0.0f)
    {
        sideB.applyTorque(axis * torque);
        sideB.activate(true);
    }
    if (sideA.getInvMass() > 0.0f)
    {
        sideA.applyTorque(axis * -torque);
        sideA.activate(true);
    }
}

float PullDistance(const NxDistanceJointDesc& desc, btRigidBody& sideA, btRigidBody& sideB, const btTransform& frameA,
                   const btTransform& frameB)
{
    if (!IsSoft(desc))
        return 0.0f;
    const btTransform& a = sideA.getCenterOfMassTransform();
    const btTransform& b = sideB.getCenterOfMassTransform();
    const btVector3 armA = a.getBasis() * frameA.getOrigin();
    const btVector3 armB = b.getBasis() * frameB.getOrigin();
    const btVector3 d = (b.getOrigin() + armB) - (a.getOrigin() + armA);
    const float length = float(d.length());
    const float excess = Excess(desc, length);
    if (excess == 0.0f || length <= 1e-6f)
        return 0.0f;
    const btVector3 n = d / length;
    const btVector3 velocityA = sideA.getVelocityInLocalPoint(armA);
    const btVector3 velocityB = sideB.getVelocityInLocalPoint(armB);
    const float growth = float((velocityB - velocityA).dot(n));
    // Side B is pulled back toward A when stretched, pushed away when compressed.
    const btVector3 force = n * -(desc.spring.spring * excess + desc.spring.damper * growth);
    if (sideB.getInvMass() > 0.0f)
    {
        sideB.applyForce(force, armB);
        sideB.activate(true);
    }
    if (sideA.getInvMass() > 0.0f)
    {
        sideA.applyForce(-force, armA);
        sideA.activate(true);
    }
    return float(force.length());
}
}  // namespace

NxJointDriveLoad NxApplyJointDrives(const NxJoint& joint, btTypedConstraint& constraint, btRigidBody& sideA,
                                    btRigidBody& sideB, const btTransform& frameA, const btTransform& frameB,
                                    float elapsedTime)
{
    NxJoint& kit = const_cast<NxJoint&>(joint);
    NxJointDriveLoad load;
    if (NxRevoluteJoint* revolute = kit.isRevoluteJoint())
        DriveRevolute(revolute->Description(), static_cast<btHingeConstraint&>(constraint), sideA, sideB, frameA,
                      elapsedTime);
    else if (NxDistanceJoint* distance = kit.isDistanceJoint())
        load.force = PullDistance(distance->Description(), sideA, sideB, frameA, frameB);
    else if (NxD6Joint* d6 = kit.isD6Joint())
        load = NxApplyD6JointForces(d6->Description(), static_cast<btGeneric6DofSpring2Constraint&>(constraint), sideA,
                                    sideB, elapsedTime);
    return load;
}

namespace {
/// Moves a body so that its centre of mass lies at `centre`, and takes from its velocities their
/// parts relative to the other side along the move and about the turn: what the solver gave it
/// to close the drift would carry it past the joint now that the drift is gone.
void PutBack(btRigidBody& body, const btTransform& centre, const btVector3& anchorBefore, const btVector3& anchorAfter,
             const btVector3& otherAnchorVelocity, const btVector3& otherSpin, const btQuaternion& turn)
{
    btVector3 move = anchorAfter - anchorBefore;
    body.setCenterOfMassTransform(centre);
    if (move.length2() > 1e-12f)
    {
        move.normalize();
        const btVector3 arm = anchorAfter - centre.getOrigin();
        const float along = float((body.getVelocityInLocalPoint(arm) - otherAnchorVelocity).dot(move));
        body.setLinearVelocity(body.getLinearVelocity() - move * along);
    }
    const btVector3 turnAxis = turn.getAxis();
    if (turn.getAngle() > 1e-6f && turnAxis.length2() > 0.5f)
    {
        const float about = float((body.getAngularVelocity() - otherSpin).dot(turnAxis));
        body.setAngularVelocity(body.getAngularVelocity() - turnAxis * about);
    }
    body.activate(true);
}
}  // namespace

namespace {
/// Puts the frames of a joint back together when B's frame drifted past the distance from where
/// the joint lets it be relative to A's (`allowed`) or turned past the angle from the rotation it
/// lets it have: actor 0's body (B) is moved when it is dynamic, else actor 1's.
void PutFramesBack(btRigidBody& sideA, btRigidBody& sideB, const btTransform& offsetA, const btTransform& offsetB,
                   const btVector3& allowed, const btQuaternion& allowedRotation, float distance, float angle)
{
    const bool moveB = sideB.getInvMass() > 0.0f;
    if (!moveB && !(sideA.getInvMass() > 0.0f))
        return;
    const btTransform frameA = sideA.getCenterOfMassTransform() * offsetA;
    const btTransform frameB = sideB.getCenterOfMassTransform() * offsetB;
    const btTransform relative = frameA.inverse() * frameB;
    const btVector3 position = relative.getOrigin();
    const btQuaternion rotation = relative.getRotation();
    const bool far = float((allowed - position).length()) > distance;
    const bool turned = float(rotation.angleShortestPath(allowedRotation)) > angle;
    if (!far && !turned)
        return;
    const btTransform wanted(turned ? allowedRotation : rotation, far ? allowed : position);
    if (moveB)
    {
        const btTransform put = frameA * wanted;
        const btVector3 otherVelocity = sideA.getVelocityInLocalPoint(put.getOrigin() - sideA.getCenterOfMassPosition());
        PutBack(sideB, put * offsetB.inverse(), frameB.getOrigin(), put.getOrigin(), otherVelocity,
                sideA.getAngularVelocity(), put.getRotation() * frameB.getRotation().inverse());
    }
    else
    {
        const btTransform put = frameB * wanted.inverse();
        const btVector3 otherVelocity = sideB.getVelocityInLocalPoint(put.getOrigin() - sideB.getCenterOfMassPosition());
        PutBack(sideA, put * offsetA.inverse(), frameA.getOrigin(), put.getOrigin(), otherVelocity,
                sideB.getAngularVelocity(), put.getRotation() * frameA.getRotation().inverse());
    }
}

/// A hinge holds its anchors together and lets B turn about the axis only (its frames' z).
void ProjectRevolute(const NxRevoluteJointDesc& desc, btHingeConstraint& hinge, btRigidBody& sideA,
                     btRigidBody& sideB)
{
    const btTransform frameA = sideA.getCenterOfMassTransform() * hinge.getAFrame();
    const btTransform frameB = sideB.getCenterOfMassTransform() * hinge.getBFrame();
    const btQuaternion rotation = (frameA.inverse() * frameB).getRotation();
    btQuaternion twist(0.0f, 0.0f, rotation.z(), rotation.w());
    const btQuaternion allowed = twist.length2() > 1e-12f ? twist.normalized() : btQuaternion::getIdentity();
    PutFramesBack(sideA, sideB, hinge.getAFrame(), hinge.getBFrame(), btVector3(0, 0, 0), allowed,
                  desc.projectionDistance, desc.projectionAngle);
}

void ProjectD6(const NxD6JointDesc& desc, btGeneric6DofSpring2Constraint& c, btRigidBody& sideA, btRigidBody& sideB)
{
    const btTransform frameA = sideA.getCenterOfMassTransform() * c.getFrameOffsetA();
    const btTransform frameB = sideB.getCenterOfMassTransform() * c.getFrameOffsetB();
    const btTransform relative = frameA.inverse() * frameB;

    // Where the joint lets B's frame be relative to A's: locked axes at 0, limited ones within
    // the linear limit's reach, free ones where they are.
    const btVector3 position = relative.getOrigin();
    btVector3 allowed = position;
    const uint32_t linear[3] = {desc.xMotion, desc.yMotion, desc.zMotion};
    float limitedSquared = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        if (linear[i] == NX_D6JOINT_MOTION_LOCKED)
            allowed[i] = 0.0f;
        else if (linear[i] == NX_D6JOINT_MOTION_LIMITED)
            limitedSquared += float(position[i] * position[i]);
    }
    const float reach = desc.linearLimit.value;
    if (limitedSquared > reach * reach)
        for (int i = 0; i < 3; ++i)
            if (linear[i] == NX_D6JOINT_MOTION_LIMITED)
                allowed[i] *= reach / std::sqrt(limitedSquared);
    // Turns: all locked, none is allowed; swings locked, only the twist about x. Limited turns
    // are left to the solver.
    const btQuaternion rotation = relative.getRotation();
    btQuaternion allowedRotation = rotation;
    const bool swingsLocked =
        desc.swing1Motion == NX_D6JOINT_MOTION_LOCKED && desc.swing2Motion == NX_D6JOINT_MOTION_LOCKED;
    if (swingsLocked && desc.twistMotion == NX_D6JOINT_MOTION_LOCKED)
        allowedRotation = btQuaternion::getIdentity();
    else if (swingsLocked)
    {
        btQuaternion twist(rotation.x(), 0.0f, 0.0f, rotation.w());
        allowedRotation = twist.length2() > 1e-12f ? twist.normalized() : btQuaternion::getIdentity();
    }
    PutFramesBack(sideA, sideB, c.getFrameOffsetA(), c.getFrameOffsetB(), allowed, allowedRotation,
                  desc.projectionDistance, desc.projectionAngle);
}
}  // namespace

void NxProjectJoint(const NxJoint& joint, btTypedConstraint& constraint, btRigidBody& sideA, btRigidBody& sideB)
{
    NxJoint& kit = const_cast<NxJoint&>(joint);
    if (NxRevoluteJoint* revolute = kit.isRevoluteJoint())
    {
        if (revolute->Description().projectionMode == NX_JPM_POINT_MINDIST)
            ProjectRevolute(revolute->Description(), static_cast<btHingeConstraint&>(constraint), sideA, sideB);
    }
    else if (NxD6Joint* d6 = kit.isD6Joint())
    {
        if (d6->Description().projectionMode == NX_JPM_POINT_MINDIST)
            ProjectD6(d6->Description(), static_cast<btGeneric6DofSpring2Constraint&>(constraint), sideA, sideB);
    }
}
