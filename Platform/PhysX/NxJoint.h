// A joint of a scene between two actors (or an actor and the world): its description, its state
// and its user data. The scene's dynamics hold the two actors to the description while it
// simulates, and break it when a step's constraint impulse exceeds its break limits.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxJointDesc.h"

class NxDistanceJoint;
class NxD6Joint;
class NxRevoluteJoint;
class NxScene;

class NxJoint {
public:
    virtual ~NxJoint() = default;
    NxJoint(const NxJoint&) = delete;
    NxJoint& operator=(const NxJoint&) = delete;

    NxScene& getScene() const { return m_Scene; }
    NxJointType getType() const { return m_Type; }
    NxJointState getState() const { return m_State; }
    void getActors(NxActor** actor0, NxActor** actor1) const;
    /// Break limits as in NxJointDesc; values that are not positive are refused.
    void setBreakable(float maxForce, float maxTorque);
    void getBreakable(float& maxForce, float& maxTorque) const;

    NxRevoluteJoint* isRevoluteJoint();
    NxDistanceJoint* isDistanceJoint();
    NxD6Joint* isD6Joint();

    void* userData = nullptr;

    /// Kit-internal: the common part of the description; a number that changes with every load;
    /// the state the dynamics set; an actor of the scene going away unbinds the joint.
    virtual const NxJointDesc& Common() const = 0;
    uint32_t GetVersion() const { return m_Version; }
    void SetState(NxJointState state) { m_State = state; }
    void ActorReleased(NxActor& actor);

protected:
    NxJoint(NxScene& scene, NxJointType type) : m_Scene(scene), m_Type(type) {}
    virtual NxJointDesc& MutableCommon() = 0;
    /// Checks the description (its actors in this scene too), reporting a refusal.
    bool Accepts(const NxJointDesc& desc, bool valid, const char* operation) const;
    void Loaded();

private:
    NxScene& m_Scene;
    NxJointType m_Type;
    NxJointState m_State = NX_JS_UNBOUND;
    uint32_t m_Version = 0;
};

/// A joint of one description type: loading a description replaces the joint's (false and no
/// change for one the kit refuses); saving reads the current one back.
template <class Desc>
class NxJointOf : public NxJoint {
public:
    bool loadFromDesc(const Desc& desc)
    {
        if (!Accepts(desc, desc.isValid(), "loadFromDesc"))
            return false;
        m_Desc = desc;
        userData = desc.userData;
        Loaded();
        return true;
    }
    void saveToDesc(Desc& desc) const
    {
        desc = m_Desc;
        desc.userData = userData;
    }
    const Desc& Description() const { return m_Desc; }
    const NxJointDesc& Common() const override { return m_Desc; }

protected:
    NxJointOf(NxScene& scene, NxJointType type) : NxJoint(scene, type) {}
    NxJointDesc& MutableCommon() override { return m_Desc; }
    Desc& MutableDescription() { return m_Desc; }

private:
    Desc m_Desc;
};

class NxRevoluteJoint : public NxJointOf<NxRevoluteJointDesc> {
public:
    explicit NxRevoluteJoint(NxScene& scene) : NxJointOf(scene, NX_JOINT_REVOLUTE) {}
    /// Actor 0's turn relative to actor 1 about the axis, in radians within −π..π: the angle from
    /// frame 1's normal to frame 0's, right-handed about frame 1's axis.
    float getAngle() const;
};

class NxDistanceJoint : public NxJointOf<NxDistanceJointDesc> {
public:
    explicit NxDistanceJoint(NxScene& scene) : NxJointOf(scene, NX_JOINT_DISTANCE) {}
};

/// The drive targets change on the live joint and act from the next step; a non-finite target
/// (or a zero orientation) is refused with an error report.
class NxD6Joint : public NxJointOf<NxD6JointDesc> {
public:
    explicit NxD6Joint(NxScene& scene) : NxJointOf(scene, NX_JOINT_D6) {}
    void setDrivePosition(const Vector3f& position);
    void setDriveOrientation(const Quaternionf& orientation);
    void setDriveLinearVelocity(const Vector3f& velocity);
    void setDriveAngularVelocity(const Vector3f& velocity);
};

inline NxRevoluteJoint* NxJoint::isRevoluteJoint()
{
    return m_Type == NX_JOINT_REVOLUTE ? static_cast<NxRevoluteJoint*>(this) : nullptr;
}
inline NxDistanceJoint* NxJoint::isDistanceJoint()
{
    return m_Type == NX_JOINT_DISTANCE ? static_cast<NxDistanceJoint*>(this) : nullptr;
}
inline NxD6Joint* NxJoint::isD6Joint() { return m_Type == NX_JOINT_D6 ? static_cast<NxD6Joint*>(this) : nullptr; }

/// The world pose of frame i of the description: actor i's pose times the local frame, whose
/// rotation has the axis, the normal and their cross product as columns.
struct NxPose;
NxPose NxJointFrame(const NxJointDesc& desc, int index);
