/*
 * Prepares a curve's lower and upper functions in integrated form, then answers queries for any
 * age and blend factor. A Prepare or Set call must come first, because it picks the kind that both
 * query methods switch on and fills only that kind's storage. The three-axis version prepares each
 * axis separately but makes one shared choice between pair caches and segmented forms.
 */
#include "Runtime/Particles/MinMaxCurveIntegral.h"

void MinMaxCurveIntegral::SetConstants(float lower, float upper)
{
    m_Kind = kConstants;
    m_Constants[kLower] = lower;
    m_Constants[kUpper] = upper;
}

// Reads the curve's caches as they stand, so they must be valid and up to date; the scalar is
// already in them.
void MinMaxCurveIntegral::SetPairCaches(const MinMaxCurve& curve)
{
    m_Kind = kPairCaches;
    const CubicPairCache* sources[2] = {&curve.minCache, &curve.maxCache};
    for (int side = 0; side < 2; ++side)
    {
        // Both integrations work in place, so each starts from a fresh copy of the source; the
        // twice-integrated form is not built from the once-integrated one.
        m_Pair[side][kOnce] = *sources[side];
        IntegrateCaches(m_Pair[side][kOnce]);
        m_Pair[side][kTwice] = *sources[side];
        DoubleIntegrateCaches(m_Pair[side][kTwice]);
    }
}

bool MinMaxCurveIntegral::SetSegmented(const MinMaxCurve& curve, bool upperOnly)
{
    SegmentedCubic upper, lower;
    if (!curve.BuildSegmented(curve.scalar, curve.minMaxState, upper, lower))
    {
        // Resets the kind too, so later queries return 0 instead of reading forms from an earlier
        // call.
        SetConstants(0.0f, 0.0f);
        return false;
    }
    m_Kind = kSegmented;
    const SegmentedCubic* sources[2] = {upperOnly ? &upper : &lower, &upper};
    for (int side = 0; side < 2; ++side)
    {
        m_Segmented[side][kOnce] = *sources[side];
        IntegrateCaches(m_Segmented[side][kOnce]);
        m_Segmented[side][kTwice] = *sources[side];
        DoubleIntegrateCaches(m_Segmented[side][kTwice]);
    }
    return true;
}

void MinMaxCurveIntegral::Prepare(const MinMaxCurve& curve, bool pairCaches)
{
    // Constant modes are settled before any curve form, since their values do not follow the
    // curves over time.
    if (curve.minMaxState == kMinMaxCurveConstant)
        SetConstants(curve.scalar, curve.scalar);
    else if (curve.minMaxState == kMinMaxCurveRandomBetweenConstants)
        SetConstants(curve.GetMinConstant(), curve.GetMaxConstant());
    else if (pairCaches)
        SetPairCaches(curve);
    else
        SetSegmented(curve, false);
}

float MinMaxCurveIntegral::Integral(float t, float r) const
{
    float lower, upper;
    switch (m_Kind)
    {
    case kConstants:
        lower = m_Constants[kLower] * t;
        upper = m_Constants[kUpper] * t;
        break;
    case kPairCaches:
        lower = EvaluateIntegrated(m_Pair[kLower][kOnce], t);
        upper = EvaluateIntegrated(m_Pair[kUpper][kOnce], t);
        break;
    default:
        lower = EvaluateIntegrated(m_Segmented[kLower][kOnce], t);
        upper = EvaluateIntegrated(m_Segmented[kUpper][kOnce], t);
        break;
    }
    // Blending after integrating equals integrating the blend, because r does not change with t.
    return (1.0f - r) * lower + r * upper;
}

float MinMaxCurveIntegral::DoubleIntegral(float t, float r) const
{
    float lower, upper;
    switch (m_Kind)
    {
    case kConstants:
        // A constant k integrates to k t, then to k t^2 / 2: for k = 3 and t = 0.5 that is 1.5,
        // then 0.375.
        lower = m_Constants[kLower] * (0.5f * t * t);
        upper = m_Constants[kUpper] * (0.5f * t * t);
        break;
    case kPairCaches:
        lower = EvaluateDoubleIntegrated(m_Pair[kLower][kTwice], t);
        upper = EvaluateDoubleIntegrated(m_Pair[kUpper][kTwice], t);
        break;
    default:
        lower = EvaluateDoubleIntegrated(m_Segmented[kLower][kTwice], t);
        upper = EvaluateDoubleIntegrated(m_Segmented[kUpper][kTwice], t);
        break;
    }
    return (1.0f - r) * lower + r * upper;
}

void MinMaxCurveIntegral3::Prepare(const MinMaxCurve& curveX, const MinMaxCurve& curveY, const MinMaxCurve& curveZ)
{
    // One axis that is not optimised moves every curve-mode axis to segmented forms; axes in a
    // constant mode are unaffected.
    const bool pairCaches = curveX.isOptimized && curveY.isOptimized && curveZ.isOptimized;
    x.Prepare(curveX, pairCaches);
    y.Prepare(curveY, pairCaches);
    z.Prepare(curveZ, pairCaches);
}

Vector3f MinMaxCurveIntegral3::Integral(float t, float rx, float ry, float rz) const
{
    return Vector3f(x.Integral(t, rx), y.Integral(t, ry), z.Integral(t, rz));
}

Vector3f MinMaxCurveIntegral3::DoubleIntegral(float t, float rx, float ry, float rz) const
{
    return Vector3f(x.DoubleIntegral(t, rx), y.DoubleIntegral(t, ry), z.DoubleIntegral(t, rz));
}
