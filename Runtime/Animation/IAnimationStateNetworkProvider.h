// The module interface through which a networking module reads and writes the states of an
// Animation: per state its enabled flag, weight and time. Nothing in this system calls it yet.
#pragma once

#include <cstdint>

class Animation;

/// One state as the network carries it.
struct AnimationStateNetworkRecord {
    uint8_t enabled = 0;
    float weight = 0.0f;
    float time = 0.0f;
};

class IAnimationStateNetworkProvider {
public:
    virtual ~IAnimationStateNetworkProvider() {}
    /// The number of states, built first.
    virtual int GetStateCount(Animation& animation) = 0;
    /// States 0 to count - 1 in list order; the caller passes at most the state count.
    virtual void GetStates(Animation& animation, AnimationStateNetworkRecord* records, int count) = 0;
    /// Enabled flag, weight (no fade) and time of states 0 to count - 1.
    virtual void SetStates(Animation& animation, const AnimationStateNetworkRecord* records, int count) = 0;
};
