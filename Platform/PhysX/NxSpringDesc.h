// A spring: stiffness, damping and the value it pulls towards (wheel suspensions, materials).
#pragma once

#include <cmath>

struct NxSpringDesc {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetValue = 0.0f;

    NxSpringDesc() = default;
    NxSpringDesc(float inSpring, float inDamper, float inTarget) : spring(inSpring), damper(inDamper), targetValue(inTarget) {}
    bool isValid() const { return std::isfinite(spring) && std::isfinite(damper) && std::isfinite(targetValue); }
};
