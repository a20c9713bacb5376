// Joint descriptions: the part every joint shares (its two actors, a local frame on each, break
// limits, flags and user data) and the revolute, distance and six-degree-of-freedom joints.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxSpringDesc.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

class NxActor;

enum NxJointType { NX_JOINT_REVOLUTE = 1, NX_JOINT_DISTANCE = 6, NX_JOINT_D6 = 9 };

/// Unbound: not simulated (an actor it named was released); simulating; broken by a break limit.
enum NxJointState { NX_JS_UNBOUND = 0, NX_JS_SIMULATING = 1, NX_JS_BROKEN = 2 };

enum NxJointFlag { NX_JF_COLLISION_ENABLED = 1 << 0, NX_JF_VISUALIZATION = 1 << 1 };

/// The largest finite float: break limits of this size never break a joint.
inline constexpr float NX_MAX_REAL = 3.40282347e38f;

/// A hard limit: the value, the restitution at it (0 to 1) and its hardness (0 to 1).
struct NxJointLimitDesc {
    float value = 0.0f;
    float restitution = 0.0f;
    float hardness = 1.0f;
};

struct NxJointLimitPairDesc {
    NxJointLimitDesc low;
    NxJointLimitDesc high;
};

/// A velocity motor: the velocity it drives toward, the largest force (torque) it may use, and
/// free spin (it only accelerates, never brakes). The dynamics here also brake with free spin.
struct NxMotorDesc {
    float velTarget = NX_MAX_REAL;
    float maxForce = 0.0f;
    uint32_t freeSpin = 0;
};

/// A limit of a six-degree-of-freedom motion: its extent, the restitution at it, and a spring and
/// damper. With a positive spring the limit is soft: beyond it the spring pulls the motion back
/// (restitution then plays no part); otherwise it is hard.
struct NxJointLimitSoftDesc {
    float value = 0.0f;
    float restitution = 0.0f;
    float spring = 0.0f;
    float damping = 0.0f;
};

struct NxJointLimitSoftPairDesc {
    NxJointLimitSoftDesc low;
    NxJointLimitSoftDesc high;
};

/// Frame i is (anchor, axis, normal) in the space of actor i, or of the world when actor i is null
/// (at most one of them is). maxForce and maxTorque are break limits: the joint breaks in a step
/// whose constraint impulse exceeds maxForce × step (the angular impulse about the anchor
/// exceeding maxTorque × step likewise).
class NxJointDesc {
public:
    NxActor* actor[2] = {nullptr, nullptr};
    Vector3f localNormal[2] = {Vector3f(0, 1, 0), Vector3f(0, 1, 0)};
    Vector3f localAxis[2] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    Vector3f localAnchor[2];
    float maxForce = NX_MAX_REAL;
    float maxTorque = NX_MAX_REAL;
    void* userData = nullptr;
    const char* name = nullptr;
    uint32_t jointFlags = NX_JF_VISUALIZATION;

    NxJointType getType() const { return m_Type; }
    /// Two different actors, at least one of them dynamic; unit axes and normals perpendicular to each other;
    /// finite anchors; positive break limits.
    bool isValid() const;

protected:
    explicit NxJointDesc(NxJointType type) : m_Type(type) {}

private:
    NxJointType m_Type;
};

enum NxRevoluteJointFlag { NX_RJF_LIMIT_ENABLED = 1 << 0, NX_RJF_MOTOR_ENABLED = 1 << 1, NX_RJF_SPRING_ENABLED = 1 << 2 };
enum NxJointProjectionMode { NX_JPM_NONE = 0, NX_JPM_POINT_MINDIST = 1 };

/// Rotation about the axis only. Angles in radians, relative to the frames' normals; limits,
/// motor and spring act when their flag is set. The limits hold the angle followed across turns,
/// so that they may lie more than a turn apart.
class NxRevoluteJointDesc : public NxJointDesc {
public:
    NxRevoluteJointDesc() : NxJointDesc(NX_JOINT_REVOLUTE) {}
    void setToDefault() { *this = NxRevoluteJointDesc(); }
    /// The common part; ordered limits, restitutions and hardness within 0..1, a motor force and
    /// spring values that are not negative, projection values that are not negative.
    bool isValid() const;

    NxJointLimitPairDesc limit;
    NxMotorDesc motor;
    NxSpringDesc spring;
    float projectionDistance = 1.0f;
    float projectionAngle = 0.0872f;
    uint32_t flags = 0;
    uint32_t projectionMode = NX_JPM_NONE;
};

enum NxDistanceJointFlag {
    NX_DJF_MAX_DISTANCE_ENABLED = 1 << 0,
    NX_DJF_MIN_DISTANCE_ENABLED = 1 << 1,
    NX_DJF_SPRING_ENABLED = 1 << 2
};

/// Keeps the distance between the two anchors within minDistance..maxDistance. With the spring
/// flag and a positive spring the range is soft: outside it the spring and damper pull the anchors
/// back along the line between them; otherwise the enabled bounds are hard.
class NxDistanceJointDesc : public NxJointDesc {
public:
    NxDistanceJointDesc() : NxJointDesc(NX_JOINT_DISTANCE) {}
    void setToDefault() { *this = NxDistanceJointDesc(); }
    /// The common part; distances not negative and ordered when both are enforced; spring and
    /// damper not negative.
    bool isValid() const;

    float maxDistance = 0.0f;
    float minDistance = 0.0f;
    NxSpringDesc spring;
    uint32_t flags = 0;
};

enum NxD6JointMotion { NX_D6JOINT_MOTION_LOCKED = 0, NX_D6JOINT_MOTION_LIMITED = 1, NX_D6JOINT_MOTION_FREE = 2 };

/// Bits of a drive's type: toward the target position (spring), toward the target velocity
/// (damping). A position drive alone damps toward rest; without either bit the drive is off.
enum NxD6JointDriveType { NX_D6JOINT_DRIVE_POSITION = 1 << 0, NX_D6JOINT_DRIVE_VELOCITY = 1 << 1 };

/// A drive: force = spring × (target position − position) + damping × (target velocity −
/// velocity), at most forceLimit (a torque for the angular drives).
struct NxJointDriveDesc {
    uint32_t driveType = 0;
    float spring = 0.0f;
    float damping = 0.0f;
    float forceLimit = NX_MAX_REAL;
};

/// The slerp drive turns the whole rotation toward the target; without it the twist drive acts
/// about the axis and the swing drive about the two others.
enum NxD6JointFlag { NX_D6JOINT_SLERP_DRIVE = 1 << 0 };

/// Six motions along and about the joint frame: x is the axis, y the normal, z their cross
/// product; twist turns about x, swing1 about y, swing2 about z. A limited linear motion stays
/// within ±linearLimit.value on each limited axis, a limited twist within the twist pair, limited
/// swings within ±their value (radians). For a turn about one axis the angle is that of actor 0's
/// frame relative to actor 1's. Two hard-limited swings hold the angle between the frames' x axes
/// within an elliptical cone (swing1's value where the swing turns about y, swing2's where it
/// turns about z). Otherwise the dynamics here measure compound turns as Euler angles: turning
/// actor 1's frame relative to actor 0's about x, then y, then z by −twist, −swing1 and −swing2;
/// then a swing1 limit of π/2 or more and swing2 and twist ranges of a full turn do not limit.
/// Drive targets are those of actor 0's frame relative to actor 1's, in actor 1's frame: position,
/// orientation, linear and angular velocity. Point projection puts a joint that drifted past its
/// projection distance or angle back onto its frames after the step.
class NxD6JointDesc : public NxJointDesc {
public:
    NxD6JointDesc() : NxJointDesc(NX_JOINT_D6) {}
    void setToDefault() { *this = NxD6JointDesc(); }
    /// The common part; motions 0 to 2; limit values, springs and dampings not negative, an
    /// ordered twist pair within −π..π, restitutions within 0..1; drive types 0 to 3 with springs,
    /// dampings and force limits not negative; finite targets and a non-zero orientation (taken
    /// normalised); projection values not negative.
    bool isValid() const;

    uint32_t xMotion = NX_D6JOINT_MOTION_FREE;
    uint32_t yMotion = NX_D6JOINT_MOTION_FREE;
    uint32_t zMotion = NX_D6JOINT_MOTION_FREE;
    uint32_t swing1Motion = NX_D6JOINT_MOTION_FREE;
    uint32_t swing2Motion = NX_D6JOINT_MOTION_FREE;
    uint32_t twistMotion = NX_D6JOINT_MOTION_FREE;
    NxJointLimitSoftDesc linearLimit;
    NxJointLimitSoftDesc swing1Limit;
    NxJointLimitSoftDesc swing2Limit;
    NxJointLimitSoftPairDesc twistLimit;
    NxJointDriveDesc xDrive;
    NxJointDriveDesc yDrive;
    NxJointDriveDesc zDrive;
    NxJointDriveDesc swingDrive;
    NxJointDriveDesc twistDrive;
    NxJointDriveDesc slerpDrive;
    Vector3f drivePosition;
    Quaternionf driveOrientation = Quaternionf::identity;
    Vector3f driveLinearVelocity;
    Vector3f driveAngularVelocity;
    uint32_t projectionMode = NX_JPM_NONE;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872f;
    uint32_t flags = 0;
};
