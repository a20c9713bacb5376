// The emission module: rate over time and distance with the carried remainder, bursts at the
// cycle's ends and the component's emission switch.
#include <gtest/gtest.h>

#include "Runtime/Particles/EmissionModule.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

struct Stepped {
    uint32_t total = 0;
    uint32_t rate = 0;
};

// Steps through `seconds` of a looping cycle of `length` in steps of h, as the component does.
Stepped RunCycle(const EmissionModule& emission, EmissionState& state, float length, float h, int steps,
                 float start = 0.0f)
{
    Stepped sum;
    float t = start;
    for (int i = 0; i < steps; ++i)
    {
        const float t0 = t;
        t += h;
        if (t > length)
            t -= length;
        uint32_t total = 0, rate = 0;
        emission.Emit(state, total, rate, Vector3f(0.0f, 0.0f, 0.0f), t0, t, h, length);
        EXPECT_LE(rate, total);
        sum.total += total;
        sum.rate += rate;
    }
    return sum;
}

TEST(EmissionModule, ARateCarriesItsFractionFromStepToStep)
{
    EmissionModule emission;
    emission.rate.scalar = 10.0f;
    EmissionState state;
    uint32_t perStepMax = 0;
    float t = 0.0f;
    uint32_t emitted = 0;
    for (int step = 1; step <= 101; ++step)
    {
        uint32_t total = 0, rate = 0;
        emission.Emit(state, total, rate, Vector3f(), t, t + 0.03f, 0.03f, 100.0f);
        t += 0.03f;
        emitted += total;
        perStepMax = std::max(perStepMax, total);
        EXPECT_NEAR(1.0f / 0.3f, state.interval, 1e-5f);
        EXPECT_GE(state.remainder, 0.0f);
        EXPECT_LT(state.remainder, 1.0f);
        // Nothing is lost between the steps: the particles and the carried fraction are the rate
        // times the cycle time.
        EXPECT_NEAR(10.0 * t, emitted + state.remainder, 1e-4);
        // The first step past each whole second has brought exactly 10 per second.
        if (step == 34 || step == 67 || step == 101)
        {
            EXPECT_EQ(uint32_t(10 * (step / 33)), emitted) << "step " << step;
        }
    }
    EXPECT_EQ(1u, perStepMax);
}

TEST(EmissionModule, BurstsFireAtTheirCycleTimeAndAtTheWrap)
{
    EmissionModule emission;
    emission.rate.scalar = 0.0f;
    emission.m_BurstCount = 2;
    emission.time[0] = 0.0f;
    emission.cnt[0] = 7;
    emission.time[1] = 5.0f;
    emission.cnt[1] = 3;
    EmissionState state;
    // Rate 0: the interval stays 1 and only burst particles come out.
    uint32_t total = 0, rate = 0;
    emission.Emit(state, total, rate, Vector3f(), 0.0f, 0.02f, 0.02f, 5.0f);
    EXPECT_EQ(7u, total);
    EXPECT_EQ(0u, rate);
    EXPECT_EQ(1.0f, state.interval);
    // The step that wraps the cycle fires the burst at exactly 5.0 and the one at 0 again.
    emission.Emit(state, total, rate, Vector3f(), 4.99f, 0.01f, 0.02f, 5.0f);
    EXPECT_EQ(10u, total);
    // Two whole loops in steps of 0.02: each burst once per loop.
    EXPECT_EQ(20u, RunCycle(emission, state, 5.0f, 0.02f, 500, 0.02f).total);
    // A burst count beyond the four slots counts only the four.
    emission.m_BurstCount = 200;
    EXPECT_EQ(uint32_t(7 + 3 + 30 + 30), emission.CountBursts(0.0f, 6.0f));
}

TEST(EmissionModule, DistanceEmissionFollowsTheEmittersSpeed)
{
    EmissionModule emission;
    emission.m_Type = kEmissionTypeDistance;
    emission.rate.scalar = 4.0f;
    emission.m_BurstCount = 1;
    emission.time[0] = 0.0f;
    EmissionState state;
    uint32_t total = 9, rate = 9;
    // A still emitter emits nothing, bursts included.
    emission.Emit(state, total, rate, Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 0.1f, 0.1f, 5.0f);
    EXPECT_EQ(0u, total);
    EXPECT_EQ(0u, rate);
    // 2 units per second for 0.5 s at 4 per unit.
    emission.Emit(state, total, rate, Vector3f(0.0f, 2.0f, 0.0f), 0.1f, 0.6f, 0.5f, 5.0f);
    EXPECT_EQ(4u, total);
    EXPECT_EQ(4u, rate);
}

TEST(EmissionModule, HugeRatesAreBoundedByTheParticleLimit)
{
    EmissionModule emission;
    emission.rate.scalar = 1e30f;
    emission.CheckConsistency();
    EXPECT_EQ(float(kParticleSystemMaxParticles), emission.rate.scalar);
    // A curve key can still ask for more: no interval gives more than the limit.
    emission.rate.minMaxState = kMinMaxCurveRandomBetweenConstants;
    const Keyframe huge(0.0f, 1e30f);
    emission.rate.maxCurve.Assign(&huge, &huge + 1);
    EmissionState state;
    uint32_t total = 0, rate = 0;
    emission.Emit(state, total, rate, Vector3f(), 0.0f, 1.0f, 1.0f, 5.0f);
    EXPECT_EQ(uint32_t(kParticleSystemMaxParticles), total);
}

typedef ParticleTest EmissionSystemTest;

TEST_F(EmissionSystemTest, ADisabledModuleEmitsNothingNotEvenBursts)
{
    ParticleSystem& system = NewParticleSystem();
    EmissionModule& emission = system.GetEmissionModule();
    emission.rate.scalar = 10.0f;
    emission.m_BurstCount = 1;
    emission.time[0] = 0.0f;
    uint32_t total = 0, rate = 0;
    system.ComputeEmission(0.0f, 0.5f, 0.5f, total, rate);
    EXPECT_EQ(30u + 5u, total);
    EXPECT_EQ(5u, rate);
    emission.enabled = false;
    system.ComputeEmission(0.0f, 0.5f, 0.5f, total, rate);
    EXPECT_EQ(0u, total);
    EXPECT_EQ(0u, rate);
}

}  // namespace
