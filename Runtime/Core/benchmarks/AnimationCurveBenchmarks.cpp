// Curve sampling: a time moving through one segment (the cached cubic), a time moving across many
// segments (the neighbour search), random times (the binary search) and the uncached Hermite form.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Core/Curves/AnimationCurve.h"

namespace {
// Each benchmark builds the same 64-key curve, with keys at times 0 to 63, and differs in how the
// sampled time moves between calls. Fixed seeds make the values, slopes and random times repeat
// from run to run, so rows can be compared. Results go through DoNotOptimize, or the compiler
// could drop the evaluations.
AnimationCurve MakeCurve(int keyCount)
{
    AnimationCurve curve;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (int i = 0; i < keyCount; ++i)
    {
        Keyframe key(float(i), value(random));
        key.inSlope = key.outSlope = value(random);
        curve.AddKey(key);
    }
    return curve;
}

void BM_EvaluateInsideOneSegment(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(64);
    float t = 10.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        // Stays between the keys at 10 and 11, so the segment does not change.
        t = t < 10.99f ? t + 0.001f : 10.0f;
    }
}
BENCHMARK(BM_EvaluateInsideOneSegment);

void BM_EvaluateMovingTime(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(64);
    float t = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        // Crosses a key about every tenth call, and jumps from the last segment back to the first
        // on the wrap.
        t = t < 62.9f ? t + 0.1f : 0.0f;
    }
}
BENCHMARK(BM_EvaluateMovingTime);

void BM_EvaluateRandomTimes(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(64);
    std::vector<float> times(1024);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> time(0.0f, 63.0f);
    // Drawn before the timed loop, so the generator's cost is not measured.
    for (float& t : times)
        t = time(random);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.Evaluate(times[i]));
        // The mask wraps the index because 1024 is a power of two.
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_EvaluateRandomTimes);

void BM_EvaluateWithoutCache(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(64);
    float t = 10.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.EvaluateWithoutCache(t));
        t = t < 10.99f ? t + 0.001f : 10.0f;
    }
}
BENCHMARK(BM_EvaluateWithoutCache);
}
