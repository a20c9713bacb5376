// Sampling an animator clip at a time: every curve into a float array, or one curve by its index.
// Streamed curves are sampled incrementally: a per-clip state keeps the key that applies to each
// curve and where the stream was left, so that playing forward reads each frame once. States and
// buffers are created when a controller's motions are set up; sampling allocates nothing.
#pragma once

#include "Runtime/AnimatorCore/Clip.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstdint>

/// What sampling one clip remembers between calls.
struct ClipSampleState {
    /// Per streamed curve {frame time, a, b, c, d} of the key that applies; zero until keyed.
    float* m_KeyCache = nullptr;
    uint32_t m_StreamedCurveCount = 0;
    /// The time the cache was last brought to; minus infinity before the first frame.
    float m_CacheTime = 0.0f;
    /// Byte offset in the stream of the first frame not yet applied.
    uint32_t m_ReadPosition = 0;
    uint32_t m_ConstantCurveCount = 0;
};

/// The floats a motion set samples its clips into, sized for its largest clip.
struct ClipSampleBuffer {
    float* m_Values = nullptr;
};

// Creates give null, keeping nothing, when the allocator fails; destroys ignore null.

/// A state for `clip`, whose curves number `totalCurveCount` in all.
ClipSampleState* CreateClipSampleState(const Clip& clip, uint32_t totalCurveCount,
                                       plenwick::memory::Allocator& allocator);
void DestroyClipSampleState(ClipSampleState* state, plenwick::memory::Allocator& allocator);
/// The zero-filled key cache (null for a clip without streamed curves), the stream at its start;
/// false when the allocator fails.
bool InitStreamedClipCache(const StreamedClip& streamed, ClipSampleState& state, plenwick::memory::Allocator& allocator);
void FreeStreamedClipCache(ClipSampleState& state, plenwick::memory::Allocator& allocator);

/// `floatCount` floats (none for 0).
ClipSampleBuffer* CreateClipSampleBuffer(uint32_t floatCount, plenwick::memory::Allocator& allocator);
void DestroyClipSampleBuffer(ClipSampleBuffer* buffer, plenwick::memory::Allocator& allocator);

/// Every curve at `time`, consecutively: streamed, dense, then constant ones.
void SampleClip(const Clip& clip, float time, ClipSampleState& state, float* output);
/// Curve `curveIndex` at `time`, in the numbering streamed, dense, constant.
float SampleClipCurve(const Clip& clip, float time, ClipSampleState& state, uint32_t curveIndex);

/// Applies every frame up to `time` to the key cache; an earlier time than the cache's starts
/// again from the first frame. The walk stops at the stream's end and at a frame whose keys run
/// past it; keys naming a curve past the cache are skipped.
void UpdateStreamedClipCache(const StreamedClip& streamed, ClipSampleState& state, float time);
void SampleStreamedClip(const StreamedClip& streamed, ClipSampleState& state, float time, float* output);
float SampleStreamedClipCurve(const StreamedClip& streamed, ClipSampleState& state, uint32_t curveIndex, float time);

/// The two frames around a time of a dense clip of at least one frame, and the fraction between
/// them (negative before the first frame).
struct DenseClipFrames {
    const float* frame0;
    const float* frame1;
    float fraction;
};
DenseClipFrames FindDenseClipFrames(const DenseClip& dense, float time);
void SampleDenseClip(const DenseClip& dense, float time, float* output);
float SampleDenseClipCurve(const DenseClip& dense, uint32_t curveIndex, float time);

void CopyConstantClip(const ConstantClip& constant, uint32_t count, float* output);
float GetConstantClipValue(const ConstantClip& constant, uint32_t index);
