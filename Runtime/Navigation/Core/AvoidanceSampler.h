// Obstacle avoidance by sampling: candidate velocities on rings of a pattern aligned with the
// desired velocity are scored by how far they stray from the desired and current velocities,
// which side of each nearby disc they pass and how soon they would hit a disc or a wall, and the
// search refines around the best one at half the spread a fixed number of times.
// Every parallel job of the crowd builds its own sampler on the stack; it allocates nothing. The
// candidates are scored four at a time with SSE; sampleVelocityScalar is the scalar reference,
// with the same operations in the same order, and gives the same bits.
#pragma once

#include <cstdint>

/// How a member samples. Five of these live in the crowd; each member names one.
struct AvoidancePreset {
    float velocityBias;           ///< share of the desired velocity that is the sampling centre
    float desiredVelocityWeight;  ///< penalty weight of the distance to the desired velocity
    float currentVelocityWeight;  ///< penalty weight of the distance to the current velocity
    float sideWeight;             ///< penalty weight of passing discs on the wrong side
    float timeOfImpactWeight;     ///< penalty weight of an early impact
    float unusedWeight;           ///< kept in the record, read by nothing
    float horizon;                ///< seconds; the longest time to impact that matters
    uint8_t unusedByte;           ///< kept in the record, read by nothing
    uint8_t divisions;            ///< samples per ring, used clamped to 1..32
    uint8_t rings;                ///< used clamped to 1..4
    uint8_t depth;                ///< refinement passes, used as is
};

constexpr AvoidancePreset kNavDefaultAvoidancePreset = {0.7f, 0.2f, 0.1f, 0.8f, 1.0f, 0.0f, 2.0f, 0, 7, 3, 3};

/// A moving body to keep clear of.
struct AvoidanceDisc {
    float position[3];
    float velocity[3];
    float radius;
    float weight;  ///< 0..1: how much of the avoidance this member takes on
    float desiredVelocity[3];
    float direction[3];   ///< from the member, set by prepareObstacles
    float sideNormal[3];  ///< x and z set by prepareObstacles
};

struct AvoidanceWall {
    float start[3];
    float end[3];
    uint8_t touching;  ///< set by prepareObstacles
};

constexpr int kNavMaxAvoidanceDiscs = 8;
constexpr int kNavMaxAvoidanceWalls = 8;
/// Points of the largest pattern: the centre and 4 rings of 32.
constexpr int kNavMaxAvoidancePatternPoints = 1 + 4 * 32;

struct AvoidanceSampler {
    AvoidancePreset preset;
    float inverseHorizon;
    float inverseMaxSpeed;
    AvoidanceDisc discs[kNavMaxAvoidanceDiscs];
    AvoidanceWall walls[kNavMaxAvoidanceWalls];
    int discCount;
    int wallCount;

    AvoidanceSampler() : discCount(0), wallCount(0) {}

    void clear()
    {
        discCount = 0;
        wallCount = 0;
    }
    /// Ignored when 8 discs are held.
    void addDisc(const float* position, float radius, float weight, const float* velocity,
                 const float* desiredVelocity);
    /// Ignored when 8 walls are held.
    void addSamplerWall(const float* start, const float* end);

    /// Directions and side normals of the discs, which walls the member touches, and the preset
    /// with its inverse horizon and inverse maximum speed.
    void prepareObstacles(const float* position, const float* desiredVelocity, float maxSpeed,
                          const AvoidancePreset& presetToUse);
    /// The penalty of a candidate velocity (x/z), after prepareObstacles.
    float scoreCandidate(const float* candidate, const float* position, float radius, const float* velocity,
                         const float* desiredVelocity) const;

    /// The chosen velocity (y 0) in outVelocity; the number of candidates scored. Without discs
    /// and walls the desired velocity itself.
    int sampleVelocity(const float* position, float radius, float maxSpeed, const float* velocity,
                       const float* desiredVelocity, float* outVelocity, const AvoidancePreset& presetToUse);
    /// sampleVelocity scoring one candidate at a time with scoreCandidate.
    int sampleVelocityScalar(const float* position, float radius, float maxSpeed, const float* velocity,
                             const float* desiredVelocity, float* outVelocity, const AvoidancePreset& presetToUse);

    /// Penalties of `count` candidates (x and z in separate arrays), four at a time with SSE.
    void scoreCandidatesVector(const float* candidateX, const float* candidateZ, int count, const float* position,
                               float radius, const float* velocity, const float* desiredVelocity,
                               float* outPenalties) const;
};
