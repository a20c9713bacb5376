// One frame's statistics as the graphics device hands them to the shell at present: the
// player loop's timings (ticks of the monotonic clock) and the device's draw counts.
#pragma once

#include <cstdint>

struct OrvelFrameStats {
    uint64_t fixedBehaviourUpdateTime = 0;
    uint64_t physicsTime = 0;
    uint64_t behaviourUpdateTime = 0;
    uint64_t delayedCallTime = 0;
    uint64_t skinningTime = 0;
    uint64_t animationTime = 0;
    uint64_t renderTime = 0;
    uint32_t fixedUpdateCount = 0;
    uint32_t drawCalls = 0;
    uint32_t triangles = 0;
    uint32_t vertices = 0;
    uint32_t clears = 0;
};
