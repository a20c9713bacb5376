// The 2D physics module interface: what the engine's IPhysics2D slot holds while the 2D world exists.
#pragma once

class IPhysics2D {
public:
    virtual ~IPhysics2D() {}
    /// One fixed step: the world step, the write-back of the bodies and the contact messages.
    virtual void FixedUpdate() = 0;
    /// Once per frame after the fixed steps: the interpolated and extrapolated poses.
    virtual void DynamicUpdate() = 0;
};
