// Revolute joints on Bullet's hinge, six-degree-of-freedom joints on its generic spring constraint
// (soft limits and drives as forces, NxD6JointForces); distance joints on a constraint of their
// own along the line between the anchors, with the soft range's spring applied as forces.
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

btGeneric6DofSpring2Constraint* MakeGeneric(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                            const btTransform& frameB)
{
    btGeneric6DofSpring2Constraint* c = new btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ);
    for (int axis = 0; axis < 6; ++axis)
        c->setParam(BT_CONSTRAINT_STOP_ERP, kStopErp, axis);
    return c;
}

/// Bullet's hinge turns about its frames' z axis from their x axis: the kit frame's columns
/// (axis, normal, axis × normal) become (normal, axis × normal, axis).
btTransform HingeFrame(const btTransform& frame)
{
    const btMatrix3x3& m = frame.getBasis();
    btMatrix3x3 basis(m[0][1], m[0][2], m[0][0], m[1][1], m[1][2], m[1][0], m[2][1], m[2][2], m[2][0]);
    return btTransform(basis, frame.getOrigin());
}

btTypedConstraint* MakeRevolute(const NxRevoluteJointDesc& desc, btRigidBody& a, btRigidBody& b,
                                const btTransform& frameA, const btTransform& frameB)
{
    btHingeConstraint* c = new btHingeConstraint(a, b, HingeFrame(frameA), HingeFrame(frameB));
    c->setParam(BT_CONSTRAINT_ERP, kStopErp);
    if (desc.flags & NX_RJF_LIMIT_ENABLED)
    {
        const float low = desc.limit.low.value, high = desc.limit.high.value;
        if (high - low < kFullTurn)
            // Bullet has one restitution per limit pair: the livelier of the two.
            c->setLimit(kHingeSign * std::clamp(high, -kPI, kPI), kHingeSign * std::clamp(low, -kPI, kPI), 0.9f, 0.3f,
                        1.0f - std::max(desc.limit.low.restitution, desc.limit.high.restitution));
    }
    return c;
}

btTypedConstraint* MakeD6(const NxD6JointDesc& desc, btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                          const btTransform& frameB)
{
    btGeneric6DofSpring2Constraint* c = MakeGeneric(a, b, frameA, frameB);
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
        return MakeRevolute(revolute->Description(), sideA, sideB, frameA, frameB);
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
    hinge.enableAngularMotor((desc.flags & NX_RJF_MOTOR_ENABLED) != 0, kHingeSign * desc.motor.velTarget,
                             desc.motor.maxForce * elapsedTime);
    if (!(desc.flags & NX_RJF_SPRING_ENABLED))
        return;
    // τ = spring × (target − angle) − damper × the relative turning speed, about the axis.
    const btVector3 axis = (sideA.getCenterOfMassTransform().getBasis() * frameA.getBasis()).getColumn(0);
    const float angle = kHingeSign * float(hinge.getHingeAngle());
    const float speed = float((sideB.getAngularVelocity() - sideA.getAngularVelocity()).dot(axis));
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
