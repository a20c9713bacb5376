// The avoidance sampler: its shortcuts, the pattern sizes, times of impact against discs and
// touching walls, penalties worked out by hand, and the SSE scoring against its scalar reference.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Runtime/Navigation/Core/AvoidanceSampler.h"

namespace {

const float kOrigin[3] = {0, 0, 0};

/// A preset that weighs only the time to impact.
AvoidancePreset impactOnlyPreset()
{
    // The impact term is weight / (0.1 + time / horizon), so with these values a hit at once
    // scores 1 / 0.1 = 10 and no hit within the 2 s horizon scores 1 / 1.1, about 0.91.
    AvoidancePreset preset = kNavDefaultAvoidancePreset;
    preset.desiredVelocityWeight = 0;
    preset.currentVelocityWeight = 0;
    preset.sideWeight = 0;
    preset.timeOfImpactWeight = 1;
    preset.horizon = 2;
    return preset;
}

float scoreOf(AvoidanceSampler& sampler, const float* candidate, float radius, const float* velocity,
              const float* desired, float maxSpeed, const AvoidancePreset& preset)
{
    // Preparing must come first: scoreCandidate gets neither the maximum speed nor the preset, and
    // relies on what this call stored in the sampler, such as the side normals and touching flags
    // that tests read afterwards.
    sampler.prepareObstacles(kOrigin, desired, maxSpeed, preset);
    return sampler.scoreCandidate(candidate, kOrigin, radius, velocity, desired);
}

}  // namespace

TEST(NavAvoidance, WithoutObstaclesTheDesiredVelocityIsKeptExactly)
{
    AvoidanceSampler sampler;
    // The height component is not zero, so the byte comparison below also shows that y is copied
    // through.
    const float desired[3] = {0.3f, 0.7f, -1.1f}, velocity[3] = {0, 0, 0};
    float result[3];
    EXPECT_EQ(0, sampler.sampleVelocity(kOrigin, 0.5f, 2, velocity, desired, result, kNavDefaultAvoidancePreset));
    EXPECT_EQ(0, std::memcmp(desired, result, sizeof(result)));

    const float disc[3] = {1, 0, 0};
    sampler.addDisc(disc, 0.5f, 0.5f, velocity, velocity);
    // The marker value proves that the second call writes its result: with an almost zero maximum
    // speed it must give zero velocity and score nothing, although a disc is present and the
    // desired velocity is not zero.
    result[0] = 9;
    EXPECT_EQ(0, sampler.sampleVelocity(kOrigin, 0.5f, 0.000009f, velocity, desired, result, kNavDefaultAvoidancePreset));
    EXPECT_EQ(0.0f, result[0]);
    EXPECT_EQ(0.0f, result[2]);
}

TEST(NavAvoidance, DivisionsAndRingsAreClampedInThePattern)
{
    // The expected count is depth * (1 + rings * divisions) after divisions are held to 1..32 and
    // rings to 1..4. For {3, 9, 2} the 9 rings become 4, giving 2 * (1 + 4 * 3) = 26; for {0, 2,
    // 1} the division count becomes 1, giving 1 + 2 = 3.
    struct Case {
        uint8_t divisions, rings, depth;
        int candidates;
    } cases[] = {
        {7, 3, 1, 1 + 3 * 7}, {40, 1, 1, 1 + 32}, {32, 1, 1, 1 + 32}, {7, 0, 1, 1 + 7},
        {0, 2, 1, 1 + 2}, {3, 9, 2, 2 * (1 + 4 * 3)}, {7, 3, 0, 0},
    };
    const float velocity[3] = {0, 0, 0}, desired[3] = {0, 0, 0}, far[3] = {50, 0, 50};
    for (const Case& test : cases) {
        AvoidanceSampler sampler;
        // A disc is needed even though it is too far away to matter: with no obstacle the sampler
        // returns early and scores no candidate.
        sampler.addDisc(far, 0.5f, 0.5f, velocity, velocity);
        AvoidancePreset preset = kNavDefaultAvoidancePreset;
        preset.divisions = test.divisions;
        preset.rings = test.rings;
        preset.depth = test.depth;
        // With no desired velocity and no bias every candidate lies within the maximum speed.
        preset.velocityBias = 0;
        float result[3];
        EXPECT_EQ(test.candidates, sampler.sampleVelocity(kOrigin, 0.5f, 1, velocity, desired, result, preset))
            << int(test.divisions) << " " << int(test.rings) << " " << int(test.depth);
    }
}

TEST(NavAvoidance, DepthZeroLeavesTheBiasedDesiredVelocity)
{
    AvoidanceSampler sampler;
    const float velocity[3] = {0, 0, 0}, desired[3] = {1, 0, 2}, far[3] = {50, 0, 50};
    sampler.addDisc(far, 0.5f, 0.5f, velocity, velocity);
    AvoidancePreset preset = kNavDefaultAvoidancePreset;
    preset.depth = 0;
    float result[3];
    EXPECT_EQ(0, sampler.sampleVelocity(kOrigin, 0.5f, 3, velocity, desired, result, preset));
    // With no pass to refine it, the result is the starting centre of the pattern, the desired
    // velocity times the preset's bias: 0.7 * 1 and 0.7 * 2.
    EXPECT_FLOAT_EQ(0.7f, result[0]);
    EXPECT_FLOAT_EQ(0.0f, result[1]);
    EXPECT_FLOAT_EQ(1.4f, result[2]);
}

TEST(NavAvoidance, APassWithEveryCandidateTooFastChoosesZero)
{
    AvoidanceSampler sampler;
    const float velocity[3] = {0, 0, 0}, desired[3] = {3, 0, 0}, far[3] = {50, 0, 50};
    sampler.addDisc(far, 0.5f, 0.5f, velocity, velocity);
    AvoidancePreset preset = kNavDefaultAvoidancePreset;
    preset.velocityBias = 1;  // every candidate is the desired velocity, faster than the maximum
    preset.depth = 1;
    // The nines show that zero is really written when a pass finds no candidate to choose, rather
    // than the output being left alone.
    float result[3] = {9, 9, 9};
    EXPECT_EQ(0, sampler.sampleVelocity(kOrigin, 0.5f, 1, velocity, desired, result, preset));
    EXPECT_EQ(0.0f, result[0]);
    EXPECT_EQ(0.0f, result[1]);
    EXPECT_EQ(0.0f, result[2]);
}

TEST(NavAvoidance, AnOverlappingDiscCountsWithHalfItsNegativeEntryTime)
{
    // Member and disc of radius 1, 1 apart: the sweep gives tmin -1 and tmax 3, so toi is 0.5.
    AvoidanceSampler sampler;
    const float disc[3] = {1, 0, 0}, still[3] = {0, 0, 0}, candidate[3] = {1, 0, 0};
    sampler.addDisc(disc, 1, 0.5f, still, still);
    // Both bodies are still, so the relative velocity is the candidate (1, 0, 0). The radii sum to
    // 2 and contact is where |1 - t| = 2, at t = -1 and t = 3. Half of the negated entry time is
    // 0.5, and over the horizon of 2 that adds 0.25: 1 / 0.35, about 2.86.
    float penalty = scoreOf(sampler, candidate, 1, still, still, 1, impactOnlyPreset());
    EXPECT_FLOAT_EQ(1.0f / (0.1f + 0.5f * 0.5f), penalty);
}

TEST(NavAvoidance, ATouchingWallStopsOnlyCandidatesIntoOrAlongIt)
{
    // A wall along x, 0.005 from the member: touching.
    AvoidanceSampler sampler;
    // With the ends in this order, from -x to +x, the test counts +z as into the wall and -z as
    // away from it; keep the order when changing the wall.
    const float start[3] = {-1, 0, -0.005f}, end[3] = {1, 0, -0.005f}, still[3] = {0, 0, 0};
    sampler.addSamplerWall(start, end);
    const AvoidancePreset preset = impactOnlyPreset();
    const float into[3] = {0, 0, 1}, along[3] = {1, 0, 0}, away[3] = {0, 0, -1};
    // A stopped candidate has impact time 0, so only the 0.1 remains in the divisor. The one
    // moving away is not hit and gets the full horizon of 2, hence 1 / 1.1.
    EXPECT_FLOAT_EQ(1.0f / 0.1f, scoreOf(sampler, into, 0.5f, still, still, 1, preset));
    EXPECT_FLOAT_EQ(1.0f / 0.1f, scoreOf(sampler, along, 0.5f, still, still, 1, preset));
    EXPECT_FLOAT_EQ(1.0f / (0.1f + 2.0f * 0.5f), scoreOf(sampler, away, 0.5f, still, still, 1, preset));
    // The flag is computed while obstacles are prepared, so it can be read only after a scoring.
    EXPECT_TRUE(sampler.walls[0].touching);
}

TEST(NavAvoidance, PenaltiesOfTwoDiscsMatchTheWorkedValues)
{
    // Member at the origin, radius 0.5, moving and wanting (1, 0, 0), maximum speed 2; candidate
    // (1, 0, 0.5). Disc A ahead at (2, 0, 0) coming at (-1, 0, 0), taking half the avoidance:
    // relative velocity (1, 0.5), side term 1, hit after 1.2 s. Disc B at (0, 0, -2), still,
    // taking all of it: side term 0, no hit. Side = 0.5.
    AvoidanceSampler sampler;
    const float discA[3] = {2, 0, 0}, towardUs[3] = {-1, 0, 0};
    const float discB[3] = {0, 0, -2}, still[3] = {0, 0, 0};
    sampler.addDisc(discA, 0.5f, 0.5f, towardUs, towardUs);
    sampler.addDisc(discB, 0.5f, 1.0f, still, still);
    AvoidancePreset preset = kNavDefaultAvoidancePreset;
    preset.velocityBias = 0.5f;
    const float velocity[3] = {1, 0, 0}, candidate[3] = {1, 0, 0.5f};
    // For disc A the hit solves |t * (1, 0.5) - (2, 0)| = 1, that is 1.25 t^2 - 4t + 3 = 0, whose
    // smaller root is 1.2. The candidate differs from both the current and the desired velocity by
    // 0.5, and the side terms 1 and 0 average to 0.5. The four parts add up to about 1.904.
    float penalty = scoreOf(sampler, candidate, 0.5f, velocity, velocity, 2, preset);
    // 0.2 * 0.5 / 2 + 0.1 * 0.5 / 2 + 0.8 * 0.5 + 1 / (0.1 + 1.2 / 2)
    EXPECT_NEAR(0.05f + 0.025f + 0.4f + 1.0f / 0.7f, penalty, 1e-5f);
    // Each side normal is perpendicular to the direction to its disc, but the two turn opposite
    // ways. The relative velocity (1, 0.5) points along A's normal and against B's, in line with
    // the side terms 1 and 0.
    EXPECT_FLOAT_EQ(0, sampler.discs[0].sideNormal[0]);
    EXPECT_FLOAT_EQ(1, sampler.discs[0].sideNormal[2]);
    EXPECT_FLOAT_EQ(-1, sampler.discs[1].sideNormal[0]);
}

TEST(NavAvoidance, VectorScoringGivesTheScalarReferenceBits)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-4, 4), speed(-2, 2), unit(0, 1);
    for (int round = 0; round < 500; ++round) {
        AvoidanceSampler vector, scalar;
        // From 0 to 8 of each, so rounds without any obstacle and rounds with full lists both
        // occur.
        int discs = int(random() % 9), walls = int(random() % 9);
        for (int i = 0; i < discs; ++i) {
            const float position[3] = {coordinate(random), 0, coordinate(random)};
            const float velocity[3] = {speed(random), 0, speed(random)};
            const float desired[3] = {speed(random), 0, speed(random)};
            vector.addDisc(position, 0.2f + unit(random), unit(random), velocity, desired);
        }
        for (int i = 0; i < walls; ++i) {
            // Some walls pass through the member, so some touch it.
            const float start[3] = {coordinate(random), 0, coordinate(random)};
            const float end[3] = {round % 3 == 0 ? -start[0] : coordinate(random), 0,
                                  round % 3 == 0 ? -start[2] : coordinate(random)};
            vector.addSamplerWall(start, end);
        }
        // The bytewise copy gives both samplers identical obstacles without drawing random numbers
        // again. It holds only as long as a sampler keeps its obstacles within itself and owns no
        // separate memory.
        std::memcpy(static_cast<void*>(&scalar), &vector, sizeof(vector));
        AvoidancePreset preset = kNavDefaultAvoidancePreset;
        // The ranges reach past the clamps on purpose: divisions 0 to 33 around 1..32, rings 0 to
        // 5 around 1..4, and depth 0 to 3, which includes no pass at all.
        preset.divisions = uint8_t(random() % 34);
        preset.rings = uint8_t(random() % 6);
        preset.depth = uint8_t(random() % 4);
        const float velocity[3] = {speed(random), 0, speed(random)}, desired[3] = {speed(random), 0, speed(random)};
        // The limit lies between 0.5 and 2.5 while the desired speed can reach about 2.8, so
        // candidates above the limit turn up as well.
        float maxSpeed = 0.5f + 2 * unit(random);
        float fromVector[3], fromScalar[3];
        int countVector = vector.sampleVelocity(kOrigin, 0.5f, maxSpeed, velocity, desired, fromVector, preset);
        int countScalar = scalar.sampleVelocityScalar(kOrigin, 0.5f, maxSpeed, velocity, desired, fromScalar, preset);
        // The count is checked first, since a difference there means the two skipped different
        // candidates. The bytes are then compared exactly, so even a zero of the other sign fails,
        // and the round number tells which scene to replay.
        ASSERT_EQ(countScalar, countVector) << round;
        ASSERT_EQ(0, std::memcmp(fromScalar, fromVector, sizeof(fromVector))) << round;
    }
}
