// libFuzzer target of the animator core's clip sampling. An input is a clip: its first bytes give
// the streamed, dense and constant curve counts, the dense frame count, sample rate and begin
// time and two times; the rest is the key stream, taken as it stands (the sampler must stay
// inside any stream). Dense samples and constants are filled to their counts, as the clip reader
// guarantees. The clip is validated, then sampled at times between the two, forward, back and at
// the extremes, whole and curve by curve; every array lies in a block of exactly its size.
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/AnimatorCore/ClipSampler.h"
#include "Runtime/AnimatorCore/PlenwickAllocators.h"
#include "Runtime/Core/Memory/MemoryLabel.h"
#include "Tools/FuzzSupport/FuzzTarget.h"

using fuzzlimits::Require;

namespace {
const size_t kHeaderBytes = 20;

float ReadFloat(const uint8_t* bytes)
{
    float value;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

template <class T>
void PointAt(BlobArray<T>& array, std::vector<T>& storage)
{
    array.count = uint32_t(storage.size());
    array.data.Set(storage.empty() ? nullptr : storage.data());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzlimits::StartFuzzTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzlimits::InputCpuTimeScope limit;
    if (size < kHeaderBytes)
        return 0;
    const uint32_t streamedCurves = data[0] % 64;
    const uint32_t denseCurves = data[1] % 8;
    const int32_t denseFrames = 1 + data[2] % 16;
    const uint32_t constantCurves = data[3] % 8;
    const float sampleRate = ReadFloat(data + 4);
    const float beginTime = ReadFloat(data + 8);
    const float first = ReadFloat(data + 12);
    const float last = ReadFloat(data + 16);

    std::vector<uint32_t> words((size - kHeaderBytes) / 4);
    if (!words.empty())
        std::memcpy(words.data(), data + kHeaderBytes, words.size() * 4);
    std::vector<float> samples(size_t(denseFrames) * denseCurves);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(i);
    std::vector<float> constants(constantCurves, 1.0f);

    Clip clip;
    clip.m_StreamedClip.curveCount = streamedCurves;
    PointAt(clip.m_StreamedClip.data, words);
    clip.m_DenseClip.m_FrameCount = denseCurves > 0 ? denseFrames : 0;
    clip.m_DenseClip.m_CurveCount = denseCurves;
    clip.m_DenseClip.m_SampleRate = sampleRate;
    clip.m_DenseClip.m_BeginTime = beginTime;
    if (denseCurves == 0)
        samples.clear();
    PointAt(clip.m_DenseClip.m_SampleArray, samples);
    PointAt(clip.m_ConstantClip.data, constants);
    const char* fault = nullptr;
    const bool valid = ValidateClip(clip, &fault);
    Require(valid == (fault == nullptr));

    plenwick::memory::PlenwickAllocator allocator(kMemAnimation);
    const uint32_t curves = GetClipCurveCount(clip);
    ClipSampleState* state = CreateClipSampleState(clip, curves, allocator);
    Require(state != nullptr);
    std::vector<float> output(curves);
    const float times[] = {first, first + (last - first) * 0.25f, first + (last - first) * 0.5f, last, last, first,
                           -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), last};
    for (float time : times)
    {
        SampleClip(clip, time, *state, output.data());
        Require(state->m_ReadPosition <= words.size() * 4);
        for (uint32_t curve = 0; curve < curves; ++curve)
            SampleClipCurve(clip, time, *state, curve);
    }
    DestroyClipSampleState(state, allocator);
    return 0;
}
