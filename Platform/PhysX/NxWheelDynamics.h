// The kit's wheel model, run by the scene's dynamics before each step for every awake dynamic
// body that carries wheel shapes. Each wheel casts its suspension ray from its position along its
// actor's −Y over radius + suspension travel, past its own actor and triggers. On a hit the
// ground pushes the body along its normal at the contact with the suspension's load: the spring on
// the compression beyond the target position (a fraction of the travel) plus the damper on the
// compression speed. The two tire functions turn the slip velocities (lateral: across the wheel;
// longitudinal: along it less the rim's speed) into forces at the contact, and the longitudinal
// one spins the wheel with its inverse mass (a ring of that mass at the radius). The tire forces
// grow with the suspension's load: a function's value is the force at the nominal load, the
// wheel's share of the body's weight (its mass times the gravity over its number of wheels).
// Motor and brake torques act on the spin; the steer angle turns the wheel about the actor's Y.
// Approximations of these dynamics: the tire functions always take slip velocities, whatever the
// wheel flags say, and no contact-modification callback is called; no force exceeds what would
// remove the slip within the step (shared among the wheels in contact), and springs and dampers
// stiffer than the step can follow act at that bound. Main thread only (the scene's own thread).
#pragma once

class btRigidBody;
class NxActor;

/// The Bullet body of another actor (the ground a wheel stands on); null when it has none.
typedef btRigidBody* (*NxWheelGroundBody)(void* context, NxActor& actor);

/// The step's suspension and tire forces of the actor's wheels on its body (and on a dynamic
/// ground's), and their spin.
void NxApplyWheelForces(NxActor& actor, btRigidBody& body, float elapsedTime, NxWheelGroundBody groundBody,
                        void* context);
