// Bounds of the springs and dampers the kit applies as explicit forces over a step: a spring of
// stiffness k on mass m overshoots once k·step² exceeds m, a damper once c·step exceeds m. Stiffer
// ones act at the bound.
#pragma once

#include <algorithm>

inline float NxStepStiffness(float stiffness, float mass, float step)
{
    return std::min(stiffness, mass / (step * step));
}

inline float NxStepDamping(float damping, float mass, float step)
{
    return std::min(damping, mass / step);
}
