// Descriptions of actors and of the rigid body that makes an actor dynamic.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxKitServices.h"
#include "Platform/PhysX/NxMath.h"

class NxShapeDesc;

/// Body flags: gravity off, frozen position and rotation axes, kinematic.
enum NxBodyFlag {
    NX_BF_DISABLE_GRAVITY = 1 << 0,
    NX_BF_FROZEN_POS_X = 1 << 1,
    NX_BF_FROZEN_POS_Y = 1 << 2,
    NX_BF_FROZEN_POS_Z = 1 << 3,
    NX_BF_FROZEN_ROT_X = 1 << 4,
    NX_BF_FROZEN_ROT_Y = 1 << 5,
    NX_BF_FROZEN_ROT_Z = 1 << 6,
    NX_BF_KINEMATIC = 1 << 7,
    NX_BF_VISUALIZATION = 1 << 8,
    NX_BF_ENERGY_SLEEP_TEST = 1 << 11
};

struct NxBodyDesc {
    NxPose massLocalPose;
    Vector3f massSpaceInertia = Vector3f(0.0f, 0.0f, 0.0f);
    float mass = 0.0f;
    Vector3f linearVelocity;
    Vector3f angularVelocity;
    float wakeUpCounter = 0.4f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    /// Negative: the SDK's parameter.
    float maxAngularVelocity = -1.0f;
    float CCDMotionThreshold = 0.0f;
    uint32_t flags = NX_BF_VISUALIZATION | NX_BF_ENERGY_SLEEP_TEST;
    /// Negative: the SDK's parameters.
    float sleepLinearVelocity = -1.0f;
    float sleepAngularVelocity = -1.0f;
    uint32_t solverIterationCount = 4;
    float sleepEnergyThreshold = -1.0f;
    float sleepDamping = 0.0f;
    float contactReportThreshold = 3.40282347e38f;

    void setToDefault() { *this = NxBodyDesc(); }
    /// Finite values, mass and inertia >= 0, damping >= 0, at least one solver iteration.
    bool isValid() const;
};

struct NxActorDesc {
    NxPose globalPose;
    /// Null: a static actor.
    const NxBodyDesc* body = nullptr;
    float density = 0.0f;
    uint32_t flags = 0;
    /// The actor group, paired with others by the scene's actor-group pair flags.
    uint16_t group = 0;
    nxkit::Array<NxShapeDesc*> shapes;
    void* userData = nullptr;
    const char* name = nullptr;

    void setToDefault() { *this = NxActorDesc(); }
    /// A finite pose, density >= 0, a valid body when there is one and valid shape descriptors.
    bool isValid() const;
};
