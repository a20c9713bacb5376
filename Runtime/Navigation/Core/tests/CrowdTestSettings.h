// The member settings and update step the crowd's tests and benchmarks use; no test framework.
#pragma once

#include "Runtime/Navigation/Core/CrowdMember.h"

constexpr float kCrowdTestStep = 1.0f / 30.0f;

/// A member of radius 0.3 and height 2 that walks at 3.5 with acceleration 8, avoids, crosses
/// links and brakes, with preset 0 and every walkable bit.
inline CrowdMemberSettings crowdTestSettings()
{
    CrowdMemberSettings settings;
    settings.radius = 0.3f;
    settings.height = 2.0f;
    settings.maxAcceleration = 8.0f;
    settings.maxSpeed = 3.5f;
    settings.priority = 49;
    settings.flags = kCrowdAvoidObstacles | kCrowdTraverseLinks | kCrowdAutoBrake;
    settings.avoidancePreset = 0;
    settings.walkableMask = 0xFFFFFFFFu;
    return settings;
}
