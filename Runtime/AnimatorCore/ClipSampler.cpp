/*
 * Evaluates a clip's curves at a time, writing the streamed, dense and constant ones one after
 * another. Streamed curves go through the ClipSampleState: UpdateStreamedClipCache brings its key
 * cache to the requested time, then the cubic of each cached key is evaluated. Dense and constant
 * curves are read straight from the clip. Sampling changes the state, so a state belongs to the
 * one clip it was created for and must not be used by two samplings at once. Whole-clip and
 * single-curve sampling share that state, and a second call at the same time reuses the cache as
 * it is.
 */
#include "Runtime/AnimatorCore/ClipSampler.h"

#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

using plenwick::memory::Allocator;

namespace {
// Stream keys and cache entries are both five words long but differ in the first: a stream key
// starts with its curve index, a cache entry with its frame's time. The four coefficients follow
// in both.
enum { kKeyCacheStride = 5, kFrameHeaderWords = 2, kKeyWords = 5 };

float WordToFloat(uint32_t word)
{
    // The stream keeps floats as raw bits among integers; memcpy reads them without breaking the
    // aliasing rules.
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// Horner form of a·x³ + b·x² + c·x + d, with x counted from the key's own frame time. An entry {1,
// 0, 0, 2, 3} at time 1.5 gives x = 0.5 and 3 + 0.5 * 2 = 4.
float EvaluateKey(const float* entry, float time)
{
    const float x = time - entry[0];
    return entry[4] + x * (entry[3] + x * (entry[2] + entry[1] * x));
}
}

ClipSampleState* CreateClipSampleState(const Clip& clip, uint32_t totalCurveCount, Allocator& allocator)
{
    void* memory = allocator.Allocate(uint32_t(sizeof(ClipSampleState)), alignof(ClipSampleState));
    if (memory == nullptr)
        return nullptr;
    ClipSampleState* state = new (memory) ClipSampleState();
    // More constant curves than the clip holds would copy past its constants.
    const uint64_t encoded = uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount;
    // A total below the encoded curves gives 0 instead of wrapping. With 7 encoded curves and a
    // total of 10, 3 constants are wanted; a clip holding 2 gets 2.
    const uint64_t constants = totalCurveCount > encoded ? totalCurveCount - encoded : 0;
    state->m_ConstantCurveCount =
        uint32_t(constants < clip.m_ConstantClip.data.count ? constants : clip.m_ConstantClip.data.count);
    // The state was allocated first, so it has to be given back when its cache cannot be had.
    if (!InitStreamedClipCache(clip.m_StreamedClip, *state, allocator))
    {
        allocator.Deallocate(state);
        return nullptr;
    }
    return state;
}

void DestroyClipSampleState(ClipSampleState* state, Allocator& allocator)
{
    if (state == nullptr)
        return;
    FreeStreamedClipCache(*state, allocator);
    allocator.Deallocate(state);
}

bool InitStreamedClipCache(const StreamedClip& streamed, ClipSampleState& state, Allocator& allocator)
{
    // The fields are set before any early return, so a clip without streamed curves, or a failure,
    // leaves a state with no cache and a curve count of 0.
    state.m_KeyCache = nullptr;
    state.m_StreamedCurveCount = 0;
    state.m_CacheTime = -std::numeric_limits<float>::infinity();
    state.m_ReadPosition = 0;
    const uint64_t bytes = uint64_t(streamed.curveCount) * kKeyCacheStride * sizeof(float);
    if (bytes == 0)
        return true;
    // Allocate is handed a 32-bit size; a larger product would be cut down to a cache too small
    // for its curves.
    if (bytes > 0xFFFFFFFFu)
        return false;
    float* cache = static_cast<float*>(allocator.Allocate(uint32_t(bytes), alignof(float)));
    if (cache == nullptr)
        return false;
    // A curve not keyed in the first frame evaluates to 0 rather than to whatever lay there.
    std::memset(cache, 0, size_t(bytes));
    state.m_KeyCache = cache;
    state.m_StreamedCurveCount = streamed.curveCount;
    return true;
}

void FreeStreamedClipCache(ClipSampleState& state, Allocator& allocator)
{
    allocator.Deallocate(state.m_KeyCache);
    state.m_KeyCache = nullptr;
    // With the count at 0, updates skip all keys and sampling evaluates no curve, so the null
    // cache is not read.
    state.m_StreamedCurveCount = 0;
}

ClipSampleBuffer* CreateClipSampleBuffer(uint32_t floatCount, Allocator& allocator)
{
    void* memory = allocator.Allocate(uint32_t(sizeof(ClipSampleBuffer)), alignof(ClipSampleBuffer));
    if (memory == nullptr)
        return nullptr;
    ClipSampleBuffer* buffer = new (memory) ClipSampleBuffer();
    if (floatCount == 0)
        return buffer;
    // A count whose bytes do not fit 32 bits leaves m_Values null and so takes the same way out as
    // a failed allocation.
    if (uint64_t(floatCount) * sizeof(float) <= 0xFFFFFFFFu)
        buffer->m_Values = static_cast<float*>(allocator.Allocate(uint32_t(floatCount * sizeof(float)), 16));
    if (buffer->m_Values == nullptr)
    {
        allocator.Deallocate(buffer);
        return nullptr;
    }
    return buffer;
}

void DestroyClipSampleBuffer(ClipSampleBuffer* buffer, Allocator& allocator)
{
    if (buffer == nullptr)
        return;
    allocator.Deallocate(buffer->m_Values);
    allocator.Deallocate(buffer);
}

void UpdateStreamedClipCache(const StreamedClip& streamed, ClipSampleState& state, float time)
{
    // The cache time starts at minus infinity, so the first call with a finite time always gets
    // past this test.
    if (time == state.m_CacheTime)
        return;
    if (state.m_CacheTime > time)
    {
        state.m_CacheTime = -std::numeric_limits<float>::infinity();
        state.m_ReadPosition = 0;
    }
    const uint32_t* words = streamed.data.begin();
    const uint64_t wordCount = streamed.data.count;
    uint64_t word = state.m_ReadPosition / sizeof(uint32_t);
    // A stream need not end with a frame later than every sampled time: the walk ends at its
    // last word, and at a frame that claims more keys than are left.
    while (word + kFrameHeaderWords <= wordCount)
    {
        const float frameTime = WordToFloat(words[word]);
        // Written as a negation so that a frame time that is not a number also ends the walk.
        if (!(frameTime <= time))
            break;
        const uint64_t keyCount = words[word + 1];
        // Dividing the words left, rather than multiplying the count, keeps the test free of
        // overflow. With 12 words left, (12 - 2) / 5 allows 2 keys.
        if (keyCount > (wordCount - word - kFrameHeaderWords) / kKeyWords)
            break;
        const uint32_t* key = words + word + kFrameHeaderWords;
        for (uint64_t k = 0; k < keyCount; ++k, key += kKeyWords)
        {
            const uint32_t curve = key[0];
            if (curve >= state.m_StreamedCurveCount)
                continue;
            float* entry = state.m_KeyCache + size_t(curve) * kKeyCacheStride;
            // A later frame overwrites the entry, so after the walk each curve has its latest key
            // at or before the time.
            entry[0] = frameTime;
            std::memcpy(entry + 1, key + 1, 4 * sizeof(float));
        }
        word += kFrameHeaderWords + kKeyWords * keyCount;
    }
    // The position is kept at a frame's start, in bytes; the next call divides it back into words
    // and tries that frame again.
    state.m_ReadPosition = uint32_t(word * sizeof(uint32_t));
    state.m_CacheTime = time;
}

void SampleStreamedClip(const StreamedClip& streamed, ClipSampleState& state, float time, float* output)
{
    UpdateStreamedClipCache(streamed, state, time);
    const float* cache = state.m_KeyCache;
    const uint32_t count = state.m_StreamedCurveCount;
    const __m128 t = _mm_set1_ps(time);
    uint32_t i = 0;
    // Four entries at a time, gathered field by field from their strides of five floats. The store
    // is unaligned because the output may start at any float.
    for (; i + 4 <= count; i += 4)
    {
        const float* e = cache + size_t(i) * kKeyCacheStride;
        const __m128 t0 = _mm_setr_ps(e[0], e[5], e[10], e[15]);
        const __m128 a = _mm_setr_ps(e[1], e[6], e[11], e[16]);
        const __m128 b = _mm_setr_ps(e[2], e[7], e[12], e[17]);
        const __m128 c = _mm_setr_ps(e[3], e[8], e[13], e[18]);
        const __m128 d = _mm_setr_ps(e[4], e[9], e[14], e[19]);
        const __m128 x = _mm_sub_ps(t, t0);
        const __m128 value =
            _mm_add_ps(d, _mm_mul_ps(x, _mm_add_ps(c, _mm_mul_ps(x, _mm_add_ps(b, _mm_mul_ps(a, x))))));
        _mm_storeu_ps(output + i, value);
    }
    // The last zero to three curves, with the same formula one by one.
    for (; i < count; ++i)
        output[i] = EvaluateKey(cache + size_t(i) * kKeyCacheStride, time);
}

float SampleStreamedClipCurve(const StreamedClip& streamed, ClipSampleState& state, uint32_t curveIndex, float time)
{
    UpdateStreamedClipCache(streamed, state, time);
    if (curveIndex >= state.m_StreamedCurveCount)
        return 0.0f;
    return EvaluateKey(state.m_KeyCache + size_t(curveIndex) * kKeyCacheStride, time);
}

DenseClipFrames FindDenseClipFrames(const DenseClip& dense, float time)
{
    // The time in frames. With a begin time of 1 and a rate of 10, time 1.25 gives 2.5: rows 2 and
    // 3, halfway between them.
    const float f = (time - dense.m_BeginTime) * dense.m_SampleRate;
    const float whole = std::trunc(f);
    const float fraction = f - whole;
    const int32_t last = dense.m_FrameCount - 1;
    // Clamped while still a float, so that no time converts out of the int range.
    int32_t i0 = 0;
    int32_t i1 = 0;
    // From the last frame on both rows are the same, so the fraction has no effect and the last
    // value is held. Below it, i0 + 1 is still a row of the clip.
    if (whole >= float(last))
        i0 = i1 = last;
    else if (whole >= 0.0f)
    {
        i0 = int32_t(whole);
        i1 = i0 + 1;
    }
    const float* samples = dense.m_SampleArray.begin();
    return DenseClipFrames{samples + size_t(i0) * dense.m_CurveCount, samples + size_t(i1) * dense.m_CurveCount, fraction};
}

void SampleDenseClip(const DenseClip& dense, float time, float* output)
{
    const DenseClipFrames frames = FindDenseClipFrames(dense, time);
    for (uint32_t c = 0; c < dense.m_CurveCount; ++c)
        output[c] = frames.frame0[c] + frames.fraction * (frames.frame1[c] - frames.frame0[c]);
}

float SampleDenseClipCurve(const DenseClip& dense, uint32_t curveIndex, float time)
{
    const DenseClipFrames frames = FindDenseClipFrames(dense, time);
    return frames.frame0[curveIndex] + frames.fraction * (frames.frame1[curveIndex] - frames.frame0[curveIndex]);
}

void CopyConstantClip(const ConstantClip& constant, uint32_t count, float* output)
{
    // Nothing is copied for a count of 0, as memcpy needs valid pointers even for zero bytes.
    if (count > 0)
        std::memcpy(output, constant.data.begin(), count * sizeof(float));
}

float GetConstantClipValue(const ConstantClip& constant, uint32_t index)
{
    return constant.data[index];
}

void SampleClip(const Clip& clip, float time, ClipSampleState& state, float* output)
{
    float* out = output;
    if (clip.m_StreamedClip.curveCount > 0)
    {
        SampleStreamedClip(clip.m_StreamedClip, state, time, out);
        out += clip.m_StreamedClip.curveCount;
    }
    // A dense clip without curves may have no frames either, and FindDenseClipFrames needs at
    // least one.
    if (clip.m_DenseClip.m_CurveCount > 0)
    {
        SampleDenseClip(clip.m_DenseClip, time, out);
        out += clip.m_DenseClip.m_CurveCount;
    }
    CopyConstantClip(clip.m_ConstantClip, state.m_ConstantCurveCount, out);
}

float SampleClipCurve(const Clip& clip, float time, ClipSampleState& state, uint32_t curveIndex)
{
    if (curveIndex < clip.m_StreamedClip.curveCount)
        return SampleStreamedClipCurve(clip.m_StreamedClip, state, curveIndex, time);
    // The index is rebased part by part. With 4 streamed and 3 dense curves, index 5 is dense
    // curve 1 and index 8 is constant 1. The index must lie below the clip's curve count, since
    // the constant lookup makes no further test.
    curveIndex -= clip.m_StreamedClip.curveCount;
    if (curveIndex < clip.m_DenseClip.m_CurveCount)
        return SampleDenseClipCurve(clip.m_DenseClip, curveIndex, time);
    return GetConstantClipValue(clip.m_ConstantClip, curveIndex - clip.m_DenseClip.m_CurveCount);
}
