// The contact filter of the 2D world: which fixture pairs may touch. Every fixture carries the
// same library filter data; the decision is made here from the bodies, the colliders' enabled
// flags and the layer collision matrix. Main thread only, inside the world step.
#pragma once

#include <box2d/b2_world_callbacks.h>

class ContactFilter2D : public b2ContactFilter {
public:
    /// False when neither body is dynamic and neither fixture is a sensor, when either collider
    /// is disabled, or when the settings ignore the pair of layers; true otherwise.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    /// Calls so far (tests).
    int GetCallCount() const { return m_CallCount; }

private:
    int m_CallCount = 0;
};
