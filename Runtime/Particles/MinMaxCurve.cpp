/*
 * Evaluates a value over normalised time and bounds that value, its integral and its double
 * integral. Evaluate settles the two constant modes first, then reads the caches left by
 * BuildCaches when isOptimized is set, and otherwise evaluates the curves themselves. The range
 * methods widen a running min and max: FindRange walks the key segments, while the integrated
 * ranges go through FindRangeOfForms to whichever cubic form can be used. Caches and segmented
 * forms already carry the scalar, whereas the curves do not, so only results taken from curves are
 * multiplied by it.
 */
#include "Runtime/Particles/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const float kDerivativeQuadraticEpsilon = 0.00001f;
const double kCubicLeadingEpsilon = 0.0001;
const double kQuadraticLeadingEpsilon = 0.00001;
const double kLinearEpsilon = 0.00001;
const float kDoubleIntegralSampleStep = 0.05f;
const int kDoubleIntegralSampleCount = 20;

AnimationCurve MakeFlatCurve(float value)
{
    AnimationCurve curve;
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.Assign(keys, keys + 2);
    curve.SetStoredPreInfinity(kCurveWrapClamp);
    curve.SetStoredPostInfinity(kCurveWrapClamp);
    return curve;
}

// Decides in one place whether minCurve counts; in the other modes the builders put maxCurve on
// the lower side too, so blending gives the same value for any r.
bool UsesMinCurve(int mode)
{
    return mode == kMinMaxCurveRandomBetweenCurves || mode == kMinMaxCurveRandomBetweenConstants;
}

// The first key's value; 0 for a curve without keys (damaged data), as evaluating it would give.
float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

// Widens the range; the caller seeds it, with infinities or with 0. A NaN value fails both
// comparisons and leaves the range as it was.
void Include(float value, float& min, float& max)
{
    min = std::min(min, value);
    max = std::max(max, value);
}

// Roots of a x^2 + b x + c with a magnitude of a below `leadingEpsilon` taken as linear.
int SolveQuadratic(double a, double b, double c, double leadingEpsilon, double (&roots)[3], int count)
{
    // New roots are appended from index count on, so the caller must leave room for two. When b is
    // tiny as well, the function is taken as constant and adds no root.
    if (std::fabs(a) < leadingEpsilon)
    {
        if (std::fabs(b) > kLinearEpsilon)
            roots[count++] = -c / b;
        return count;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0)
        return count;
    const double root = std::sqrt(discriminant);
    roots[count++] = (-b + root) / (2.0 * a);
    roots[count++] = (-b - root) / (2.0 * a);
    return count;
}

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
// first: -8 gives -2.
double CubeRoot(double x)
{
    return x < 0.0 ? -std::pow(-x, 1.0 / 3.0) : std::pow(x, 1.0 / 3.0);
}

// Real roots of a x^3 + b x^2 + c x + d: one by Cardano's method, two more from the quadratic
// left after dividing that root out.
int SolveCubic(double a, double b, double c, double d, double (&roots)[3])
{
    // The steps below divide by a, so a nearly vanished leading term is passed on as a quadratic.
    if (std::fabs(a) < kCubicLeadingEpsilon)
        return SolveQuadratic(b, c, d, kQuadraticLeadingEpsilon, roots, 0);
    const double p = b / a, q = c / a, r = d / a;
    // x = y - p / 3 gives the depressed cubic y^3 + e y + f.
    const double e = q - p * p / 3.0;
    const double f = 2.0 * p * p * p / 27.0 - p * q / 3.0 + r;
    const double discriminant = f * f / 4.0 + e * e * e / 27.0;
    double y;
    // A negative discriminant implies e < 0, so the square root and the division by e * m in the
    // other branch are well defined.
    if (discriminant >= 0.0)
    {
        const double root = std::sqrt(discriminant);
        y = CubeRoot(-f / 2.0 + root) + CubeRoot(-f / 2.0 - root);
    }
    else
    {
        // Three real roots; take the one of angle 0.
        const double m = 2.0 * std::sqrt(-e / 3.0);
        // Rounding can push the ratio just past 1 or -1, where acos would return NaN.
        const double cosine = std::max(-1.0, std::min(1.0, (3.0 * f / (e * m))));
        y = m * std::cos(std::acos(cosine) / 3.0);
    }
    const double x = y - p / 3.0;
    roots[0] = x;
    // a x^3 + b x^2 + c x + d = (x - x0) (a x^2 + (b + a x0) x + (c + (b + a x0) x0)).
    const double qb = b + a * x;
    const double qc = c + qb * x;
    // For x^3 - x the angle form gives m = 1.1547 and cosine 0, hence x = 1; then qb = 1 and qc =
    // 0, and the quadratic adds 0 and -1. Starting at count 1 keeps the root already stored.
    return SolveQuadratic(a, qb, qc, kQuadraticLeadingEpsilon, roots, 1);
}

// Extremes of one key segment's cubic over [0, length]: its ends and the zeros of its derivative.
void IncludeSegmentRange(const float (&c)[4], float length, float& min, float& max)
{
    // Coefficients are relative to the segment's start, so its ends are 0 and length. The ends
    // alone miss an inner peak: 4x - 4x^2 over [0, 1] is 0 at both, but its derivative vanishes at
    // 0.5, where the value is 1.
    Include(CubicPairCache::EvaluateSegment(c, 0.0f), min, max);
    const float a = 3.0f * c[kCubicA], b = 2.0f * c[kCubicB], linear = c[kCubicC];
    float candidates[2];
    int count = 0;
    if (std::fabs(a) < kDerivativeQuadraticEpsilon)
    {
        if (std::fabs(b) > kDerivativeQuadraticEpsilon)
            candidates[count++] = -linear / b;
    }
    else
    {
        const float discriminant = b * b - 4.0f * a * linear;
        if (discriminant >= 0.0f)
        {
            const float root = std::sqrt(discriminant);
            candidates[count++] = (-b + root) / (2.0f * a);
            candidates[count++] = (-b - root) / (2.0f * a);
        }
    }
    for (int i = 0; i < count; ++i)
        if (candidates[i] >= 0.0f && candidates[i] <= length)
            Include(CubicPairCache::EvaluateSegment(c, candidates[i]), min, max);
    Include(CubicPairCache::EvaluateSegment(c, length), min, max);
}

void IncludeCurveRange(const AnimationCurve& curve, float& min, float& max)
{
    const int keyCount = curve.GetKeyCount();
    // A single key forms no segment, so the loop below would never see its value.
    if (keyCount == 1)
        Include(curve.GetKey(0).value, min, max);
    for (int key = 0; key + 1 < keyCount; ++key)
    {
        AnimationCurve::Cache cache;
        curve.CalculateCacheData(cache, key, key + 1, 0.0f);
        float c[4] = {cache.coeff[0], cache.coeff[1], cache.coeff[2], cache.coeff[3]};
        IncludeSegmentRange(c, curve.GetKey(key + 1).time - curve.GetKey(key).time, min, max);
    }
}

// The integral's extremes over one segment [start, start + length] of an unintegrated cubic:
// at the cubic's zeros inside the segment, then at the segment's end.
template <class Form>
void IncludeIntegralExtremes(const float (&c)[4], float start, float length, const Form& integrated, float& min,
                             float& max)
{
    // The cubic is the derivative of its integral, so the integral can only turn where the cubic
    // is zero. The value at start is not tested here: it is the previous segment's end, or the 0
    // the range was seeded with.
    double roots[3];
    const int count = SolveCubic(c[kCubicA], c[kCubicB], c[kCubicC], c[kCubicD], roots);
    // Roots count from the segment's start, but the integrated form takes time from 0, hence the
    // added start.
    for (int i = 0; i < count; ++i)
        if (roots[i] >= 0.0 && roots[i] <= double(length))
            Include(EvaluateIntegrated(integrated, start + float(roots[i])), min, max);
    Include(EvaluateIntegrated(integrated, start + length), min, max);
}

void IncludeIntegratedRange(const CubicPairCache& cache, float& min, float& max)
{
    // Integration overwrites the coefficients, and the originals are still needed for their zeros,
    // so a copy is integrated.
    CubicPairCache integrated = cache;
    IntegrateCaches(integrated);
    IncludeIntegralExtremes(cache.segments[0], 0.0f, cache.split, integrated, min, max);
    IncludeIntegralExtremes(cache.segments[1], cache.split, std::max(1.0f - cache.split, 0.0f), integrated, min, max);
}

void IncludeIntegratedRange(const SegmentedCubic& form, float& min, float& max)
{
    SegmentedCubic integrated = form;
    IntegrateCaches(integrated);
    for (int i = 0; i < form.count; ++i)
    {
        const float start = form.GetStartTime(i);
        // Only normalised time up to 1 counts, so a last segment ending later is cut there.
        const float end = std::min(form.endTimes[i], 1.0f);
        IncludeIntegralExtremes(form.segments[i], start, std::max(end - start, 0.0f), integrated, min, max);
    }
}

// Takes the form by value because DoubleIntegrateCaches changes it in place. Sampling starts at
// step 1, since the 0 at t = 0 is already in the seeded range.
template <class Form>
void IncludeDoubleIntegratedSamples(Form integrated, float& min, float& max)
{
    DoubleIntegrateCaches(integrated);
    for (int i = 1; i <= kDoubleIntegralSampleCount; ++i)
        Include(EvaluateDoubleIntegrated(integrated, float(i) * kDoubleIntegralSampleStep), min, max);
}

}  // namespace

MinMaxCurve::MinMaxCurve() : maxCurve(MakeFlatCurve(1.0f)), minCurve(MakeFlatCurve(0.0f))
{
    maxCache.Build(maxCurve, 1.0f);
    minCache.Build(minCurve, 1.0f);
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    // Must come before the cache test, as this mode reads only the first keys and not the rest of
    // the curves. With scalar 2, first keys 0.5 and 1 and r = 0.25 the result is 0.75 + 0.5 =
    // 1.25.
    if (minMaxState == kMinMaxCurveRandomBetweenConstants)
        return (1.0f - r) * scalar * FirstKeyValue(minCurve) + r * scalar * FirstKeyValue(maxCurve);
    if (minMaxState == kMinMaxCurveConstant)
        return scalar;
    // The scalar is already in the caches; multiplying here would apply it twice.
    if (isOptimized)
        return (1.0f - r) * minCache.Evaluate(t) + r * maxCache.Evaluate(t);
    const float max = maxCurve.Evaluate(t) * scalar;
    if (minMaxState != kMinMaxCurveRandomBetweenCurves)
        return max;
    const float min = minCurve.Evaluate(t) * scalar;
    return r * max + (1.0f - r) * min;
}

float MinMaxCurve::GetMinConstant() const
{
    return scalar * FirstKeyValue(minCurve);
}

float MinMaxCurve::GetMaxConstant() const
{
    return scalar * FirstKeyValue(maxCurve);
}

// Works from the mode passed in, not from minMaxState, and leaves isOptimized alone; the caller
// has to store the result if Evaluate is to follow it.
bool MinMaxCurve::BuildCaches(float scale, int mode)
{
    if (!maxCache.Build(maxCurve, scale))
        return false;
    return minCache.Build(UsesMinCurve(mode) ? minCurve : maxCurve, scale);
}

bool MinMaxCurve::CanBuildSegmented() const
{
    if (!SegmentedCubic::CanBuild(maxCurve))
        return false;
    return !UsesMinCurve(minMaxState) || SegmentedCubic::CanBuild(minCurve);
}

bool MinMaxCurve::BuildSegmented(float scale, int mode, SegmentedCubic& upper, SegmentedCubic& lower) const
{
    if (!upper.Build(maxCurve, scale))
        return false;
    return lower.Build(UsesMinCurve(mode) ? minCurve : maxCurve, scale);
}

std::pair<float, float> MinMaxCurve::FindRange() const
{
    // Inverted infinities let the first included value set both limits, so a curve lying wholly
    // above 0 does not get 0 as its minimum.
    float min = std::numeric_limits<float>::infinity();
    float max = -std::numeric_limits<float>::infinity();
    IncludeCurveRange(maxCurve, min, max);
    if (UsesMinCurve(minMaxState))
        IncludeCurveRange(minCurve, min, max);
    return std::make_pair(min * scalar, max * scalar);
}

template <class IncludeRange>
std::pair<float, float> MinMaxCurve::FindRangeOfForms(IncludeRange includeRange) const
{
    // An integral from 0 starts at 0, so 0 belongs to the range. It also remains the whole result,
    // (0, 0), when the segmented forms cannot be built.
    float min = 0.0f, max = 0.0f;
    if (isOptimized)
    {
        includeRange(maxCache, min, max);
        includeRange(minCache, min, max);
    }
    else
    {
        SegmentedCubic upper, lower;
        if (BuildSegmented(scalar, minMaxState, upper, lower))
        {
            includeRange(upper, min, max);
            includeRange(lower, min, max);
        }
    }
    return std::make_pair(min, max);
}

std::pair<float, float> MinMaxCurve::FindIntegratedRange() const
{
    // The generic lambda lets the form's type pick the overload, for pair caches or for segmented
    // cubics.
    return FindRangeOfForms([](const auto& form, float& min, float& max) { IncludeIntegratedRange(form, min, max); });
}

std::pair<float, float> MinMaxCurve::FindDoubleIntegratedRange() const
{
    return FindRangeOfForms(
        [](const auto& form, float& min, float& max) { IncludeDoubleIntegratedSamples(form, min, max); });
}
