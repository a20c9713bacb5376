// A scene's rigid-body dynamics: a Bullet world mirroring the scene's actors. Each actor with
// solid shapes is one Bullet body over a compound of its shapes (static, kinematic or dynamic
// as the actor is), each trigger shape a collision object of its own that follows its actor. A
// step brings the mirror up to date with the kit's actors (shapes, poses, mass, body flags,
// velocities, forces, wake state), steps it (a 0 s step only detects), writes the results back
// into the actors, and diffs the touching pairs and trigger overlaps of the step against the
// previous step's into the events the scene's reports receive. Each simulating joint is a Bullet
// constraint between its actors' bodies, checked against its break limits after the step. Wheel
// shapes take no part in Bullet: their suspension and tires push their body before each step
// (NxWheelDynamics). With continuous detection on (SDK parameter NX_CONTINUOUS_CD), a moving
// body sweeps its shapes' skeletons along its motion (SweptDynamicsWorld). Every allocation goes through the kit's allocator. Main thread only (the
// scene's own thread).
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxKitServices.h"

class NxActor;
class NxJoint;
class NxScene;
class NxShape;

class NxSceneDynamics {
public:
    NxSceneDynamics(NxScene& scene, NxUserAllocator& allocator);
    ~NxSceneDynamics();
    NxSceneDynamics(const NxSceneDynamics&) = delete;
    NxSceneDynamics& operator=(const NxSceneDynamics&) = delete;

    /// One step of elapsedTime seconds; the step's reports wait for DeliverReports.
    void Step(float elapsedTime);
    /// Hands the reports of the last step to the scene's installed trigger and contact reports.
    void DeliverReports();

    /// The actor goes away: its mirror and every pair that names it are dropped without events.
    void ActorReleased(NxActor& actor);
    /// The joint goes away: its constraint with it.
    void JointReleased(NxJoint& joint);
    /// The shape goes away: its pairs are dropped without events.
    void ShapeReleased(NxShape& shape);

    struct Impl;

private:
    Impl* m_Impl;
};

/// Bullet's allocations go through the allocator the kit uses at the time of each call.
void NxRouteDynamicsAllocations();
