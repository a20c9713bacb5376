// The scene's report callbacks: while the kit steps they only record into the physics manager's
// lists; the lists are turned into script messages after the results are fetched.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/PhysX/NxUserReports.h"

class Collider;

/// A trigger status change: kit status (1 enter, 2 leave, 4 stay) and the shapes' colliders.
struct TriggerEvent {
    uint32_t status = 0;
    Collider* trigger = nullptr;
    Collider* other = nullptr;
};

/// A touching actor pair with the events the kit reported for it.
struct ContactEvent {
    NxActor* actors[2] = {nullptr, nullptr};
    uint32_t events = 0;
};

struct BrokenJointEvent {
    float impulse = 0.0f;
    int32_t jointInstanceID = 0;
};

typedef std::vector<TriggerEvent> TriggerEventList;
typedef std::vector<ContactEvent> ContactEventList;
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

/// Records the breaking impulse; the engine releases broken joints itself. The joint component's
/// instance ID is filled once the kit's joints carry their component.
class BrokenJointMessage : public NxUserNotify {
public:
    explicit BrokenJointMessage(BrokenJointEventList& events) : m_Events(events) {}
    bool onJointBreak(float breakingImpulse, NxJoint& brokenJoint) override;
    void onWake(NxActor**, uint32_t) override {}
    void onSleep(NxActor**, uint32_t) override {}

private:
    BrokenJointEventList& m_Events;
};
