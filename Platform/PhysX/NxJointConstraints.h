// Kit joints as Bullet constraints. Bullet's side A is the joint's actor 1 (or the world) and
// side B its actor 0, so that Bullet's angles are actor 0's turn relative to actor 1. Frames are
// in each side's Bullet body space; x is the joint axis, y the normal.
#pragma once

#include <btBulletDynamicsCommon.h>

class NxJoint;
class NxD6JointDesc;

/// The constraint of a simulating joint, made with Bullet's allocator; null when the joint's type
/// has none.
btTypedConstraint* NxMakeJointConstraint(const NxJoint& joint, btRigidBody& sideA, btRigidBody& sideB,
                                         const btTransform& frameA, const btTransform& frameB);

/// The swing of a six-degree-of-freedom joint: the angle (0..π) between frame A's and frame B's
/// x axes, the unit axis B turned about (in A's y-z plane; A's y when the swing has no axis), and
/// how far the elliptical cone of the two swing limits (radians; swing 1 about y, swing 2 about
/// z) reaches along that axis.
struct NxSwingCone {
    float angle;
    btVector3 axis;
    float reach;
    /// Weights of the swing 1 and swing 2 limits at this axis (their squared shares, summing to 1).
    float swing1Share;
    float swing2Share;
    bool defined;
};
NxSwingCone NxMeasureSwingCone(const btMatrix3x3& basisA, const btMatrix3x3& basisB, float swing1Limit,
                               float swing2Limit);
/// Whether the joint holds its swing in an elliptical cone: both swings limited, neither narrower
/// than a thousandth of a radian, and both hard (the cone is a constraint row) or both soft (the
/// cone's spring acts as forces beyond it); otherwise each swing is limited on its own angle.
bool NxHardSwingCone(const NxD6JointDesc& desc);
bool NxSoftSwingCone(const NxD6JointDesc& desc);

/// The sizes of the force and the torque a joint's drives and springs applied for a step; they
/// count toward its break limits beside the constraint's own.
struct NxJointDriveLoad {
    float force = 0.0f;
    float torque = 0.0f;
};

/// Before each step of elapsedTime: a revolute joint's motor (its force as the step's impulse)
/// and spring (a torque about the axis on both sides); a soft distance joint's pull outside its
/// range (a force at each anchor along the line between them); a six-degree-of-freedom joint's
/// soft limits and drives. Answers the forces and torques applied as forces.
NxJointDriveLoad NxApplyJointDrives(const NxJoint& joint, btTypedConstraint& constraint, btRigidBody& sideA, btRigidBody& sideB,
                         const btTransform& frameA, const btTransform& frameB, float elapsedTime);

/// After each step: a revolute or six-degree-of-freedom joint with point projection whose frames
/// drifted further apart than its projection distance (along its locked and limited motions; a
/// hinge's anchors) or turned further than its projection angle (about its locked turns; a hinge's
/// turn off its axis) is put back onto the joint. The
/// body of actor 0 is moved when it is dynamic, else that of actor 1; the velocity that would
/// carry it away again is taken off.
void NxProjectJoint(const NxJoint& joint, btTypedConstraint& constraint, btRigidBody& sideA, btRigidBody& sideB);
