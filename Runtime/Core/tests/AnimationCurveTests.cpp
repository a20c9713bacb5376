// Animation curves: wrap modes, stepped keys, key insertion and removal, the segment search, the
// cached cubic against the uncached Hermite form, and the Vector3f and Quaternionf curves.
#include "Runtime/Core/Curves/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace {
// Marks a stepped slope, gives the inverted range of an empty curve, and serves as an extreme
// sample time.
const float kInf = std::numeric_limits<float>::infinity();

// The slopes default to 0, so two such keys ease into each other by 3u^2 - 2u^3 and the value
// half-way is exactly their mean. Several exact comparisons below rely on that.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Keys at 0 and 1 with slope 1 at both: the value is the time itself inside [0, 1].
AnimationCurve IdentityCurve(int preWrapMode, int postWrapMode)
{
    AnimationCurve curve;
    curve.AddKey(Key(0, 0, 1, 1));
    curve.AddKey(Key(1, 1, 1, 1));
    curve.SetPreInfinity(preWrapMode);
    curve.SetPostInfinity(postWrapMode);
    return curve;
}

// Script-facing wrap modes.
enum { kClampForever = 8, kLoop = 2, kPingPong = 4 };
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    // The range is inverted, first above second, so no time lies inside it.
    EXPECT_EQ(empty.GetRange().first, kInf);
    EXPECT_EQ(empty.GetRange().second, -kInf);
    EXPECT_EQ(empty.FindIndex(0.5f), -1);
    // Hint 0 names no key here; the empty curve has to answer before the hint is used.
    EXPECT_EQ(empty.FindIndex(0, 0.5f), -1);
    // Curves come from data: clamped evaluation of an empty curve gives the zero value.
    EXPECT_EQ(empty.EvaluateClamped(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurveVector3().EvaluateClamped(2.0f), Vector3f(0, 0, 0));
    // The zero value has all four components 0, which is not the identity rotation (0, 0, 0, 1).
    EXPECT_EQ(AnimationCurveQuaternion().EvaluateClamped(-2.0f), Quaternionf(0, 0, 0, 0));

    AnimationCurve single;
    single.AddKey(Key(2, 7, 3, 3));
    // Times before, on and after the key all give its value: the slopes of 3 must not extrapolate.
    for (float t : {-100.0f, 1.9f, 2.0f, 2.1f, 1e9f})
    {
        EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
        EXPECT_EQ(single.EvaluateClamped(t), 7.0f) << t;
    }
    // An infinite time must not reach any arithmetic that could turn it into NaN.
    EXPECT_EQ(single.Evaluate(kInf), 7.0f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeyRange)
{
    // The range [0, 1] has length 1. Loop takes the time modulo 1, so 7.5 becomes 0.5, -0.25
    // becomes 0.75 and the end time 1.0 already starts the next period at 0. Ping-pong repeats
    // every 2, so 2.25 becomes 0.25 while 3.0 lands on the far end, 1. The last four cases mix the
    // modes to show that each side follows its own.
    struct Case {
        int pre, post;
        float time, value;
    } cases[] = {
        {kClampForever, kClampForever, -5.0f, 0.0f}, {kClampForever, kClampForever, 0.5f, 0.5f},
        {kClampForever, kClampForever, 1.0f, 1.0f},  {kClampForever, kClampForever, 3.0f, 1.0f},
        {kLoop, kLoop, 1.0f, 0.0f},                  {kLoop, kLoop, 1.25f, 0.25f},
        {kLoop, kLoop, -0.25f, 0.75f},               {kLoop, kLoop, 7.5f, 0.5f},
        {kPingPong, kPingPong, 1.25f, 0.75f},        {kPingPong, kPingPong, 2.25f, 0.25f},
        {kPingPong, kPingPong, -0.25f, 0.25f},       {kPingPong, kPingPong, 3.0f, 1.0f},
        {kLoop, kClampForever, -0.25f, 0.75f},       {kLoop, kClampForever, 1.25f, 1.0f},
        {kClampForever, kPingPong, -0.25f, 0.0f},    {kClampForever, kPingPong, 1.25f, 0.75f},
    };
    // Each case on a fresh curve, then all in a row and backwards on one curve, so a stale
    // cache from the previous sample shows.
    for (const Case& c : cases)
        EXPECT_NEAR(IdentityCurve(c.pre, c.post).Evaluate(c.time), c.value, 1e-6f)
            << c.pre << "/" << c.post << " at " << c.time;
    // One curve per pair of modes, kept across samples so that whatever it cached for one time is
    // still there at the next.
    std::map<std::pair<int, int>, AnimationCurve> shared;
    const size_t count = sizeof(cases) / sizeof(cases[0]);
    for (size_t n = 0; n < 2 * count; ++n)
    {
        // With 16 cases, n = 0..15 runs forwards and n = 16..31 maps to 15..0, so the last case is
        // sampled twice in a row at the turn.
        const Case& c = cases[n < count ? n : 2 * count - 1 - n];
        std::pair<int, int> modes(c.pre, c.post);
        // Looked up with find first, because operator[] would add a default curve without keys.
        if (shared.find(modes) == shared.end())
            shared[modes] = IdentityCurve(c.pre, c.post);
        EXPECT_NEAR(shared[modes].Evaluate(c.time), c.value, 1e-6f) << "in a row, at " << c.time;
    }
}

TEST(AnimationCurve, RepeatedCacheFollowsTheTimeAcrossPeriods)
{
    AnimationCurve curve;
    curve.AddKey(Key(0, 0, 0, 0));
    // The uneven gaps and the change of slope at 0.5 make the two segments differ, so a sample
    // taken from the wrong one shows.
    curve.AddKey(Key(0.5f, 2, 1, -1));
    curve.AddKey(Key(2, 1, 0, 0));
    curve.SetPreInfinity(kLoop);
    curve.SetPostInfinity(kLoop);
    // Multiples of 0.125 are exact in binary, so adding whole periods of length 2 keeps the phase
    // exact: 0.75 in period -3 is -5.25. The tolerance only has to cover the arithmetic of the
    // evaluation.
    for (float t = 0.0f; t < 2.0f; t += 0.125f)
    {
        float inside = curve.Evaluate(t);
        // The jumps from -3 up to 5 repeat one phase far apart in time; a cached segment compared
        // with the wrong period's times would give another value.
        for (int period : {-3, -1, 1, 2, 5})
            EXPECT_NEAR(curve.Evaluate(t + 2.0f * float(period)), inside, 1e-4f) << t << " period " << period;
    }
}

TEST(AnimationCurve, MiddleKeysAndClampedEnds)
{
    AnimationCurve curve;
    curve.AddKey(Key(0, 1, 0, 3));
    curve.AddKey(Key(1, 5, -2, 4));
    curve.AddKey(Key(2, -1, 1, 0));
    // A key's time belongs to the segment that starts there, so the offset into the cubic is 0 and
    // the result is exactly 5, whatever the slopes.
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f) << "exactly on a middle key";
    EXPECT_EQ(curve.EvaluateClamped(1.0f), 5.0f);
    // No wrap mode has been set; a new curve clamps on both sides.
    EXPECT_EQ(curve.Evaluate(-3.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), -1.0f) << "the last key time is clamped";
    EXPECT_EQ(curve.Evaluate(9.0f), -1.0f);
    for (float t : {-2000.0f, -0.5f, 0.0f})
        EXPECT_EQ(curve.EvaluateClamped(t), 1.0f) << t;
    for (float t : {2.0f, 2.5f, 1e6f})
        EXPECT_EQ(curve.EvaluateClamped(t), -1.0f) << t;
}

TEST(AnimationCurve, StepsOnlyAtPlusInfinity)
{
    // The segment from key 0 to key 1 is governed by the out slope of its left key and the in
    // slope of its right key. Plus infinity in either one holds the left value; minus infinity and
    // finite slopes do not.
    struct Case {
        float outSlope, inSlope;
        bool step;
    } cases[] = {{kInf, 0, true}, {0, kInf, true}, {-kInf, 0, false}, {0, -kInf, false}, {5, 5, false}};
    for (const Case& c : cases)
    {
        AnimationCurve curve;
        curve.AddKey(Key(0, 1, 0, c.outSlope));
        curve.AddKey(Key(1, 3, c.inSlope, 0));
        curve.AddKey(Key(2, 0, 0, 0));
        float held = curve.Evaluate(0.5f);
        // Sampled just before the next key, to tell a true step from a curve that is only flat
        // near the middle.
        float late = curve.Evaluate(0.999f);
        if (c.step)
        {
            EXPECT_EQ(held, 1.0f);
            EXPECT_EQ(late, 1.0f) << "held up to the next key";
        }
        else
        {
            // With slopes of 5 the value is 0.5 + 0.625 + 1.5 - 0.625 = 2. With minus infinity the
            // result need not be finite, so the check only rules out the held value 1; NaN
            // compares unequal too.
            EXPECT_NE(held, 1.0f) << c.outSlope << "/" << c.inSlope;
        }
        // Time 1 opens the segment 1..2, so the infinite in slope of key 1 no longer has a say.
        EXPECT_EQ(curve.Evaluate(1.0f), 3.0f) << "the next key's value from its time on";

        // The uncached path of ping-pong time steps alike.
        curve.SetPostInfinity(kPingPong);
        // The range is 2 long and a round trip takes 4, so 3.5 becomes 4 - 3.5 = 0.5.
        float wrapped = curve.Evaluate(3.5f);  // ping-pongs back to 0.5
        if (c.step) {
            EXPECT_EQ(wrapped, 1.0f);
        } else {
            EXPECT_NE(wrapped, 1.0f);
        }
    }
}

TEST(AnimationCurve, CachedCubicMatchesTheHermiteForm)
{
    // The seed is fixed so that a failure repeats with the same library. Gaps of at least 0.1 keep
    // the keys in rising order and far above the minimum segment length of 0.0001, below which the
    // cached and uncached results differ on purpose.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> value(-5.0f, 5.0f), gap(0.1f, 2.0f);
    AnimationCurve curve;
    float time = -1.0f;
    for (int i = 0; i < 12; ++i)
    {
        // The order of the three draws is unspecified in C++, so compilers may hand them out
        // differently; nothing below depends on which number becomes the value and which a slope.
        curve.AddKey(Key(time, value(random), value(random), value(random)));
        time += gap(random);
    }
    const float first = curve.GetRange().first, last = curve.GetRange().second;
    for (int i = 0; i <= 400; ++i)
    {
        // Dividing by 400 over 401 samples takes in both ends of the range.
        float t = first + (last - first) * float(i) / 400.0f;
        float cached = curve.Evaluate(t);
        EXPECT_NEAR(cached, curve.EvaluateWithoutCache(t), 1e-3f) << t;
        EXPECT_NEAR(curve.EvaluateClamped(t), cached, 1e-6f) << t;
    }
    // Backwards and in jumps the neighbour search and the binary search agree with fresh curves.
    AnimationCurve fresh = curve;
    for (float t : {last - 0.01f, first + 0.3f, last - 1.0f, first, last - 0.5f, first + 0.01f})
    {
        // Copied anew for each time from a curve that is itself never sampled here, so no earlier
        // jump of this loop can influence the search. The same segment must give the same
        // coefficients, hence the exact comparison.
        AnimationCurve copy = fresh;
        EXPECT_EQ(curve.Evaluate(t), copy.Evaluate(t)) << t;
    }
}

TEST(AnimationCurve, ShortSegmentsUseTheMinimumLengthOnlyWhenCached)
{
    AnimationCurve curve;
    curve.AddKey(Key(0, 0));
    curve.AddKey(Key(0.00005f, 1));
    // Cached: dx = 0.0001, so the half-way time is a quarter of the way: 3/16 - 2/64.
    EXPECT_NEAR(curve.Evaluate(0.000025f), 0.15625f, 1e-3f);
    // Uncached, the true length 0.00005 divides the time: u = 0.5 and 3/4 - 2/8 = 0.5.
    EXPECT_NEAR(curve.EvaluateWithoutCache(0.000025f), 0.5f, 1e-3f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndInvalidatesTheCaches)
{
    AnimationCurve curve;
    // AddKey returns the index at which the key ends up. Key 2 goes between 1 and 3 and gets index
    // 1; key 0 then moves the others up.
    EXPECT_EQ(curve.AddKey(Key(1, 10)), 0);
    EXPECT_EQ(curve.AddKey(Key(3, 30)), 1);
    EXPECT_EQ(curve.AddKey(Key(2, 20)), 1);
    EXPECT_EQ(curve.AddKey(Key(0, 0)), 0);
    // A duplicate time is refused and changes nothing: the loop below still finds the value 20 at
    // time 2.
    EXPECT_EQ(curve.AddKey(Key(2, 99)), -1) << "a key of that time exists";
    ASSERT_EQ(curve.GetKeyCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(curve.GetKey(i).time, float(i));
        EXPECT_EQ(curve.GetKey(i).value, float(i * 10));
    }

    // Half-way between 10 and 20 with flat slopes. These two samples also make the curve remember
    // segment 1..2, which the following AddKey splits; a stale segment would go on answering 15.
    EXPECT_EQ(curve.Evaluate(1.5f), 15.0f);
    EXPECT_EQ(curve.EvaluateClamped(1.5f), 15.0f);
    curve.AddKey(Key(1.5f, 100));
    EXPECT_EQ(curve.Evaluate(1.5f), 100.0f) << "the cached segment was dropped";
    EXPECT_EQ(curve.EvaluateClamped(1.5f), 100.0f);

    // The range is half-open: indices 1 and 2 go, and the keys at 0, 2 and 3 stay. Time 1 is then
    // the middle of 0..2, giving the mean of 0 and 20.
    curve.RemoveKeys(1, 3);  // 1 and 1.5
    ASSERT_EQ(curve.GetKeyCount(), 3);
    EXPECT_NEAR(curve.Evaluate(1.0f), 10.0f, 1e-4f) << "segment 0..2 again";

    // The key times become 0, 4 and 6. Both the range and the sampled segment have to follow,
    // although the curve was evaluated just before.
    curve.ScaleTime(2.0f);
    EXPECT_EQ(curve.GetRange().second, 6.0f);
    EXPECT_EQ(curve.Evaluate(4.0f), 20.0f);
}

TEST(AnimationCurve, ScaleTimeDividesTheSlopes)
{
    AnimationCurve curve = IdentityCurve(kClampForever, kClampForever);
    curve.ScaleTime(4.0f);
    EXPECT_EQ(curve.GetKey(1).time, 4.0f);
    // Stretching time by 4 divides each slope by 4, so the line now runs from (0, 0) to (4, 1).
    // Had the slopes stayed at 1, the sample at time 1 would be 0.53125 instead of 0.25.
    EXPECT_EQ(curve.GetKey(0).outSlope, 0.25f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 0.25f, 1e-6f) << "still a straight line";
}

TEST(AnimationCurve, PublicWrapModesMapToStoredModes)
{
    // Only 2 and 4 come back as given; any other value set here, 1, 3 and -1 included, reads back
    // as 8, clamp.
    struct Case {
        int set, get;
    } cases[] = {{0, 8}, {1, 8}, {2, 2}, {4, 4}, {8, 8}, {3, 8}, {-1, 8}};
    for (const Case& c : cases)
    {
        AnimationCurve curve;
        curve.SetPreInfinity(c.set);
        curve.SetPostInfinity(c.set);
        EXPECT_EQ(curve.GetPreInfinity(), c.get) << c.set;
        EXPECT_EQ(curve.GetPostInfinity(), c.get) << c.set;
    }
    EXPECT_EQ(AnimationCurve().GetPreInfinity(), 8) << "a new curve clamps";
}

// Sampling segments are half-open: a time on a key belongs to the segment that starts there. The
// hint may only affect how the segment is found, not which one.
TEST(AnimationCurve, SegmentSearchFromAnyHint)
{
    AnimationCurve curve;
    for (int i = 0; i < 10; ++i)
        curve.AddKey(Key(float(i) * 0.5f, float(i)));
    const int n = curve.GetKeyCount();
    AnimationCurve::Cache cache;
    cache.Invalidate();
    // Hint -1 stands for no segment, and hint n - 1 is the last key, which has no segment after
    // it; the search must cope with both.
    for (int hint = -1; hint < n; ++hint)
    {
        cache.index = hint;
        for (float t = 0.0f; t < 4.5f; t += 0.125f)
        {
            std::pair<int, int> segment = curve.FindIndexForSampling(cache, t);
            ASSERT_LE(curve.GetKey(segment.first).time, t) << "hint " << hint << " t " << t;
            ASSERT_LT(t, curve.GetKey(segment.second).time) << "hint " << hint << " t " << t;
            ASSERT_EQ(segment.second, segment.first + 1);
        }
        // On the last key no segment follows, so both ends name that key instead of an index past
        // the array.
        std::pair<int, int> end = curve.FindIndexForSampling(cache, 4.5f);
        EXPECT_EQ(end.first, n - 1);
        EXPECT_EQ(end.second, n - 1);
        // A time before the first key never gives a segment before key 0.
        EXPECT_EQ(curve.FindIndexForSampling(cache, -1.0f).first, 0);
    }
}

TEST(AnimationCurve, FindIndex)
{
    AnimationCurve curve;
    for (int i = 0; i < 8; ++i)
        curve.AddKey(Key(float(i), 0));
    // Unlike the sampling search, this form gives a time on an inner key to the segment that ends
    // there: 1.0 yields 0, not 1. The first and last key times and everything outside yield -1.
    struct Case {
        float time;
        int index;
    } cases[] = {{-1.0f, -1}, {0.0f, -1}, {0.5f, 0}, {1.0f, 0}, {1.5f, 1}, {6.5f, 6}, {7.0f, -1}, {9.0f, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(curve.FindIndex(c.time), c.index) << c.time;
    for (int hint = -1; hint < 8; ++hint)
    {
        // These samples fall a quarter before or after a whole number, never on a key, so the rule
        // for key times plays no part and int(t) is the segment.
        for (float t = 0.25f; t < 7.0f; t += 0.5f)
            EXPECT_EQ(curve.FindIndex(hint, t), int(t)) << "hint " << hint << " t " << t;
        // The form with a hint clamps where the other returns -1. Eight keys make segments 0 to 6.
        EXPECT_EQ(curve.FindIndex(hint, 100.0f), 6) << "clamped to the last segment";
        EXPECT_EQ(curve.FindIndex(hint, -100.0f), 0);
    }
}

TEST(AnimationCurve, Vector3CurvesStepPerComponent)
{
    KeyframeTpl<Vector3f> keys[2] = {KeyframeTpl<Vector3f>(0, Vector3f(1, 1, 1)),
                                     KeyframeTpl<Vector3f>(1, Vector3f(3, 3, 3))};
    // Only x is infinite. For y and z a slope of 2 from 1 to 3 makes a straight line, so half-way
    // they are 2.
    keys[0].outSlope = Vector3f(kInf, 2, 2);
    keys[1].inSlope = Vector3f(2, 2, 2);
    AnimationCurveVector3 curve;
    curve.Assign(keys, keys + 2);
    Vector3f value = curve.EvaluateClamped(0.5f);
    EXPECT_EQ(value.x, 1.0f) << "x is stepped";
    EXPECT_NEAR(value.y, 2.0f, 1e-6f) << "y stays smooth";
    EXPECT_NEAR(value.z, 2.0f, 1e-6f);
    EXPECT_EQ(curve.EvaluateClamped(1.0f), Vector3f(3, 3, 3));
    EXPECT_EQ(curve.EvaluateClamped(-1.0f), Vector3f(1, 1, 1));
}

TEST(AnimationCurve, QuaternionCurvesStepAsAWholeAndAreNotNormalised)
{
    typedef KeyframeTpl<Quaternionf> Key4;
    Key4 keys[2] = {Key4(0, Quaternionf(0, 0, 0, 1)), Key4(1, Quaternionf(0, 1, 0, 0))};
    AnimationCurveQuaternion curve;
    curve.Assign(keys, keys + 2);
    Quaternionf half = curve.EvaluateClamped(0.5f);
    // Each component eases on its own, so y rises from 0 to 0.5 as w falls from 1 to 0.5. The
    // length is sqrt(0.25 + 0.25), about 0.707, so a caller that needs a unit rotation has to
    // normalise it.
    EXPECT_NEAR(half.y, 0.5f, 1e-6f);
    EXPECT_NEAR(half.w, 0.5f, 1e-6f);
    EXPECT_NEAR(Magnitude(half), std::sqrt(0.5f), 1e-6f) << "componentwise, not normalised";

    // z is 0 in both keys, so the hold has to show in y and w, which would otherwise blend.
    keys[1].inSlope.z = kInf;  // one component of one slope
    // Assign replaces the keys after a sample at this same time; a segment kept from before would
    // still give the blend.
    curve.Assign(keys, keys + 2);
    EXPECT_EQ(curve.EvaluateClamped(0.5f), Quaternionf(0, 0, 0, 1)) << "all four components held";
}

TEST(AnimationCurve, VectorAndQuaternionFormsEvaluateWrapAndRemoveKeys)
{
    typedef KeyframeTpl<Vector3f> Key3;
    Key3 keys[3] = {Key3(0, Vector3f(0, 0, 0)), Key3(1, Vector3f(2, 4, 6)), Key3(2, Vector3f(0, 0, 0))};
    AnimationCurveVector3 curve;
    curve.Assign(keys, keys + 3);
    EXPECT_EQ(curve.Evaluate(1.0f), Vector3f(2, 4, 6));
    const Vector3f inside = curve.Evaluate(0.5f);
    // The middle key is in the ratio 2:4:6 and the others are zero, so y stays twice x wherever
    // the components share one weight.
    EXPECT_NEAR(inside.y, 2.0f * inside.x, 1e-6f) << "per component over one segment";
    EXPECT_EQ(curve.Evaluate(5.0f), Vector3f(0, 0, 0)) << "clamped after the last key";

    curve.SetPostInfinity(kLoop);
    // The range is 2 long: loop takes 2.5 to 0.5, while ping-pong below takes it to 4 - 2.5 = 1.5.
    EXPECT_NEAR(curve.Evaluate(2.5f).z, curve.Evaluate(0.5f).z, 1e-5f);
    curve.SetPostInfinity(kPingPong);
    EXPECT_NEAR(curve.Evaluate(2.5f).z, curve.Evaluate(1.5f).z, 1e-5f) << "uncached ping-pong";

    // RemoveKeys returns the number of keys left, here 3 - 1 = 2. The first key is now at time 1,
    // so 0.5 lies before it and the clamped side holds (2, 4, 6).
    EXPECT_EQ(2, curve.RemoveKeys(0, 1));
    EXPECT_EQ(curve.Evaluate(0.5f), Vector3f(2, 4, 6)) << "held before the new first key";

    typedef KeyframeTpl<Quaternionf> Key4;
    Key4 rotations[2] = {Key4(0, Quaternionf(0, 0, 0, 1)), Key4(1, Quaternionf(0, 1, 0, 0))};
    rotations[0].outSlope.x = kInf;
    AnimationCurveQuaternion rotation;
    rotation.Assign(rotations, rotations + 2);
    rotation.SetPreInfinity(kPingPong);
    EXPECT_EQ(rotation.Evaluate(0.5f), Quaternionf(0, 0, 0, 1)) << "one stepped component holds all four";
    // Ping-pong before the range mirrors -0.5 to 0.5, inside the stepped segment.
    EXPECT_EQ(rotation.Evaluate(-0.5f), Quaternionf(0, 0, 0, 1)) << "uncached path steps the same";
    EXPECT_EQ(1, rotation.RemoveKeys(1, 2));
    EXPECT_EQ(rotation.Evaluate(3.0f), Quaternionf(0, 0, 0, 1));
}

TEST(AnimationCurve, StoredWrapModesAreKeptAsGiven)
{
    AnimationCurveVector3 curve;
    EXPECT_EQ(kCurveWrapClamp, curve.GetStoredPreInfinity());
    // Different modes on the two sides, so that swapped getters or setters would show. The stored
    // getters return the internal constants, the plain ones translate them to the script-facing
    // numbers.
    curve.SetStoredPreInfinity(kCurveWrapPingPong);
    curve.SetStoredPostInfinity(kCurveWrapRepeat);
    EXPECT_EQ(kCurveWrapPingPong, curve.GetStoredPreInfinity());
    EXPECT_EQ(kCurveWrapRepeat, curve.GetStoredPostInfinity());
    EXPECT_EQ(kPingPong, curve.GetPreInfinity());
    EXPECT_EQ(kLoop, curve.GetPostInfinity());
}
