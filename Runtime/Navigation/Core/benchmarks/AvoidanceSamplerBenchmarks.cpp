// Avoidance sampling per crowd member with 8 discs and 8 walls around it (the most a member
// takes into account) and the default preset, with the SSE scoring and with its scalar
// reference.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Navigation/Core/AvoidanceSampler.h"

namespace {

/// Samplers for `members` members, each with its own random discs and walls.
std::vector<AvoidanceSampler> crowdSamplers(int members)
{
    // The fixed seed repeats the same scenes on each call, so the SSE and the scalar run are timed
    // on equal discs and walls.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-3, 3), speed(-1.5f, 1.5f), unit(0, 1);
    std::vector<AvoidanceSampler> samplers(static_cast<size_t>(members));
    for (AvoidanceSampler& sampler : samplers) {
        for (int i = 0; i < kNavMaxAvoidanceDiscs; ++i) {
            const float position[3] = {coordinate(random), 0, coordinate(random)};
            const float velocity[3] = {speed(random), 0, speed(random)};
            // Radii run from 0.3 to 0.7, and one vector serves as both the disc's current and its
            // desired velocity.
            sampler.addDisc(position, 0.3f + 0.4f * unit(random), 0.5f, velocity, velocity);
        }
        for (int i = 0; i < kNavMaxAvoidanceWalls; ++i) {
            const float start[3] = {coordinate(random), 0, coordinate(random)};
            const float end[3] = {coordinate(random), 0, coordinate(random)};
            sampler.addSamplerWall(start, end);
        }
    }
    return samplers;
}

template <bool Vector>
void BM_SampleVelocity(benchmark::State& state)
{
    std::vector<AvoidanceSampler> samplers = crowdSamplers(64);
    // The desired speed, about 1.26, lies below the maximum of 2 passed to the sampler.
    const float position[3] = {0, 0, 0}, velocity[3] = {0.8f, 0, 0.3f}, desired[3] = {1.2f, 0, 0.4f};
    int64_t members = 0, candidates = 0;
    for (auto _ : state) {
        for (AvoidanceSampler& sampler : samplers) {
            float result[3];
            // Vector is a compile-time constant, so the choice adds no branch worth timing. The
            // obstacles were added before the loop, which leaves only the sampling in the measured
            // time.
            candidates += Vector ? sampler.sampleVelocity(position, 0.5f, 2, velocity, desired, result,
                                                          kNavDefaultAvoidancePreset)
                                 : sampler.sampleVelocityScalar(position, 0.5f, 2, velocity, desired, result,
                                                                kNavDefaultAvoidancePreset);
            // Without this the compiler could drop work whose result is never read.
            benchmark::DoNotOptimize(result);
        }
        members += int64_t(samplers.size());
    }
    state.counters["members"] = benchmark::Counter(double(members), benchmark::Counter::kIsRate);
    // Both totals grow over all iterations, so their ratio is the mean number of candidates scored
    // per member; the guard avoids a division by zero when the loop never ran.
    state.counters["candidates/member"] = double(candidates) / double(members > 0 ? members : 1);
}
BENCHMARK_TEMPLATE(BM_SampleVelocity, true)->Name("BM_SampleVelocity/sse");
BENCHMARK_TEMPLATE(BM_SampleVelocity, false)->Name("BM_SampleVelocity/scalar");

}  // namespace
