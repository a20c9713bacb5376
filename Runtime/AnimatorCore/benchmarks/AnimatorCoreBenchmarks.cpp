// The animator core's per-frame kernels at the sizes a character brings: a blend of two motions
// over 200 values (50 each of floats, positions, quaternions and scales) and one layer over
// them, and a clip of 300 streamed curves played forward at 60 frames a second, keyed 30 times
// a second for 10 seconds. Times are reported in microseconds per call.
#include <benchmark/benchmark.h>

#include "Runtime/AnimatorCore/ClipSampler.h"
#include "Runtime/AnimatorCore/PlenwickAllocators.h"
#include "Runtime/AnimatorCore/ValueArrayBlend.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {
const uint32_t kValuesPerType = 50;

// The arrays and both masks are created from the one constant, so an index means the same value in
// all of them, as the blends need.
struct BlendSet {
    BlendSet() : allocator(1 << 16)
    {
        std::vector<uint32_t> types;
        for (uint32_t type : {kFloatValueType, kPositionValueType, kQuaternionValueType, kScaleValueType})
            types.insert(types.end(), kValuesPerType, type);
        constant = CreateValueArrayConstantFromTypes(types.data(), uint32_t(types.size()), allocator);
        for (ValueArray*& values : inputs)
            values = CreateValueArray(*constant, allocator);
        output = CreateValueArray(*constant, allocator);
        defaults = CreateValueArray(*constant, allocator);
        mask = CreateValueMask(*constant, allocator);
        pending = CreateValueMask(*constant, allocator);
        // The kernels skip entries whose mask byte is clear, so without this the benchmarks would
        // time blends that do nothing. The pending mask is filled by the layer benchmark itself,
        // before each call.
        SetValueMask(*mask, true);
        for (int k = 0; k < 2; ++k)
            for (uint32_t i = 0; i < kValuesPerType; ++i)
            {
                // The shift by 7 * k keeps the two inputs apart at the same index: at i = 10 the
                // angles are 0.1 and 0.17. The largest is 0.56 (i = 49, k = 1), which keeps 1 -
                // angle, a scale lane below, at 0.44 or more.
                const float angle = 0.01f * float(i + 7 * k);
                inputs[k]->m_FloatValues.Get()[i] = float(i) + float(k);
                inputs[k]->m_PositionValues.Get()[i] = Float4{angle, 1.0f, -angle, 0.0f};
                inputs[k]->m_QuaternionValues.Get()[i] = Float4{std::sin(angle), 0.0f, 0.0f, std::cos(angle)};
                inputs[k]->m_ScaleValues.Get()[i] = Float4{1.0f + angle, 1.0f, 1.0f - angle, 1.0f};
            }
    }

    plenwick::memory::ChainedAllocator allocator;
    ValueArrayConstant* constant;
    ValueArray* inputs[2];
    ValueArray* output;
    ValueArray* defaults;
    ValueMask* mask;
    ValueMask* pending;
};

void BlendTwoMotionsOf200Values(benchmark::State& state)
{
    BlendSet set;
    const ValueArray* inputs[] = {set.inputs[0], set.inputs[1]};
    // The sum is 0.8, so the defaults take the missing 0.2 and their share is timed too.
    const float weights[] = {0.3f, 0.5f};
    for (auto _ : state)
    {
        BlendValueArrays(set.defaults, *set.output, inputs, weights, 2, *set.mask);
        benchmark::DoNotOptimize(set.output->m_QuaternionValues.Get()[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BlendTwoMotionsOf200Values)->Unit(benchmark::kMicrosecond);

void BlendALayerOver200Values(benchmark::State& state)
{
    BlendSet set;
    int frame = 0;
    for (auto _ : state)
    {
        // The layer blend clears the pending bytes, so they are set again for each call; otherwise
        // only the first would start from the defaults. The refill is part of the measured time.
        SetValueMask(*set.pending, true);
        BlendValueArrayLayer(*set.defaults, *set.inputs[0], *set.mask, 0.7f, frame++ % 2, *set.output, *set.pending);
        benchmark::DoNotOptimize(set.output->m_QuaternionValues.Get()[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BlendALayerOver200Values)->Unit(benchmark::kMicrosecond);

void Play300StreamedCurvesForward(benchmark::State& state)
{
    const uint32_t curves = 300;
    const int keyFrames = 300;
    std::vector<uint32_t> words;
    auto push = [&words](float value) {
        uint32_t word;
        std::memcpy(&word, &value, sizeof(word));
        words.push_back(word);
    };
    // One pass more than there are key frames: the last writes a time of infinity and a key count
    // of 0, which ends the stream. Altogether that is 300 * (2 + 300 * 5) + 2 = 450602 words.
    for (int frame = 0; frame <= keyFrames; ++frame)
    {
        push(frame < keyFrames ? float(frame) / 30.0f : std::numeric_limits<float>::infinity());
        words.push_back(frame < keyFrames ? curves : 0);
        for (uint32_t c = 0; frame < keyFrames && c < curves; ++c)
        {
            words.push_back(c);
            push(0.001f * float(c));
            push(-0.01f);
            push(0.5f);
            push(float(frame));
        }
    }
    plenwick::memory::ChainedAllocator allocator(1 << 16);
    Clip clip;
    clip.m_StreamedClip.curveCount = curves;
    clip.m_StreamedClip.data.count = uint32_t(words.size());
    // The clip refers to the vector's own storage, so words must not grow from here on.
    clip.m_StreamedClip.data.data.Set(words.data());
    ClipSampleState* sampleState = CreateClipSampleState(clip, curves, allocator);
    ClipSampleBuffer* buffer = CreateClipSampleBuffer(curves, allocator);
    const int framesPerPlay = 600;
    int frame = 0;
    for (auto _ : state)
    {
        // 600 calls at 60 a second cover the 10 seconds, so a new key frame is reached at about
        // every second call. After frame 599 the time goes back to 0 with the same sample state.
        SampleClip(clip, float(frame) / 60.0f, *sampleState, buffer->m_Values);
        benchmark::DoNotOptimize(buffer->m_Values[curves - 1]);
        frame = (frame + 1) % framesPerPlay;
    }
    state.counters["curves"] = curves;
}
BENCHMARK(Play300StreamedCurvesForward)->Unit(benchmark::kMicrosecond);
}
