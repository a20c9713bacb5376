// Callbacks a scene calls while it steps: trigger, contact and joint/sleep notifications.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"

class NxActor;
class NxJoint;
class NxShape;

/// Trigger status: a shape entered, left or stays in a trigger.
enum NxTriggerFlag { NX_TRIGGER_STATUS_ENTER = 1 << 0, NX_TRIGGER_STATUS_LEAVE = 1 << 1, NX_TRIGGER_STATUS_STAY = 1 << 2 };

/// Contact pair events, also the actor-group pair flags that ask for them.
enum NxContactPairFlag {
    NX_IGNORE_PAIR = 1 << 0,
    NX_NOTIFY_ON_START_TOUCH = 1 << 1,
    NX_NOTIFY_ON_END_TOUCH = 1 << 2,
    NX_NOTIFY_ON_TOUCH = 1 << 3
};

/// Shape flags of a contact stream's shape pair: an extra word per point, feature indices per
/// point, the first or the second shape pointer not to be used.
enum NxContactStreamFlag {
    NX_CONTACT_FEATURE_INDICES = 1 << 2,
    NX_CONTACT_FIRST_SHAPE_DELETED = 1 << 3,
    NX_CONTACT_SECOND_SHAPE_DELETED = 1 << 4,
    NX_CONTACT_POINT_EXTRA_WORD = 1 << 7
};

/// One touching actor pair. stream points at streamSize 32-bit words: a count of shape pairs; per
/// shape pair two shape pointers (two words each here, low word first) and a word whose low 16
/// bits are the patch count and whose high 16 bits the shape flags; per patch a normal (three
/// floats, toward the first actor) and a point count; per point three floats of position and a
/// separation word, then one extra word with NX_CONTACT_POINT_EXTRA_WORD and feature indices with
/// NX_CONTACT_FEATURE_INDICES (two words when the separation's sign bit is set, else one).
struct NxContactPair {
    NxActor* actors[2] = {nullptr, nullptr};
    const uint32_t* stream = nullptr;
    uint32_t streamSize = 0;
    Vector3f sumNormalForce;
    Vector3f sumFrictionForce;
    bool isDeletedActor[2] = {false, false};
};

class NxUserTriggerReport {
public:
    virtual ~NxUserTriggerReport() = default;
    virtual void onTrigger(NxShape& triggerShape, NxShape& otherShape, uint32_t status) = 0;
};

class NxUserContactReport {
public:
    virtual ~NxUserContactReport() = default;
    virtual void onContactNotify(NxContactPair& pair, uint32_t events) = 0;
};

class NxUserNotify {
public:
    virtual ~NxUserNotify() = default;
    /// True lets the kit release the broken joint itself.
    virtual bool onJointBreak(float breakingImpulse, NxJoint& brokenJoint) = 0;
    virtual void onWake(NxActor** actors, uint32_t count) = 0;
    virtual void onSleep(NxActor** actors, uint32_t count) = 0;
};
