// An actor of a scene: a pose and its shapes, static or (with a body) dynamic. The actor holds
// the body's state; the scene's dynamics simulate it when the scene steps (kinematic targets are
// reached at the step, forces of the force and acceleration modes act over it).
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxActorDesc.h"
#include "Platform/PhysX/NxKitServices.h"
#include "Platform/PhysX/NxMath.h"

class NxScene;
class NxShape;
class NxShapeDesc;

enum NxForceMode {
    NX_FORCE = 0,
    NX_IMPULSE = 1,
    NX_VELOCITY_CHANGE = 2,
    NX_SMOOTH_IMPULSE = 3,
    NX_SMOOTH_VELOCITY_CHANGE = 4,
    NX_ACCELERATION = 5
};

class NxActor {
public:
    NxActor(NxScene& scene, const NxActorDesc& desc, NxUserAllocator& allocator);
    ~NxActor();
    NxActor(const NxActor&) = delete;
    NxActor& operator=(const NxActor&) = delete;

    NxScene& getScene() const { return m_Scene; }
    bool isDynamic() const { return m_IsDynamic; }
    const char* getName() const { return m_Name; }

    const NxPose& getGlobalPose() const { return m_Pose; }
    void setGlobalPose(const NxPose& pose);
    Vector3f getGlobalPosition() const { return m_Pose.position; }
    void setGlobalPosition(const Vector3f& position);
    Quaternionf getGlobalOrientationQuat() const { return m_Pose.GetRotation(); }
    void setGlobalOrientationQuat(const Quaternionf& rotation);
    /// Kinematic actors only: the target reached at the next step.
    void moveGlobalPose(const NxPose& pose);
    void moveGlobalPosition(const Vector3f& position);
    void moveGlobalOrientationQuat(const Quaternionf& rotation);

    uint32_t getNbShapes() const { return uint32_t(m_Shapes.size()); }
    NxShape* const* getShapes() const { return m_Shapes.data(); }
    /// Null (nothing created) for an invalid descriptor; planes are refused on dynamic actors.
    NxShape* createShape(const NxShapeDesc& desc);
    void releaseShape(NxShape& shape);

    void setGroup(uint16_t group) { m_Group = group; }
    uint16_t getGroup() const { return m_Group; }

    // Body state; on a static actor the setters report an error and the getters answer zero.
    void setLinearVelocity(const Vector3f& velocity);
    Vector3f getLinearVelocity() const { return m_Body.linearVelocity; }
    void setAngularVelocity(const Vector3f& velocity);
    Vector3f getAngularVelocity() const { return m_Body.angularVelocity; }
    void setMass(float mass);
    float getMass() const { return m_Body.mass; }
    void setMassSpaceInertiaTensor(const Vector3f& inertia);
    Vector3f getMassSpaceInertiaTensor() const { return m_Body.massSpaceInertia; }
    void setCMassOffsetLocalPosition(const Vector3f& offset);
    Vector3f getCMassLocalPosition() const { return m_Body.massLocalPose.position; }
    /// Mass, centre of mass and inertia from the shapes that are not triggers: with totalMass > 0 the
    /// densities are scaled to reach it, else density is used. False when no shape has a volume.
    bool updateMassFromShapes(float density, float totalMass);
    void setLinearDamping(float damping);
    float getLinearDamping() const { return m_Body.linearDamping; }
    void setAngularDamping(float damping);
    float getAngularDamping() const { return m_Body.angularDamping; }
    void setMaxAngularVelocity(float velocity);
    float getMaxAngularVelocity() const { return m_Body.maxAngularVelocity; }
    void setSleepLinearVelocity(float velocity);
    void setSleepAngularVelocity(float velocity);
    void setSolverIterationCount(uint32_t count);
    uint32_t getSolverIterationCount() const { return m_Body.solverIterationCount; }
    void raiseBodyFlag(NxBodyFlag flag);
    void clearBodyFlag(NxBodyFlag flag);
    bool readBodyFlag(NxBodyFlag flag) const { return (m_Body.flags & flag) != 0; }
    uint32_t getBodyFlags() const { return m_Body.flags; }
    /// Copies the body into desc; false for a static actor.
    bool saveBodyToDesc(NxBodyDesc& desc) const;

    bool isSleeping() const { return m_IsDynamic && m_Body.wakeUpCounter <= 0.0f; }
    void wakeUp(float wakeCounterValue = 0.4f);
    void putToSleep();

    /// Force and acceleration act over the next step; impulses and velocity changes change the
    /// velocity at once. Each wakes the body when asked; kinematic and static actors take none.
    void addForce(const Vector3f& force, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addLocalForce(const Vector3f& force, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addTorque(const Vector3f& torque, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addLocalTorque(const Vector3f& torque, NxForceMode mode = NX_FORCE, bool wakeup = true);

    /// Called by the scene's step: applies a pending kinematic target; true when there was one.
    bool Step(float elapsedTime);
    /// The scene's dynamics take the world force and torque gathered since the last step.
    void TakePendingForces(Vector3f& force, Vector3f& torque);
    /// The scene's dynamics write the step's results back.
    void SetSimulatedState(const NxPose& pose, const Vector3f& linear, const Vector3f& angular, float wakeUpCounter);
    /// Creation order within the scene, so that reports come in an order independent of addresses.
    uint32_t getSerial() const { return m_Serial; }

    void* userData = nullptr;

private:
    bool CheckDynamic(const char* operation) const;
    void ReleaseShapes();

    NxScene& m_Scene;
    NxUserAllocator& m_Allocator;
    NxPose m_Pose;
    NxBodyDesc m_Body;
    bool m_IsDynamic;
    bool m_HasKinematicTarget = false;
    NxPose m_KinematicTarget;
    uint16_t m_Group;
    uint32_t m_Serial;
    Vector3f m_PendingForce;
    Vector3f m_PendingTorque;
    const char* m_Name;
    nxkit::Array<NxShape*> m_Shapes;
};
