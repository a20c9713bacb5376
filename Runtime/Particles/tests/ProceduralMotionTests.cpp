// The closed forms of the rotation, velocity and force modules against stepping: seeded random
// systems simulated at a fixed step once procedurally and once particle by particle; the gap
// between the two is the stepping's error, so it falls in proportion to the step.
#include <algorithm>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

// Runs randomly configured particle systems through Simulate twice, once with the closed forms and
// once step by step, and measures how far apart the results lie. RandomCurve fills the module
// curves, CompareRuns does both runs for one step size, and the test compares the gaps of a coarse
// and a fine step. The step reaches the system through the fixture's clock, so it must be set
// before Simulate.
typedef ParticleFrameTest ProceduralMotionTest;

/// A random curve of one of the modes whose closed form exists: a constant, a line or a
/// three-key curve, the blend of two of those, or two constants.
void RandomCurve(Rand& random, MinMaxCurve& curve, float size)
{
    // Uniform from -size up to size: a draw of 0.25 with size 3 gives (0.5 - 1) * 3 = -1.5.
    auto value = [&]() { return (random.GetFloat() * 2.0f - 1.0f) * size; };
    auto randomKeys = [&](AnimationCurve& target) {
        if (random.GetFloat() < 0.5f)
        {
            const float from = value(), to = value();
            Keyframe keys[2] = {Keyframe(0.0f, from), Keyframe(1.0f, to)};
            // The keys are one unit of time apart, so to - from is the slope of the chord and the
            // cubic between them becomes an exact line: from -1 to 2 the slope is 3.
            keys[0].inSlope = keys[0].outSlope = keys[1].inSlope = keys[1].outSlope = to - from;
            target.Assign(keys, keys + 2);
        }
        else
        {
            Keyframe keys[3] = {Keyframe(0.0f, value()), Keyframe(0.2f + 0.6f * random.GetFloat(), value()),
                                Keyframe(1.0f, value())};
            for (Keyframe& key : keys)
                key.inSlope = key.outSlope = value();
            target.Assign(keys, keys + 3);
        }
    };
    // Set before the mode is picked, because the constant mode replaces it with its value while
    // the others hand it to BuildCaches.
    curve.scalar = 0.5f + random.GetFloat();
    switch (random.Get() % 4)
    {
    case 0:
        curve.minMaxState = kMinMaxCurveConstant;
        curve.scalar = value();
        break;
    case 1:
        curve.minMaxState = kMinMaxCurveCurve;
        randomKeys(curve.maxCurve);
        break;
    case 2:
        curve.minMaxState = kMinMaxCurveRandomBetweenCurves;
        randomKeys(curve.maxCurve);
        randomKeys(curve.minCurve);
        break;
    default:
        SetRandomBetweenConstants(curve, value(), value());
        break;
    }
    // Must follow the last change to keys and scalar. The random constants mode already built its
    // caches in the helper, but isOptimized is set only here.
    curve.isOptimized = curve.BuildCaches(curve.scalar, curve.minMaxState);
}

struct Gaps {
    float position = 0.0f;
    float velocity = 0.0f;
    float rotation = 0.0f;
    float Largest() const { return std::max(position, std::max(velocity, rotation)); }
};

float Gap(const Vector3f& a, const Vector3f& b)
{
    return std::max(std::fabs(a.x - b.x), std::max(std::fabs(a.y - b.y), std::fabs(a.z - b.z)));
}

/// The particles of a procedural and of a stepwise Simulate over `span` at the fixed step h,
/// paired by their seeds.
Gaps CompareRuns(ParticleSystem& system, float span, float h, ParticleTestClock& clock)
{
    clock.fixedDeltaTime = h;
    ParticleSystemRunState& state = system.GetRunState();
    // An earlier call leaves supportsProcedural false, so both flags are put back by hand before
    // the closed-form run.
    state.proceduralDirty = false;
    state.supportsProcedural = true;
    EXPECT_TRUE(system.CanRunProcedurally());
    system.Simulate(span, true);
    std::map<uint32_t, size_t> closed;
    const ParticleSystemParticles& particles = system.GetParticles();
    struct Copy {
        Vector3f position, velocity, animatedVelocity;
        float rotation;
    };
    // The reference above is to the system's live store, which the second Simulate overwrites, so
    // the first results are copied out.
    std::vector<Copy> copies;
    for (size_t i = 0; i < particles.size(); ++i)
    {
        closed[particles.randomSeed[i]] = copies.size();
        copies.push_back(
            Copy{particles.position[i], particles.velocity[i], particles.animatedVelocity[i], particles.rotation[i]});
    }

    state.supportsProcedural = false;
    system.Simulate(span, true);
    // A fatal ASSERT cannot be used in a function that returns a value, so the loop below still
    // has to cope with a missing twin.
    EXPECT_EQ(copies.size(), particles.size());
    Gaps gaps;
    for (size_t i = 0; i < particles.size(); ++i)
    {
        const auto found = closed.find(particles.randomSeed[i]);
        if (found == closed.end())
        {
            ADD_FAILURE() << "a stepped particle has no procedural twin";
            continue;
        }
        const Copy& twin = copies[found->second];
        gaps.position = std::max(gaps.position, Gap(twin.position, particles.position[i]));
        gaps.velocity = std::max(gaps.velocity, Gap(twin.velocity, particles.velocity[i]));
        gaps.velocity = std::max(gaps.velocity, Gap(twin.animatedVelocity, particles.animatedVelocity[i]));
        gaps.rotation = std::max(gaps.rotation, std::fabs(twin.rotation - particles.rotation[i]));
    }
    return gaps;
}

TEST_F(ProceduralMotionTest, TheClosedFormsAreTheLimitOfStepping)
{
    // Starts from the fixture's host so that its clock callbacks stay in place and only gravity is
    // added.
    ParticleSystemHost host = GetParticleSystemHost();
    host.physicsGravity = [](Vector3f& gravity) {
        gravity = Vector3f(0.0f, -9.81f, 0.0f);
        return true;
    };
    SetParticleSystemHost(host);
    Rand random(2024);
    double coarseSum = 0.0, fineSum = 0.0;
    int moved = 0;
    for (int round = 0; round < 200; ++round)
    {
        SCOPED_TRACE(testing::Message() << "system " << round);
        ParticleSystem& system = NewSystemObject();
        system.GetMainSettings().randomSeed = uint32_t(round + 1);
        InitialModule& initial = system.GetInitialModule();
        // Lives of at least 1.5 s outlast the 1 s span, so no particle reaches its end in either
        // run and none gets past two thirds of its life.
        SetConstant(initial.startLifetime, 1.5f + random.GetFloat());
        SetRandomBetweenConstants(initial.startSpeed, random.GetFloat(), 1.0f + 2.0f * random.GetFloat());
        // Not so weak that the initial module skips a fine step's gravity as negligible.
        initial.gravityModifier = round % 4 == 0 ? 0.0f : 0.2f + 0.8f * random.GetFloat();
        system.GetShapeModule().enabled = round % 3 != 0;
        EmissionModule& emission = system.GetEmissionModule();
        emission.rate.scalar = 10.0f + 10.0f * random.GetFloat();
        emission.m_BurstCount = 1;
        emission.time[0] = 0.0f;
        emission.cnt[0] = 4;
        // With w fixed at 1 the quaternion cannot have zero length before Normalize; the tilt
        // makes local and world space curves act differently.
        system.GetGameObject()->QueryTransform()->SetRotation(
            Normalize(Quaternionf(random.GetFloat(), random.GetFloat(), random.GetFloat(), 1.0f)));

        RotationModule& rotation = system.GetRotationModule();
        rotation.enabled = random.GetFloat() < 0.7f;
        RandomCurve(random, rotation.curve, 3.0f);
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.enabled = random.GetFloat() < 0.7f;
        velocity.inWorldSpace = random.GetFloat() < 0.5f;
        RandomCurve(random, velocity.x, 2.0f);
        RandomCurve(random, velocity.y, 2.0f);
        RandomCurve(random, velocity.z, 2.0f);
        ForceModule& force = system.GetForceModule();
        force.enabled = random.GetFloat() < 0.7f;
        force.inWorldSpace = random.GetFloat() < 0.5f;
        RandomCurve(random, force.x, 4.0f);
        RandomCurve(random, force.y, 4.0f);
        RandomCurve(random, force.z, 4.0f);
        ASSERT_TRUE(system.IsProcedural());

        const Gaps coarse = CompareRuns(system, 1.0f, 0.004f, m_Clock);
        const Gaps fine = CompareRuns(system, 1.0f, 0.001f, m_Clock);
        // Without particles the gaps stay 0 and the limits below would hold for no reason.
        ASSERT_FALSE(system.GetParticles().empty());
        // First order: a quarter of the step, a quarter of the gap (rounding aside).
        EXPECT_LE(fine.position, 0.35f * coarse.position + 5e-4f);
        // A coarse gap of 0.02 allows 0.35 * 0.02 + 0.0005 = 0.0075, where the ideal quarter is
        // 0.005.
        EXPECT_LE(fine.velocity, 0.35f * coarse.velocity + 5e-4f);
        EXPECT_LE(fine.rotation, 0.35f * coarse.rotation + 5e-4f);
        EXPECT_LT(coarse.Largest(), 0.2f);
        coarseSum += coarse.Largest();
        fineSum += fine.Largest();
        moved += coarse.Largest() > 1e-3f ? 1 : 0;
        DestroyObjectImmediateChecked(system.GetGameObject());
    }
    EXPECT_GT(moved, 150);
    // First order gives 0.25. A constant error in a closed form pushes this up: 0.01 added to gaps
    // of 0.04 and 0.01 gives 0.02 / 0.05 = 0.4.
    const double ratio = fineSum / coarseSum;
    EXPECT_GT(ratio, 0.2);
    EXPECT_LT(ratio, 0.3);
}

}  // namespace
