// The scene's report callbacks: while the kit steps they only record into the physics manager's
// lists; the lists are turned into script messages after the results are fetched.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/PhysX/NxUserReports.h"

#include "Runtime/Core/Math/Vector3f.h"

class Collider;
class Rigidbody;

/// A trigger status change: kit status (1 enter, 2 leave, 4 stay) and the shapes' colliders.
struct TriggerEvent {
    uint32_t status = 0;
    Collider* trigger = nullptr;
    Collider* other = nullptr;
};

/// One contact point of a touching pair, from the pair's first side.
struct ContactPoint {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    Vector3f point;
    /// The contact patch's normal, toward the first side.
    Vector3f normal;
};

/// A touching actor pair with the events the kit reported for it: the parameter of the three
/// collision messages. flipped tells the side the message goes to (0 the first, 1 the second).
struct Collision {
    uint32_t events = 0;
    uint8_t flipped = 0;
    Rigidbody* rigidbodies[2] = {nullptr, nullptr};
    Collider* colliders[2] = {nullptr, nullptr};
    Vector3f normalForce;
    Vector3f frictionForce;
    /// The first actor's linear velocity minus the second's; an actor that is not dynamic counts as 0.
    Vector3f relativeVelocity;
    std::vector<ContactPoint> contacts;
};

/// Appends the contact stream's points (the layout of NxContactPair) to the list, reading no word
/// past size; false when the stream ended early or a shape pair's counts run past it.
bool ReadContactStream(const uint32_t* stream, uint32_t size, std::vector<ContactPoint>& contacts);

struct BrokenJointEvent {
    float impulse = 0.0f;
    int32_t jointInstanceID = 0;
};

typedef std::vector<TriggerEvent> TriggerEventList;
typedef std::vector<Collision> ContactEventList;
typedef std::vector<BrokenJointEvent> BrokenJointEventList;

class TriggerMessage : public NxUserTriggerReport {
public:
    explicit TriggerMessage(TriggerEventList& events) : m_Events(events) {}
    void onTrigger(NxShape& triggerShape, NxShape& otherShape, uint32_t status) override;

private:
    TriggerEventList& m_Events;
};

class ContactMessage : public NxUserContactReport {
public:
    explicit ContactMessage(ContactEventList& events) : m_Events(events) {}
    void onContactNotify(NxContactPair& pair, uint32_t events) override;

private:
    ContactEventList& m_Events;
};

/// Records the breaking impulse with the joint component of the kit joint's user data (instance ID
/// 0 without one), which forgets its kit joint; answers true, so the kit releases the joint.
class BrokenJointMessage : public NxUserNotify {
public:
    explicit BrokenJointMessage(BrokenJointEventList& events) : m_Events(events) {}
    bool onJointBreak(float breakingImpulse, NxJoint& brokenJoint) override;
    void onWake(NxActor**, uint32_t) override {}
    void onSleep(NxActor**, uint32_t) override {}

private:
    BrokenJointEventList& m_Events;
};
