// The parts of a six-degree-of-freedom joint that Bullet's generic constraint does not give, as
// forces and torques before each step: the soft limits and the six drives. The constraint's side A
// is the joint's actor 1 (or the world), side B its actor 0.
#pragma once

#include "Platform/PhysX/NxJointConstraints.h"

class btGeneric6DofSpring2Constraint;
class NxD6JointDesc;

/// Applies the step's soft-limit and drive forces to both sides and answers their sizes. A spring
/// or damping stiffer than the step can follow (beyond the body's effective mass over the step's
/// square, or over the step) acts at that bound instead.
NxJointDriveLoad NxApplyD6JointForces(const NxD6JointDesc& desc, btGeneric6DofSpring2Constraint& constraint,
                                      btRigidBody& sideA, btRigidBody& sideB, float elapsedTime);
