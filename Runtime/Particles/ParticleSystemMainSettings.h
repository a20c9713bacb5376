// The particle system's serialized main block: cycle length, start delay, simulation speed,
// random seed and the play flags. Stored inline in the component, its fields directly in the
// component's node.
#pragma once

#include <cstdint>

#include "Runtime/Particles/ParticleSystemModule.h"

struct ParticleSystemMainSettings {
    /// Cycle length in seconds, kept in [0.1, 100000].
    float lengthInSec = 5.0f;
    /// Kept at 0 or more.
    float startDelay = 0.0f;
    /// Multiplies the frame delta time; kept at 0 or more.
    float speed = 1.0f;
    /// 0: a new seed at every reseed.
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    /// Set: the particles live in the system's local space and follow its transform; clear: in
    /// world space.
    bool moveWithTransform = true;

    /// The four flags fill one 4-byte word: no alignment step follows them.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
    }

    void CheckConsistency()
    {
        lengthInSec = ClampNumber(lengthInSec, kMinLength, kMaxLength);
        startDelay = AtLeast(startDelay, 0.0f);
        speed = AtLeast(speed, 0.0f);
    }

    static constexpr float kMinLength = 0.1f;
    static constexpr float kMaxLength = 100000.0f;
};
