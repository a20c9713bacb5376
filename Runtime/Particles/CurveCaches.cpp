/*
 * Turns animation curves into plain cubics and, on request, into their first or second integrals.
 * Build copies the cubic between neighbouring keys and applies the scale; an integrate function
 * then rewrites those coefficients in place, and the matching EvaluateIntegrated or
 * EvaluateDoubleIntegrated reads them. The coefficients carry no mark of which state they are in,
 * so the caller must pair the calls correctly. Constants gathered before the rewrite join the
 * segments, so that an integral does not restart at a segment boundary.
 */
#include "Runtime/Particles/CurveCaches.h"

#include <algorithm>
#include <cmath>

namespace {

// The pair cache measures segment 0 from time 0 and not from the first key, so it accepts end keys
// only this close to 0 and 1.
const float kCacheEndTolerance = 0.0001f;
const float kSegmentedLastEnd = 1.01f;

void ClearSegment(float (&c)[4])
{
    c[kCubicA] = c[kCubicB] = c[kCubicC] = c[kCubicD] = 0.0f;
}

void SetConstantSegment(float (&c)[4], float value)
{
    // With a, b and c at zero the cubic gives `value` at whatever offset it is evaluated.
    ClearSegment(c);
    c[kCubicD] = value;
}

// The cubic of the curve's segment between keys lhs and lhs + 1, relative to the left key's time.
void CopyCurveSegment(const AnimationCurve& curve, int lhs, float (&c)[4])
{
    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, lhs, lhs + 1, 0.0f);
    for (int i = 0; i < 4; ++i)
        c[i] = cache.coeff[i];
}

void ScaleSegment(float (&c)[4], float scale)
{
    for (float& value : c)
        value *= scale;
}

void IntegrateSegment(float (&c)[4])
{
    // One factor u is left out of the stored form and multiplied back in by the evaluators, which
    // is why d stays as it is.
    c[kCubicA] /= 4.0f;
    c[kCubicB] /= 3.0f;
    c[kCubicC] /= 2.0f;
}

void DoubleIntegrateSegment(float (&c)[4])
{
    // Here u * u is left out, so even d changes: a constant d integrates twice to d / 2 * u * u.
    c[kCubicA] /= 20.0f;
    c[kCubicB] /= 12.0f;
    c[kCubicC] /= 6.0f;
    c[kCubicD] /= 2.0f;
}

// The first integral from 0 to u of an unintegrated cubic.
float IntegralOfSegment(const float (&c)[4], float u)
{
    // Divides by 4, 3 and 2 itself, so it needs the coefficients from before IntegrateSegment.
    // With c = 2, d = 1 and a = b = 0, u = 2 gives 2 * (1 + 2 * 1) = 6.
    return u * (c[kCubicD] + u * (c[kCubicC] / 2.0f + u * (c[kCubicB] / 3.0f + u * c[kCubicA] / 4.0f)));
}

// The second integral from 0 to u of an unintegrated cubic, without the constants.
float DoubleIntegralOfSegment(const float (&c)[4], float u)
{
    return u * u *
           (c[kCubicD] / 2.0f + u * (c[kCubicC] / 6.0f + u * (c[kCubicB] / 12.0f + u * c[kCubicA] / 20.0f)));
}

}  // namespace

bool CubicPairCache::Build(const AnimationCurve& curve, float scale)
{
    const int keyCount = curve.GetKeyCount();
    if (keyCount > 3)
        return false;
    // A single key skips this test: its curve is constant, so the key's time does not matter.
    if (keyCount >= 2 && (std::fabs(curve.GetKey(0).time) >= kCacheEndTolerance ||
                          std::fabs(curve.GetKey(keyCount - 1).time - 1.0f) >= kCacheEndTolerance))
        return false;

    ClearSegment(segments[0]);
    ClearSegment(segments[1]);
    split = 1.0f;
    if (keyCount == 0)
        return true;
    if (keyCount == 1)
    {
        segments[0][kCubicD] = segments[1][kCubicD] = scale * curve.GetKey(0).value;
        return true;
    }

    float segmentOneStart = 1.0f;
    CopyCurveSegment(curve, 0, segments[0]);
    if (keyCount == 3)
    {
        CopyCurveSegment(curve, 1, segments[1]);
        segmentOneStart = curve.GetKey(1).time;
    }
    else
    {
        // With two keys split stays 1, so times up to 1 use segment 0 alone; the copy only gives
        // segment 1 defined contents.
        for (int i = 0; i < 4; ++i)
            segments[1][i] = segments[0][i];
    }
    ScaleSegment(segments[0], scale);
    ScaleSegment(segments[1], scale);
    split = segmentOneStart;
    return true;
}

bool SegmentedCubic::CanBuild(const AnimationCurve& curve)
{
    const int keyCount = curve.GetKeyCount();
    if (keyCount == 0)
        return true;
    // Keys at 0.2, 0.5 and 0.9 make two segments between keys plus a constant one at each end,
    // four in all. The comparisons are exact, so a first key at 0.00001 also costs an extra
    // segment.
    const int segmentCount = (keyCount - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) +
                             (curve.GetKey(keyCount - 1).time != 1.0f ? 1 : 0);
    return segmentCount <= kMaxSegments;
}

bool SegmentedCubic::Build(const AnimationCurve& curve, float scale)
{
    if (!CanBuild(curve))
        return false;
    const int keyCount = curve.GetKeyCount();
    for (int i = 0; i < kMaxSegments; ++i)
    {
        ClearSegment(segments[i]);
        integralConstants[i] = doubleIntegralConstants[i] = 0.0f;
        endTimes[i] = kSegmentedLastEnd;
    }
    // An empty curve becomes one segment of zeros, a single key one constant segment; both reach
    // to the common last end set above.
    count = 1;
    if (keyCount == 0)
        return true;
    if (keyCount == 1)
    {
        segments[0][kCubicD] = scale * curve.GetKey(0).value;
        return true;
    }

    count = 0;
    const Keyframe& first = curve.GetKey(0);
    const Keyframe& last = curve.GetKey(keyCount - 1);
    if (first.time != 0.0f)
    {
        SetConstantSegment(segments[count], first.value);
        endTimes[count++] = first.time;
    }
    for (int key = 0; key + 1 < keyCount; ++key)
    {
        CopyCurveSegment(curve, key, segments[count]);
        endTimes[count++] = curve.GetKey(key + 1).time;
    }
    if (last.time != 1.0f)
    {
        SetConstantSegment(segments[count], last.value);
        endTimes[count++] = last.time;
    }
    // Whichever segment came last, its end moves past 1. Its start is the previous segment's end,
    // so its offsets do not change.
    endTimes[count - 1] = kSegmentedLastEnd;
    // Scaling waits until here so that the constant end segments, stored with raw key values, are
    // scaled once like the others.
    for (int i = 0; i < count; ++i)
        ScaleSegment(segments[i], scale);
    return true;
}

// Takes the first segment whose end is at or after t, which relies on rising end times; a time on
// a boundary belongs to the earlier segment. With ends 0.2, 0.5 and 1.01, t = 0.5 gives segment 1
// and u = 0.3. A NaN fails each comparison and returns -1.
int SegmentedCubic::FindSegment(float t, float& u) const
{
    for (int i = 0; i < count; ++i)
    {
        if (endTimes[i] >= t)
        {
            u = t - GetStartTime(i);
            return i;
        }
    }
    u = 0.0f;
    return -1;
}

float SegmentedCubic::Evaluate(float t) const
{
    float u;
    const int segment = FindSegment(t, u);
    return segment < 0 ? 1.0f : CubicPairCache::EvaluateSegment(segments[segment], u);
}

void IntegrateCaches(CubicPairCache& cache)
{
    // Must come before the cubics are rewritten, because IntegralOfSegment expects the original
    // coefficients.
    cache.integralAtSplit = IntegralOfSegment(cache.segments[0], cache.split);
    IntegrateSegment(cache.segments[0]);
    IntegrateSegment(cache.segments[1]);
}

void DoubleIntegrateCaches(CubicPairCache& cache)
{
    // Still the first integral, not the second: it is the slope with which the second integral
    // enters segment 1.
    cache.integralAtSplit = IntegralOfSegment(cache.segments[0], cache.split);
    DoubleIntegrateSegment(cache.segments[0]);
    DoubleIntegrateSegment(cache.segments[1]);
}

void IntegrateCaches(SegmentedCubic& form)
{
    float sum = 0.0f;
    for (int i = 0; i < form.count; ++i)
    {
        // Stored before this segment is added, so it covers the earlier segments only. With value
        // 2 up to 0.5 and 4 after it, the constants are 0 and 1, and the integral at 0.75 is 1 +
        // 0.25 * 4 = 2.
        form.integralConstants[i] = sum;
        sum += IntegralOfSegment(form.segments[i], form.endTimes[i] - form.GetStartTime(i));
    }
    for (int i = 0; i < form.count; ++i)
        IntegrateSegment(form.segments[i]);
}

void DoubleIntegrateCaches(SegmentedCubic& form)
{
    float first = 0.0f;
    float second = 0.0f;
    for (int i = 0; i < form.count; ++i)
    {
        form.integralConstants[i] = first;
        form.doubleIntegralConstants[i] = second;
        const float length = form.endTimes[i] - form.GetStartTime(i);
        // Uses `first` as it was at the segment's start, so it has to run before the next line
        // advances it. For the values 2 then 4 split at 0.5, segment 1 starts with first integral
        // 1 and second integral 0.25.
        second += first * length + DoubleIntegralOfSegment(form.segments[i], length);
        first += IntegralOfSegment(form.segments[i], length);
    }
    for (int i = 0; i < form.count; ++i)
        DoubleIntegrateSegment(form.segments[i]);
}

float EvaluateIntegrated(const CubicPairCache& integrated, float t)
{
    // Clamping replaces a branch: up to the split u is 0 and the second term vanishes; beyond it
    // t0 stays at the split, and the first term is segment 0's whole integral.
    const float t0 = std::min(t, integrated.split);
    const float u = std::max(t - integrated.split, 0.0f);
    return t0 * CubicPairCache::EvaluateSegment(integrated.segments[0], t0) +
           u * CubicPairCache::EvaluateSegment(integrated.segments[1], u);
}

float EvaluateDoubleIntegrated(const CubicPairCache& integrated, float t)
{
    const float t0 = std::min(t, integrated.split);
    const float u = std::max(t - integrated.split, 0.0f);
    // Past the split the area already gathered keeps adding linearly, hence the last term; it is 0
    // while t is within segment 0.
    return t0 * t0 * CubicPairCache::EvaluateSegment(integrated.segments[0], t0) +
           u * u * CubicPairCache::EvaluateSegment(integrated.segments[1], u) + u * integrated.integralAtSplit;
}

float EvaluateIntegrated(const SegmentedCubic& integrated, float t)
{
    float u;
    const int segment = integrated.FindSegment(t, u);
    if (segment < 0)
        return 1.0f;
    return u * CubicPairCache::EvaluateSegment(integrated.segments[segment], u) +
           integrated.integralConstants[segment];
}

float EvaluateDoubleIntegrated(const SegmentedCubic& integrated, float t)
{
    float u;
    const int segment = integrated.FindSegment(t, u);
    if (segment < 0)
        return 1.0f;
    // The offset brings in the first integral at the segment's start as a linear term. For 2 then
    // 4 split at 0.5, t = 0.75 gives 0.0625 * 2 + 0.25 * 1 + 0.25 = 0.625.
    return u * u * CubicPairCache::EvaluateSegment(integrated.segments[segment], u) +
           u * integrated.integralConstants[segment] + integrated.doubleIntegralConstants[segment];
}
