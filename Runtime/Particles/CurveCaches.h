// Fast polynomial forms of the particle curves. A CubicPairCache holds a curve of at most three
// keys over [0, 1] as two cubics, so evaluation is two Horner steps without a key search; a
// SegmentedCubic holds up to eight segments for the range and closed-form integral queries.
// Both can be integrated once or twice over normalised time. Plain values: building, integrating
// and evaluating allocate nothing and may run on any thread.
#pragma once

#include "Runtime/Core/Curves/AnimationCurve.h"

/// Coefficient order of a segment's cubic d + u * (c + u * (b + u * a)).
enum { kCubicA = 0, kCubicB = 1, kCubicC = 2, kCubicD = 3 };

struct CubicPairCache {
    /// Segment 0 covers [0, split] at u = t, segment 1 covers (split, 1] at u = t - split.
    float segments[2][4] = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    float split = 1.0f;
    /// Segment 0's first integral at split; set only by the integration operations.
    float integralAtSplit = 0.0f;

    /// The curve times `scale`; false, with the cache left as it was, when the curve has more
    /// than three keys or its first and last keys are not at 0 and 1.
    bool Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const
    {
        if (t <= split)
            return EvaluateSegment(segments[0], t);
        return EvaluateSegment(segments[1], t - split);
    }

    static float EvaluateSegment(const float (&c)[4], float u)
    {
        return c[kCubicD] + u * (c[kCubicC] + u * (c[kCubicB] + u * c[kCubicA]));
    }
};

struct SegmentedCubic {
    enum { kMaxSegments = 8 };
    /// A segment's cubic at u = t minus the previous segment's end time (0 for the first).
    float segments[kMaxSegments][4];
    /// Per segment: the first integral up to its start, and the second.
    float integralConstants[kMaxSegments];
    float doubleIntegralConstants[kMaxSegments];
    float endTimes[kMaxSegments];
    int count = 0;

    /// Whether the curve's keys, with a constant segment before a first key off 0 and after a last
    /// key off 1, make at most eight segments.
    static bool CanBuild(const AnimationCurve& curve);
    /// The curve times `scale`; false, with the form left as it was, when it cannot be built.
    bool Build(const AnimationCurve& curve, float scale);
    /// 1.0 beyond the last segment's end.
    float Evaluate(float t) const;

    /// The segment holding t and t's offset into it; -1 beyond the last end.
    int FindSegment(float t, float& u) const;
    /// The start time of a segment.
    float GetStartTime(int segment) const { return segment == 0 ? 0.0f : endTimes[segment - 1]; }
};

/// Turns the cubics into their first integral from 0: coefficients (a/4, b/3, c/2, d) of
/// u * (d + u * (c/2 + ...)); the pair cache's integralAtSplit and the segmented form's
/// constants make the integral continuous. In place: call once, on a copy of the curve's form.
void IntegrateCaches(CubicPairCache& cache);
void IntegrateCaches(SegmentedCubic& form);
/// The same for the second integral: coefficients (a/20, b/12, c/6, d/2) of u^2 * (...).
void DoubleIntegrateCaches(CubicPairCache& cache);
void DoubleIntegrateCaches(SegmentedCubic& form);

/// Values of the integrated forms at t.
float EvaluateIntegrated(const CubicPairCache& integrated, float t);
float EvaluateIntegrated(const SegmentedCubic& integrated, float t);
float EvaluateDoubleIntegrated(const CubicPairCache& integrated, float t);
float EvaluateDoubleIntegrated(const SegmentedCubic& integrated, float t);
