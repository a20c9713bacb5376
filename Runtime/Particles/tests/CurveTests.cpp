// Curve and gradient values of the particle modules: evaluation in every mode, the two-segment
// cache and its fallback, the segmented and integrated forms, the range queries and the packed
// colour blend.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/CurveCaches.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

namespace {

// An empty key list passes an empty range to Assign, which is how the tests below get a curve
// without keys.
AnimationCurve MakeCurve(const std::vector<Keyframe>& keys)
{
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

// Slopes left out are 0, so two neighbouring keys of equal value give a flat stretch and unequal
// ones an ease in and out.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// A curve as loading leaves it: the caches built from the stored fields.
MinMaxCurve LoadedCurve(int mode, float scalar, const std::vector<Keyframe>& maxKeys,
                        const std::vector<Keyframe>& minKeys = {})
{
    // The caches come from a write and a read rather than a direct BuildCaches call, so a test
    // using this helper also depends on the transfer code storing the mode, the scalar and both
    // curves.
    MinMaxCurve curve;
    curve.minMaxState = int16_t(mode);
    curve.scalar = scalar;
    curve.maxCurve = MakeCurve(maxKeys);
    // With no minKeys the curve keeps the minCurve it was constructed with, not an empty one. A
    // test that needs a lower curve without keys has to clear it itself.
    if (!minKeys.empty())
        curve.minCurve = MakeCurve(minKeys);
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer;
    writer.SetCacheWriter(sink);
    writer.Transfer(curve, "curve");
    // Writing has to be finished before the reader is set up, because the reader is given
    // bytes.size() as the end of its data.
    writer.GetCachedWriter().FinishWriting();
    MinMaxCurve loaded;
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    reader.Transfer(loaded, "curve");
    reader.GetCachedReader().End();
    return loaded;
}

// The integral of the curve's value from 0 to t by Simpson's rule.
double NumericIntegral(const MinMaxCurve& curve, float r, double t)
{
    // Simpson's rule needs an even number of intervals, so keep this even. The weights then run 1,
    // 4, 2, 4, ..., 4, 1. For t = 0 the step is 0 and so is the result.
    const int steps = 2000;
    const double h = t / steps;
    double sum = 0.0;
    for (int i = 0; i <= steps; ++i)
    {
        const double weight = (i == 0 || i == steps) ? 1.0 : (i % 2 ? 4.0 : 2.0);
        sum += weight * curve.Evaluate(float(i * h), r);
    }
    return sum * h / 3.0;
}

TEST(MinMaxCurve, EachModeEvaluatesAsItsDefinitionSays)
{
    // Both curves must be flat at 1 above and flat at 0 below, so this also pins the values a
    // newly constructed curve starts with. The modes below 2 then give 1, and the blending ones
    // give 0 + r * (1 - 0) = r.
    const MinMaxCurve fresh;
    const MinMaxCurve loaded = LoadedCurve(kMinMaxCurveConstant, 1.0f, {Key(0, 1), Key(1, 1)}, {Key(0, 0), Key(1, 0)});
    for (const MinMaxCurve* curve : {&fresh, &loaded})
    {
        for (int mode = 0; mode < 4; ++mode)
        {
            MinMaxCurve copy = *curve;
            copy.minMaxState = int16_t(mode);
            // The caches depend on the mode and the scalar, so they are rebuilt after the state is
            // changed by hand. Otherwise Evaluate could work from caches made for the previous
            // mode.
            copy.BuildCaches(copy.scalar, mode);
            for (float t : {0.0f, 0.4f, 1.0f})
                for (float r : {0.0f, 0.25f, 1.0f})
                    EXPECT_FLOAT_EQ(mode < 2 ? 1.0f : r, copy.Evaluate(t, r)) << "mode " << mode << " t " << t;
        }
    }
    // Random between constants: the first keys' values, blended and scaled.
    const MinMaxCurve constants = LoadedCurve(kMinMaxCurveRandomBetweenConstants, 1.0f, {Key(0, 4)}, {Key(0, 2)});
    // 2 + 0.25 * (4 - 2) = 2.5; the time 0.7 plays no part.
    EXPECT_FLOAT_EQ(2.5f, constants.Evaluate(0.7f, 0.25f));
    // A curve without keys is 0 through the cache; in mode 3 damaged data without keys is 0 too.
    EXPECT_EQ(0.0f, LoadedCurve(kMinMaxCurveCurve, 3.0f, {}).Evaluate(0.5f, 1.0f));
    MinMaxCurve noKeys = LoadedCurve(kMinMaxCurveRandomBetweenConstants, 1.0f, {});
    // LoadedCurve left the default lower curve in place, so it is emptied here to have both sides
    // without keys.
    noKeys.minCurve = AnimationCurve();
    EXPECT_EQ(0.0f, noKeys.Evaluate(0.5f, 0.5f));
}

TEST(MinMaxCurve, ThreeKeysSplitAtTheMiddleKey)
{
    const MinMaxCurve curve = LoadedCurve(kMinMaxCurveCurve, 2.0f, {Key(0, 0, 0, 1), Key(0.3f, 1, 2, -1), Key(1, 0.5f)});
    ASSERT_TRUE(curve.isOptimized);
    EXPECT_EQ(0.3f, curve.maxCache.split);
    // 0.3 is still the first segment's; 0.31 is the second's at u = 0.01.
    EXPECT_EQ(CubicPairCache::EvaluateSegment(curve.maxCache.segments[0], 0.3f), curve.maxCache.Evaluate(0.3f));
    // The second segment takes time measured from the split, not from 0. The argument is spelled
    // as the float subtraction 0.31f - 0.3f, since the comparison is exact and a literal 0.01f
    // could differ in the last bits.
    EXPECT_EQ(CubicPairCache::EvaluateSegment(curve.maxCache.segments[1], 0.31f - 0.3f), curve.maxCache.Evaluate(0.31f));
    for (float t = 0.0f; t <= 1.0f; t += 0.05f)
        EXPECT_NEAR(2.0f * curve.maxCurve.Evaluate(t), curve.Evaluate(t, 1.0f), 1e-5f) << t;
}

TEST(MinMaxCurve, CurvesTheCacheCannotHoldFallBackToTheKeys)
{
    // Four keys make three segments, one more than the cache has. The second shape has a single
    // segment, but its last key lies at 0.99, short of the end of the range.
    const std::vector<std::vector<Keyframe>> shapes = {
        {Key(0, 0), Key(0.2f, 1), Key(0.6f, -1), Key(1, 2)},
        {Key(0, 1, 0, 3), Key(0.99f, 2)},
    };
    for (const std::vector<Keyframe>& keys : shapes)
    {
        for (int mode : {kMinMaxCurveCurve, kMinMaxCurveRandomBetweenCurves})
        {
            // The same keys serve as upper and lower curve, so a blend at 0.3 gives 0.7 * v + 0.3
            // * v = v and one expectation covers both modes.
            const MinMaxCurve curve = LoadedCurve(mode, 1.5f, keys, keys);
            EXPECT_FALSE(curve.isOptimized);
            for (float t = 0.0f; t <= 1.0f; t += 0.1f)
                EXPECT_FLOAT_EQ(1.5f * curve.maxCurve.Evaluate(t), curve.Evaluate(t, 0.3f)) << t;
        }
    }
}

TEST(MinMaxCurve, BlendsPickTheLowerCurveAtZeroAndTheUpperAtOne)
{
    const MinMaxCurve curve =
        LoadedCurve(kMinMaxCurveRandomBetweenCurves, 2.0f, {Key(0, 1), Key(1, 3, 2, 2)}, {Key(0, -1), Key(1, 0)});
    ASSERT_TRUE(curve.isOptimized);
    // The lower curve starts at -1 and the upper one ends at 3; the scalar 2 applies to both,
    // giving -2 and 6.
    EXPECT_FLOAT_EQ(-2.0f, curve.Evaluate(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(6.0f, curve.Evaluate(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.5f * (2.0f * curve.minCurve.Evaluate(0.5f)) + 0.5f * (2.0f * curve.maxCurve.Evaluate(0.5f)),
                    curve.Evaluate(0.5f, 0.5f));
}

TEST(MinMaxCurve, RangesOfTheValueItsIntegralAndItsDoubleIntegral)
{
    const MinMaxCurve one = LoadedCurve(kMinMaxCurveConstant, 1.0f, {Key(0, 1), Key(1, 1)});
    // The integral of 1 is t and the double integral t² / 2, so they reach 1 and 0.5 at t = 1.
    // Both are 0 at t = 0, which is why 0 belongs to the range.
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), one.FindIntegratedRange());
    EXPECT_EQ(std::make_pair(0.0f, 0.5f), one.FindDoubleIntegratedRange());
    MinMaxCurve minusOne = one;
    minusOne.scalar = -1.0f;
    // Changing the scalar alone leaves the old factor in the caches. With -1 the ranges are
    // mirrored, and the pair still holds the lower value first.
    minusOne.BuildCaches(-1.0f, kMinMaxCurveConstant);
    EXPECT_EQ(std::make_pair(-1.0f, 0.0f), minusOne.FindIntegratedRange());
    EXPECT_EQ(std::make_pair(-0.5f, 0.0f), minusOne.FindDoubleIntegratedRange());

    // A line from 1 to -1: the value's range is its ends, the integral peaks at the zero crossing.
    const MinMaxCurve line = LoadedCurve(kMinMaxCurveCurve, 3.0f, {Key(0, 1, -2, -2), Key(1, -1, -2, -2)});
    const std::pair<float, float> values = line.FindRange();
    EXPECT_FLOAT_EQ(-3.0f, values.first);
    EXPECT_FLOAT_EQ(3.0f, values.second);
    // The value is 3 * (1 - 2t), its integral 3t - 3t². That is 0 at both ends and 0.75 at t =
    // 0.5, so looking only at the ends would miss the peak.
    const std::pair<float, float> integral = line.FindIntegratedRange();
    EXPECT_NEAR(0.0f, integral.first, 1e-6f);
    EXPECT_NEAR(0.75f, integral.second, 1e-5f);
    // A bump above its keys: the derivative's zero gives the peak.
    const MinMaxCurve bump = LoadedCurve(kMinMaxCurveCurve, 1.0f, {Key(0, 0, 4, 4), Key(1, 0, -4, -4)});
    // These slopes make the segment 4t * (1 - t), which is 0 at both keys and 1 at t = 0.5.
    EXPECT_NEAR(1.0f, bump.FindRange().second, 1e-5f);

    // The same queries on a curve of five keys go through the segmented form.
    const MinMaxCurve wave = LoadedCurve(kMinMaxCurveCurve, 1.0f,
                                         {Key(0, 1, 0, 0), Key(0.25f, 0, -4, -4), Key(0.5f, -1, 0, 0),
                                          Key(0.75f, 0, 4, 4), Key(1, 1, 0, 0)});
    ASSERT_FALSE(wave.isOptimized);
    ASSERT_TRUE(wave.CanBuildSegmented());
    // Starting from 0 accounts for the integral at t = 0, which the loop leaves out. The extremes
    // lie where the wave crosses zero, at 0.25 and 0.75, and samples 50 and 150 fall on these
    // times.
    double low = 0.0, high = 0.0;
    for (int i = 1; i <= 200; ++i)
    {
        const double value = NumericIntegral(wave, 1.0f, i / 200.0);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    const std::pair<float, float> waveIntegral = wave.FindIntegratedRange();
    EXPECT_NEAR(low, waveIntegral.first, 1e-3);
    EXPECT_NEAR(high, waveIntegral.second, 1e-3);
}

TEST(MinMaxCurve, IntegratedFormsAgreeWithNumericIntegration)
{
    const MinMaxCurve threeKeys =
        LoadedCurve(kMinMaxCurveCurve, 1.5f, {Key(0, 0, 1, 1), Key(0.4f, 2, 0, 0), Key(1, -1, -3, -3)});
    ASSERT_TRUE(threeKeys.isOptimized);
    // Integration rewrites the cache in place, so each form starts from its own copy. The scalar
    // 1.5 is already in the coefficients, so the results are compared below without another
    // factor.
    CubicPairCache once = threeKeys.maxCache, twice = threeKeys.maxCache;
    IntegrateCaches(once);
    DoubleIntegrateCaches(twice);

    const MinMaxCurve offEnds = LoadedCurve(kMinMaxCurveCurve, 2.0f, {Key(0.2f, 1, 2, 2), Key(0.5f, 0), Key(0.8f, 3)});
    SegmentedCubic upper, lower;
    ASSERT_TRUE(offEnds.BuildSegmented(offEnds.scalar, offEnds.minMaxState, upper, lower));
    // Two segments lie between the three keys, and the stretches from 0 to 0.2 and from 0.8 to 1
    // take one each.
    EXPECT_EQ(4, upper.count);
    // Copies again: upper itself has to stay unintegrated for the comparison with Evaluate in the
    // loop below.
    SegmentedCubic segmentedOnce = upper, segmentedTwice = upper;
    IntegrateCaches(segmentedOnce);
    DoubleIntegrateCaches(segmentedTwice);

    for (double t = 0.05; t <= 1.0; t += 0.05)
    {
        // The double integral is the integral of the integral.
        double doubleIntegral = 0.0, segmentedDouble = 0.0;
        // Each of these steps runs two Simpson sums of 2001 evaluations, about 1.6 million
        // evaluations per t, so raising either step count slows the test noticeably.
        const int steps = 400;
        for (int i = 0; i < steps; ++i)
        {
            // Midpoint rule: the integral is sampled in the middle of each of the 400 slices and
            // weighted by the slice width t / steps.
            const double s = (i + 0.5) * t / steps;
            doubleIntegral += NumericIntegral(threeKeys, 1.0f, s) * t / steps;
            segmentedDouble += NumericIntegral(offEnds, 1.0f, s) * t / steps;
        }
        EXPECT_NEAR(NumericIntegral(threeKeys, 1.0f, t), EvaluateIntegrated(once, float(t)), 1e-4) << t;
        EXPECT_NEAR(doubleIntegral, EvaluateDoubleIntegrated(twice, float(t)), 1e-3) << t;
        EXPECT_NEAR(offEnds.Evaluate(float(t), 1.0f), upper.Evaluate(float(t)), 1e-5) << t;
        EXPECT_NEAR(NumericIntegral(offEnds, 1.0f, t), EvaluateIntegrated(segmentedOnce, float(t)), 1e-4) << t;
        EXPECT_NEAR(segmentedDouble, EvaluateDoubleIntegrated(segmentedTwice, float(t)), 1e-3) << t;
    }
}

TEST(MinMaxCurve, SegmentedFormsHoldAtMostEightSegments)
{
    std::vector<Keyframe> keys;
    for (int i = 0; i <= 8; ++i)
        keys.push_back(Key(float(i) / 8.0f, float(i % 2)));
    // Nine keys from 0 to 1 make exactly eight segments. Moving the last key to 0.95 keeps those
    // eight and adds the stretch up to 1 as a ninth, which no longer fits.
    EXPECT_TRUE(SegmentedCubic::CanBuild(MakeCurve(keys)));
    keys.back().time = 0.95f;
    EXPECT_FALSE(SegmentedCubic::CanBuild(MakeCurve(keys)));
    SegmentedCubic form;
    // The 3 is a marker: a Build that fails must leave the form as it was.
    form.count = 3;
    EXPECT_FALSE(form.Build(MakeCurve(keys), 1.0f));
    EXPECT_EQ(3, form.count);
    EXPECT_TRUE(SegmentedCubic::CanBuild(AnimationCurve()));
}

TEST(MinMaxGradient, PackedBlendAndModes)
{
    // The factor is divided by 256, not 255: 255 * 128 / 256 = 127.5, cut to 127 or 0x7F in each
    // channel. For the same reason 255 gives 254 below, and b itself is never reached from a
    // different a.
    EXPECT_EQ(0x7F7F7F7Fu, Lerp32(0x00000000u, 0xFFFFFFFFu, 128));
    EXPECT_EQ(0x00000000u, Lerp32(0x00000000u, 0xFFFFFFFFu, 0));
    // Decreasing channels and f = 255, which stops just short of b.
    EXPECT_EQ(ColorRGBA32(127, 64, 0, 255), Lerp32(ColorRGBA32(255, 128, 0, 255), ColorRGBA32(0, 0, 0, 255), 128));
    EXPECT_EQ(ColorRGBA32(254, 254, 254, 254), Lerp32(ColorRGBA32(0, 0, 0, 0), ColorRGBA32(255, 255, 255, 255), 255));

    MinMaxGradient gradient;
    GradientColorKey colors[2] = {{ColorRGBA(1, 0, 0, 1), 0.0f}, {ColorRGBA(0, 0, 1, 1), 1.0f}};
    GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    gradient.maxGradient.SetKeys(colors, 2, alphas, 2);
    gradient.minColor = ColorRGBA32(0, 0, 0, 0);
    gradient.maxColor = ColorRGBA32(200, 100, 50, 255);
    gradient.minMaxState = kMinMaxGradientOneColor;
    // The blend factor 7 must have no effect in the two modes that use a single colour or
    // gradient.
    EXPECT_EQ(gradient.maxColor, gradient.Evaluate(0.5f, 7));
    gradient.minMaxState = kMinMaxGradientOneGradient;
    EXPECT_EQ(gradient.maxGradient.Evaluate(0.25f), gradient.Evaluate(0.25f, 7));
    gradient.minMaxState = kMinMaxGradientRandomBetweenColors;
    // The colours ignore the time; 64 is a quarter of the way, so red becomes 200 * 64 / 256 = 50.
    EXPECT_EQ(Lerp32(gradient.minColor, gradient.maxColor, 64), gradient.Evaluate(0.5f, 64));
    gradient.minMaxState = kMinMaxGradientRandomBetweenGradients;
    // Only the upper gradient was given keys, so the lower one is blended with the keys it was
    // constructed with. The result is kept to compare with the unknown mode below.
    const ColorRGBA32 between = gradient.Evaluate(0.25f, 100);
    EXPECT_EQ(Lerp32(gradient.minGradient.Evaluate(0.25f), gradient.maxGradient.Evaluate(0.25f), 100), between);
    // Any other mode blends two gradients.
    gradient.minMaxState = 7;
    EXPECT_EQ(between, gradient.Evaluate(0.25f, 100));
}

}  // namespace
