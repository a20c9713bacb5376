// Curve editing: component assignment with its key-time merging, hemisphere continuity, range
// extraction, loop frames and the script-level key operations.
#include "Runtime/Animation/CurveEditing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
Keyframe KeyWithSlopes(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

AnimationCurve CurveOf(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    return curve;
}

// Collects the times so that one comparison checks both the number of keys and where they lie;
// works for scalar, vector and rotation curves.
template <class T>
std::vector<float> Times(const AnimationCurveTpl<T>& curve)
{
    std::vector<float> times;
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        times.push_back(curve.GetKey(i).time);
    return times;
}
}

TEST(CurveEditing, SetCurveComponentBuildsAndMergesKeyTimes)
{
    AnimationCurveVector3 position;
    SetCurveComponent(CurveOf({KeyWithSlopes(0, 1, 2, 2), KeyWithSlopes(1, 3, 2, 2)}), 0, position);
    ASSERT_EQ(std::vector<float>({0, 1}), Times(position));
    EXPECT_EQ(Vector3f(3, 0, 0), position.GetKey(1).value);
    EXPECT_EQ(Vector3f(2, 0, 0), position.GetKey(1).inSlope) << "y and z slopes stay 0";

    // A y key at 0.5 splits the x segment at its Hermite value; y at 0 and 1 comes from the y curve.
    SetCurveComponent(CurveOf({KeyWithSlopes(0.5f, 7), KeyWithSlopes(1.5f, 9)}), 1, position);
    // The times are the union of both curves: 0 and 1 from x, 0.5 and 1.5 from y.
    ASSERT_EQ(std::vector<float>({0, 0.5f, 1, 1.5f}), Times(position));
    // The x line at 0.5: 1 + 2 x 0.5 = 2.
    EXPECT_NEAR(2.0f, position.GetKey(1).value.x, 1e-6f);
    EXPECT_EQ(7.0f, position.GetKey(1).value.y);
    EXPECT_EQ(7.0f, position.GetKey(0).value.y) << "before the y keys: the first y key's value";
    // Time 1 is halfway between the y keys 7 and 9, whose slopes are flat, so the Hermite value is
    // their mean, 8.
    EXPECT_NEAR(8.0f, position.GetKey(2).value.y, 1e-5f);

    struct Case {
        float offset;
        size_t keys;
    };
    // The merge tolerance lies between these two offsets: a key 1.5e-6 after time 1 joins the
    // existing key, while one 1e-5 after it becomes a third key.
    const Case cases[] = {{1.5e-6f, 2}, {1e-5f, 3}};
    for (const Case& c : cases)
    {
        AnimationCurveVector3 curve;
        SetCurveComponent(CurveOf({KeyWithSlopes(0, 0), KeyWithSlopes(1, 1)}), 0, curve);
        SetCurveComponent(CurveOf({KeyWithSlopes(1 + c.offset, 5)}), 2, curve);
        EXPECT_EQ(c.keys, size_t(curve.GetKeyCount())) << c.offset;
        EXPECT_EQ(5.0f, curve.GetKey(1).value.z) << "a single key sets every key's component";
    }
}

TEST(CurveEditing, SetCurveComponentOnRotationsAndWrapModes)
{
    AnimationCurve x = CurveOf({KeyWithSlopes(0, 0.5f), KeyWithSlopes(2, 1)});
    x.SetStoredPreInfinity(kCurveWrapRepeat);
    x.SetStoredPostInfinity(7);
    AnimationCurveQuaternion rotation;
    // Components are written as given, with no normalising, so the values checked here needn't be
    // unit rotations.
    SetCurveComponent(x, 0, rotation);
    EXPECT_EQ(Quaternionf(0.5f, 0, 0, 0), rotation.GetKey(0).value) << "y, z and w stay 0";
    EXPECT_EQ(kCurveWrapRepeat, rotation.GetStoredPreInfinity());
    EXPECT_EQ(kCurveWrapClamp, rotation.GetStoredPostInfinity()) << "unknown modes become clamp";
    // A one-key curve sets w on both keys. Its own wrap modes are left at the default, so a copy
    // from any component but x would show as a lost repeat mode.
    SetCurveComponent(CurveOf({KeyWithSlopes(0, 1)}), 3, rotation);
    EXPECT_EQ(Quaternionf(1, 0, 0, 1), rotation.GetKey(1).value);
    EXPECT_EQ(kCurveWrapRepeat, rotation.GetStoredPreInfinity()) << "only x copies the modes";
}

TEST(CurveEditing, MakeKeyBetweenHoldsSteppedSegments)
{
    typedef KeyframeTpl<Quaternionf> Key4;
    // The end keys differ in x, y and z, so any blending between them would show in the middle
    // key.
    Key4 k0(0, Quaternionf(0, 0, 0, 1)), k1(1, Quaternionf(1, 1, 1, 1));
    // An infinite slope marks a stepped segment. It is set in y alone to show that one component
    // is enough to hold the whole rotation.
    k0.outSlope.y = std::numeric_limits<float>::infinity();
    Key4 half = MakeKeyBetween(k0, k1, 0.5f);
    EXPECT_EQ(k0.value, half.value) << "a rotation steps as a whole";
    // The infinity is passed to the new key's y slope, which keeps the part before it stepped; x
    // stays finite.
    EXPECT_TRUE(std::isinf(half.inSlope.y));
    EXPECT_FALSE(std::isinf(half.inSlope.x));

    // Time 3 lies past the segment's end at 1, so the key takes the end value 2 and flat slopes
    // instead of following the slope of 5.
    Keyframe outside = MakeKeyBetween(KeyWithSlopes(0, 1, 5, 5), KeyWithSlopes(1, 2, 5, 5), 3.0f);
    EXPECT_EQ(2.0f, outside.value);
    EXPECT_EQ(0.0f, outside.outSlope);
}

TEST(CurveEditing, QuaternionContinuityFlipsOntoOneHemisphere)
{
    typedef KeyframeTpl<Quaternionf> Key4;
    // Both stand for the same rotation with opposite signs. Interpolating their components would
    // pass through zero, so the middle key has to be negated.
    const Quaternionf q(0.5f, 0.5f, 0.5f, 0.5f), minus(-0.5f, -0.5f, -0.5f, -0.5f);
    Key4 keys[3] = {Key4(0, q), Key4(1, minus), Key4(2, q)};
    AnimationCurveQuaternion curve;
    curve.Assign(keys, keys + 3);
    EnsureQuaternionCurveContinuity(curve);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(q, curve.GetKey(i).value) << i;
        // The slopes must be computed after the flips. Before them, the step from q to minus would
        // give a slope of (-0.5 - 0.5) / 1 = -1 in each component.
        EXPECT_EQ(Quaternionf(0, 0, 0, 0), curve.GetKey(i).outSlope) << "smoothed over equal values";
    }
}

TEST(CurveEditing, ExtractCurveRange)
{
    // Value equals time along this curve, so every key of the cut should hold the source time it
    // came from.
    AnimationCurve source = CurveOf({KeyWithSlopes(0, 0, 1, 1), KeyWithSlopes(0.5f, 0.5f, 1, 1), KeyWithSlopes(1, 1, 1, 1)});
    AnimationCurve cut;
    // The cut makes keys at 0.25 and 0.75, keeps the one at 0.5 and subtracts the start: source
    // times 0.25, 0.5 and 0.75 become 0, 0.25 and 0.5.
    ASSERT_TRUE(ExtractCurveRange(source, cut, 0.25f, 0.75f));
    ASSERT_EQ(std::vector<float>({0, 0.25f, 0.5f}), Times(cut));
    EXPECT_NEAR(0.25f, cut.GetKey(0).value, 1e-6f) << "made on the segment";
    EXPECT_EQ(0.5f, cut.GetKey(1).value);
    EXPECT_NEAR(0.75f, cut.GetKey(2).value, 1e-6f);

    // One key marks the output, to show that a refused extraction leaves the target as it was.
    AnimationCurve untouched = CurveOf({KeyWithSlopes(9, 9)});
    // An empty range, one wholly before the source's 0 to 1, and one wholly after it.
    const struct {
        float a, b;
    } refused[] = {{0.5f, 0.5f}, {-2, -1}, {3, 4}};
    for (const auto& r : refused)
    {
        EXPECT_FALSE(ExtractCurveRange(source, untouched, r.a, r.b)) << r.a << " " << r.b;
        EXPECT_EQ(1, untouched.GetKeyCount());
    }
    EXPECT_FALSE(ExtractCurveRange(CurveOf({KeyWithSlopes(0, 1)}), untouched, 0, 1)) << "one key";
}

TEST(CurveEditing, LoopFrameRepeatsTheFirstKeyAndSmoothsTheSeam)
{
    AnimationCurve curve = CurveOf({KeyWithSlopes(0, 0), KeyWithSlopes(1, 1), KeyWithSlopes(2, 0.5f)});
    // The curve ends at 2, so the copy of the first key at 3 makes a closing segment of length 1.
    AddLoopFrame(curve, 3.0f);
    ASSERT_EQ(std::vector<float>({0, 1, 2, 3}), Times(curve));
    EXPECT_EQ(0.0f, curve.GetKey(3).value);
    // Across the seam: (0 - 0.5) / 1 before, (1 - 0) / 1 after.
    EXPECT_FLOAT_EQ(0.25f, curve.GetKey(0).outSlope);
    // Both sides of the seam get the mean of the two differences, (-0.5 + 1) / 2 = 0.25, so the
    // motion enters and leaves the loop point at the same rate.
    EXPECT_FLOAT_EQ(0.25f, curve.GetKey(3).inSlope);

    typedef KeyframeTpl<Quaternionf> Key4;
    // The dot product of q and r is -0.8, so they lie on opposite hemispheres; r and the negated q
    // give 0.8.
    const Quaternionf q(0, 0, 0, 1), r(0, 0.6f, 0, -0.8f);
    Key4 keys[2] = {Key4(0, q), Key4(1, r)};
    AnimationCurveQuaternion rotation;
    rotation.Assign(keys, keys + 2);
    AddLoopFrame(rotation, 2.0f);
    // Works on the closing key, so it has to follow AddLoopFrame. That key starts as a copy of q
    // and is negated to match r.
    CloseQuaternionLoop(rotation);
    EXPECT_EQ(Quaternionf(0, 0, 0, -1), rotation.GetKey(2).value) << "onto the hemisphere of the key before";
}

TEST(CurveEditing, ScriptKeyOperations)
{
    AnimationCurve curve = CurveOf({KeyWithSlopes(0, 0), KeyWithSlopes(1, 2), KeyWithSlopes(2, 6)});
    // The slopes beside key 1 are (2 - 0) / 1 = 2 and (6 - 2) / 1 = 4. The weight runs from 1 for
    // the left to -1 for the right, and 0 gives their mean, 3.
    SmoothTangents(curve, 1, 1.0f);
    EXPECT_EQ(2.0f, curve.GetKey(1).inSlope) << "weight 1: the left slope alone";
    SmoothTangents(curve, 1, -1.0f);
    EXPECT_EQ(4.0f, curve.GetKey(1).outSlope) << "weight -1: the right slope alone";
    SmoothTangents(curve, 1, 0.0f);
    EXPECT_EQ(3.0f, curve.GetKey(1).outSlope);

    const AnimationCurve before = curve;
    // Time 1 is already taken: -1 comes back, the key keeps its value 2 instead of 9, and its
    // slopes aren't smoothed again.
    EXPECT_EQ(-1, AddKeySmoothed(curve, 1.0f, 9.0f));
    ASSERT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(2.0f, curve.GetKey(1).value);
    EXPECT_EQ(before.GetKey(1).outSlope, curve.GetKey(1).outSlope);
    // The new key gets index 1 between (0, 0) and (1, 2). Both neighbouring slopes are 1 / 0.5 =
    // 2, and so is their mean.
    EXPECT_EQ(1, AddKeySmoothed(curve, 0.5f, 1.0f));
    EXPECT_EQ(2.0f, curve.GetKey(1).outSlope) << "the new key smoothed from its neighbours";

    AnimationCurve moved = CurveOf({KeyWithSlopes(0, 0), KeyWithSlopes(1, 1), KeyWithSlopes(2, 2)});
    // 1.999995 is only 5e-6 from the key at 2. The value is still replaced, but the key stays at
    // time 1 so that two keys don't nearly coincide.
    EXPECT_EQ(1, MoveKey(moved, 1, KeyWithSlopes(1.999995f, 5)));
    EXPECT_EQ(std::vector<float>({0, 1, 2}), Times(moved)) << "near another key: the old time";
    EXPECT_EQ(5.0f, moved.GetKey(1).value);
    // An exact hit on another key's time refuses the whole move, value included.
    EXPECT_EQ(-1, MoveKey(moved, 1, KeyWithSlopes(0, 7)));
    EXPECT_EQ(std::vector<float>({0, 1, 2}), Times(moved)) << "onto a key: nothing is lost";
    EXPECT_EQ(5.0f, moved.GetKey(1).value);
    // The moved key passes the one at 1, so the returned index is its new place, 1, and not the 0
    // passed in. Callers that hold on to an index must take the result.
    EXPECT_EQ(1, MoveKey(moved, 0, KeyWithSlopes(1.5f, 3)));
    EXPECT_EQ(std::vector<float>({1, 1.5f, 2}), Times(moved));
    EXPECT_EQ(-1, MoveKey(moved, 3, KeyWithSlopes(4, 4))) << "bad index";
}
