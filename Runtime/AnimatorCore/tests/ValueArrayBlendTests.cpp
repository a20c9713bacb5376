// Value array blending: the weighted blend with and without defaults, the layer blend in both
// modes over pending entries, and values made relative to a reference and back.
#include "Runtime/AnimatorCore/ValueArrayBlend.h"
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {
/// One float, one int, one position, one quaternion and one scale, each array and mask made
/// from that constant.
struct BlendFixture {
    // The six types fill six different parts, so every value made from this constant sits in slot
    // 0 of its part and the tests can index with [0] throughout. The bool entry has no argument in
    // Values and keeps what CreateValueArray gave it.
    BlendFixture()
    {
        const uint32_t types[] = {kFloatValueType, kIntValueType, kPositionValueType, kQuaternionValueType,
                                  kScaleValueType, kBoolValueType};
        constant = CreateValueArrayConstantFromTypes(types, 6, allocator);
    }
    // The two vectors own what Values and Mask created. Everything goes back to the allocator that
    // made it before the live count is read, so an array or mask that leaves a block behind fails
    // the very test that made it.
    ~BlendFixture()
    {
        for (ValueArray* values : arrays)
            DestroyValueArray(values, allocator);
        for (ValueMask* mask : masks)
            DestroyValueMask(mask, allocator);
        DestroyValueArrayConstant(constant, allocator);
        EXPECT_EQ(0u, allocator.LiveCount());
    }
    ValueArray& Values(float f, int32_t i, Float4 position, Float4 quaternion, Float4 scale)
    {
        // The vector holds pointers, so a reference returned earlier stays valid when a later
        // push_back moves the vector's storage. The tests depend on this, since they hold several
        // arrays at once.
        arrays.push_back(CreateValueArray(*constant, allocator));
        ValueArray& values = *arrays.back();
        values.m_FloatValues.Get()[0] = f;
        values.m_IntValues.Get()[0] = i;
        values.m_PositionValues.Get()[0] = position;
        values.m_QuaternionValues.Get()[0] = quaternion;
        values.m_ScaleValues.Get()[0] = scale;
        return values;
    }
    // The neutral value of each part: zero, the identity rotation and a scale of one.
    ValueArray& Default() { return Values(0, 0, Float4{}, Float4{0, 0, 0, 1}, Float4{1, 1, 1, 1}); }
    // Each call makes a new mask, so a test can pass one as the layer's mask and another as its
    // pending entries without the two sharing bytes. That matters because the layer blend writes
    // to the pending one.
    ValueMask& Mask(bool value)
    {
        masks.push_back(CreateValueMask(*constant, allocator));
        SetValueMask(*masks.back(), value);
        return *masks.back();
    }

    TestAllocator allocator;
    ValueArrayConstant* constant = nullptr;
    std::vector<ValueArray*> arrays;
    std::vector<ValueMask*> masks;
};

// Divides by the length, so the argument must not be the zero quaternion.
Float4 Unit(Float4 q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Float4{q.x / length, q.y / length, q.z / length, q.w / length};
}

/// The Hamilton product, written out.
Float4 Product(const Float4& a, const Float4& b)
{
    // The product does not commute: swapping a and b flips the sign of the cross terms. The
    // expected values below therefore fix on which side a blend must multiply, not just which
    // rotations it combines.
    return Float4{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                  a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Equals the inverse only for a unit quaternion, which is how it is used here.
Float4 Conjugate(const Float4& q)
{
    return Float4{-q.x, -q.y, -q.z, q.w};
}

// Compares component by component with an absolute tolerance. For rotations this is stricter than
// comparing orientations: q and -q turn a vector alike but fail here, so the tests also pin down
// the sign of the result.
void ExpectNear(const Float4& expected, const Float4& actual, float tolerance, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
    EXPECT_NEAR(expected.w, actual.w, tolerance) << what;
}

// Exact comparison, for values that must be copied or left alone, where even a rounding error
// would mean that arithmetic took place.
bool Same(const Float4& a, const Float4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// A quaternion stores the half angle: for 90 degrees both sin 45° and cos 45° are 0.70710678, one
// on the axis and one in w.
const Float4 kQuarterTurnY = Float4{0, 0.70710678f, 0, 0.70710678f};
const Float4 kQuarterTurnX = Float4{0.70710678f, 0, 0, 0.70710678f};
}

// The inputs weigh 0.3 + 0.3 = 0.6, so the defaults enter with the remaining 0.4. The float
// becomes 0.3·1 + 0.3·2 + 0.4·100 = 40.9 and the position's z, zero in both inputs, becomes 0.4·10
// = 4.
TEST(BlendValueArrays, DefaultsTakeTheMissingWeight)
{
    BlendFixture f;
    ValueArray& a = f.Values(1, 11, Float4{1, 0, 0, 0}, Float4{0, 0, 0, 1}, Float4{4, 4, -4, 1});
    ValueArray& b = f.Values(2, 22, Float4{0, 2, 0, 0}, Float4{0, 0, 0, 1}, Float4{9, -9, 9, 1});
    // In y and z the two inputs have opposite signs at equal weight, so the default decides the
    // sign of the blended scale there.
    ValueArray& defaults = f.Values(100, 33, Float4{0, 0, 10, 0}, Float4{0, 0, 0, 1}, Float4{2, -2, 2, 1});
    ValueArray& out = f.Default();
    const ValueArray* inputs[] = {&a, &b};
    const float weights[] = {0.3f, 0.3f};
    BlendValueArrays(&defaults, out, inputs, weights, 2, f.Mask(true));
    EXPECT_NEAR(40.9f, out.m_FloatValues.Get()[0], 1e-3f);
    // An int is picked, not averaged. The default 33 does not compete for it, although its share
    // of 0.4 is larger than either input's 0.3.
    EXPECT_EQ(11, out.m_IntValues.Get()[0]) << "a tie goes to the first input";
    ExpectNear(Float4{0.3f, 0.6f, 4.0f, 0}, out.m_PositionValues.Get()[0], 1e-5f, "position");
    // 4^0.3 · 9^0.3 · 2^0.4, the sign of the default, the last factor.
    ExpectNear(Float4{3.866f, -3.866f, 3.866f, 1}, out.m_ScaleValues.Get()[0], 1e-3f, "scale");

    ValueArray& noDefaults = f.Default();
    // Without defaults the missing weight is simply missing: 0.3·1 + 0.3·2 = 0.9. The sum is not
    // divided by the total weight, which would give 1.5.
    BlendValueArrays(nullptr, noDefaults, inputs, weights, 2, f.Mask(true));
    EXPECT_NEAR(0.9f, noDefaults.m_FloatValues.Get()[0], 1e-5f);
}

// The defaults are chosen to stand out if they leak in: 100 for the float, a turn about another
// axis, and a negative x scale where both inputs are positive.
TEST(BlendValueArrays, WeightsOfOneOrMoreIgnoreTheDefaults)
{
    BlendFixture f;
    ValueArray& a = f.Values(1, 1, Float4{}, kQuarterTurnY, Float4{4, 4, 4, 1});
    ValueArray& b = f.Values(3, 2, Float4{}, kQuarterTurnY, Float4{9, 9, 9, 1});
    ValueArray& defaults = f.Values(100, 3, Float4{}, kQuarterTurnX, Float4{-2, 2, 2, 1});
    const ValueArray* inputs[] = {&a, &b};
    // The last case sums to 1.5 and shows that weights above one are not scaled down: 1·1 + 0.5·3
    // = 2.5. The int follows the heavier input, and at 0.5 each the first one.
    const struct {
        float w0, w1, expectedFloat;
        int32_t expectedInt;
    } cases[] = {{0.5f, 0.5f, 2.0f, 1}, {0.25f, 0.75f, 2.5f, 2}, {1.0f, 0.5f, 2.5f, 1}};
    for (const auto& c : cases)
    {
        ValueArray& out = f.Default();
        const float weights[] = {c.w0, c.w1};
        BlendValueArrays(&defaults, out, inputs, weights, 2, f.Mask(true));
        EXPECT_NEAR(c.expectedFloat, out.m_FloatValues.Get()[0], 1e-5f) << c.w0 << " " << c.w1;
        EXPECT_EQ(c.expectedInt, out.m_IntValues.Get()[0]) << c.w0 << " " << c.w1;
        ExpectNear(kQuarterTurnY, out.m_QuaternionValues.Get()[0], 1e-5f, "the default rotation is left out");
        EXPECT_GT(out.m_ScaleValues.Get()[0].x, 0.0f) << "the default scale's sign is left out";
    }
}

// With equal weights the plain sum of q and -q is zero and cannot be normalized. The blend has to
// bring the inputs to the same side first, and the expected sign is that of the first input.
TEST(BlendValueArrays, OppositeQuaternionsBlendToOneRotation)
{
    BlendFixture f;
    const Float4 q = Unit(Float4{0.1f, 0.5f, -0.2f, 0.8f});
    ValueArray& a = f.Values(0, 0, Float4{}, q, Float4{1, 1, 1, 1});
    ValueArray& b = f.Values(0, 0, Float4{}, Float4{-q.x, -q.y, -q.z, -q.w}, Float4{1, 1, 1, 1});
    ValueArray& out = f.Default();
    const ValueArray* inputs[] = {&a, &b};
    const float weights[] = {0.5f, 0.5f};
    BlendValueArrays(nullptr, out, inputs, weights, 2, f.Mask(true));
    ExpectNear(q, out.m_QuaternionValues.Get()[0], 1e-5f, "q and -q give q, not a zero vector");

    // Two different rotations: the normalized weighted sum.
    ValueArray& c = f.Values(0, 0, Float4{}, kQuarterTurnX, Float4{1, 1, 1, 1});
    ValueArray& d = f.Values(0, 0, Float4{}, kQuarterTurnY, Float4{1, 1, 1, 1});
    // The same output array is used again, still holding the previous result, so the blend must
    // start its sum from nothing and not from what the output contains.
    const ValueArray* turns[] = {&c, &d};
    const float uneven[] = {0.25f, 0.75f};
    BlendValueArrays(nullptr, out, turns, uneven, 2, f.Mask(true));
    // Both turns have the same w, so the weighted w is (0.25 + 0.75)·0.7071, which is that w
    // again. Their dot product is 0.5, above zero, so neither is negated before the sum.
    const Float4 sum{0.25f * kQuarterTurnX.x, 0.75f * kQuarterTurnY.y, 0, kQuarterTurnX.w};
    ExpectNear(Unit(sum), out.m_QuaternionValues.Get()[0], 1e-5f, "weighted sum");
}

TEST(BlendValueArrays, UnmaskedEntriesAndBoolsStayAsTheyAre)
{
    BlendFixture f;
    ValueArray& a = f.Values(5, 5, Float4{5, 5, 5, 5}, kQuarterTurnX, Float4{5, 5, 5, 5});
    // Set only in the input. The output's bool was never written by Values, so it shows whether a
    // blend carried this one over.
    a.m_BoolValues.Get()[0] = 1;
    ValueArray& out = f.Values(-1, -1, Float4{-1, -1, -1, -1}, kQuarterTurnY, Float4{-1, -1, -1, -1});
    const ValueArray* inputs[] = {&a};
    const float weights[] = {1.0f};
    BlendValueArrays(nullptr, out, inputs, weights, 1, f.Mask(false));
    EXPECT_EQ(-1.0f, out.m_FloatValues.Get()[0]);
    EXPECT_EQ(-1, out.m_IntValues.Get()[0]);
    EXPECT_TRUE(Same(Float4{-1, -1, -1, -1}, out.m_PositionValues.Get()[0]));
    EXPECT_TRUE(Same(kQuarterTurnY, out.m_QuaternionValues.Get()[0]));
    EXPECT_TRUE(Same(Float4{-1, -1, -1, -1}, out.m_ScaleValues.Get()[0]));
    // The same call with a full mask. The int turning into 5 shows that the first call did nothing
    // because of its mask and not because of its inputs.
    BlendValueArrays(nullptr, out, inputs, weights, 1, f.Mask(true));
    EXPECT_EQ(0, out.m_BoolValues.Get()[0]) << "bools are never blended";
    EXPECT_EQ(5, out.m_IntValues.Get()[0]);
}

// At weight 1 the override must not go through the blend formulas. The input rotation has length
// 0.6, so normalizing it would turn each 0.3 into 0.5, and a scale rebuilt from powers could
// differ in the last bits. Hence the exact comparisons.
TEST(BlendValueArrayLayer, OverrideOfWeightOneCopiesExactly)
{
    BlendFixture f;
    ValueArray& base = f.Default();
    // Not normalized, so that any arithmetic on it would show.
    ValueArray& input = f.Values(1.1f, 7, Float4{1.1f, 2.2f, 3.3f, 0.1f}, Float4{0.3f, 0.3f, 0.3f, 0.3f},
                                 Float4{-0.7f, 1.3f, 2.9f, 1});
    ValueArray& out = f.Values(9, 9, Float4{9, 9, 9, 9}, kQuarterTurnX, Float4{9, 9, 9, 9});
    // No entry is pending, so this covers an output that an earlier layer has already written.
    ValueMask& pending = f.Mask(false);
    BlendValueArrayLayer(base, input, f.Mask(true), 1.0f, 0, out, pending);
    EXPECT_EQ(1.1f, out.m_FloatValues.Get()[0]);
    EXPECT_EQ(7, out.m_IntValues.Get()[0]);
    EXPECT_TRUE(Same(input.m_PositionValues.Get()[0], out.m_PositionValues.Get()[0]));
    EXPECT_TRUE(Same(input.m_QuaternionValues.Get()[0], out.m_QuaternionValues.Get()[0]));
    EXPECT_TRUE(Same(input.m_ScaleValues.Get()[0], out.m_ScaleValues.Get()[0]));
}

// A pending entry is one that no layer has written yet. The blend then starts from the base and
// clears the pending byte; afterwards it starts from the output. This lets several layers be
// applied in turn to an output that was never initialized from the base.
TEST(BlendValueArrayLayer, PartialOverrideStartsFromTheBaseWhilePending)
{
    BlendFixture f;
    ValueArray& base = f.Values(10, 1, Float4{10, 0, 0, 0}, Float4{0, 0, 0, 1}, Float4{2, 2, -2, 1});
    ValueArray& input = f.Values(20, 2, Float4{20, 0, 0, 0}, kQuarterTurnY, Float4{8, -8, 8, 1});
    ValueMask& mask = f.Mask(true);

    // The 1000s, the 5s and the other rotation are junk that must not reach the result. The float
    // is 10 + 0.25·(20 - 10) = 12.5, taken from the base alone.
    ValueArray& fresh = f.Values(1000, 5, Float4{1000, 0, 0, 0}, kQuarterTurnX, Float4{5, 5, 5, 5});
    ValueMask& pending = f.Mask(true);
    BlendValueArrayLayer(base, input, mask, 0.25f, 0, fresh, pending);
    EXPECT_NEAR(12.5f, fresh.m_FloatValues.Get()[0], 1e-5f) << "from the base, not the output";
    EXPECT_EQ(1, fresh.m_IntValues.Get()[0]) << "the base's int at weight 0.25";
    EXPECT_NEAR(12.5f, fresh.m_PositionValues.Get()[0].x, 1e-5f);
    // The weighted sum of the identity and the input, normalized. The weight therefore scales
    // components and not the angle.
    const Float4 turned = Unit(Float4{0, 0.25f * kQuarterTurnY.y, 0, 0.75f + 0.25f * kQuarterTurnY.w});
    ExpectNear(turned, fresh.m_QuaternionValues.Get()[0], 1e-5f, "rotation");
    // |base|^0.75 · |v|^0.25 with the base's sign below the halfway weight.
    const float magnitude = std::pow(2.0f, 0.75f) * std::pow(8.0f, 0.25f);
    ExpectNear(Float4{magnitude, magnitude, -magnitude, 1}, fresh.m_ScaleValues.Get()[0], 1e-5f, "scale");

    // Written already: the layer blends over the output.
    BlendValueArrayLayer(base, input, mask, 0.25f, 0, fresh, pending);
    EXPECT_NEAR(12.5f + 0.25f * 7.5f, fresh.m_FloatValues.Get()[0], 1e-5f);

    // Past the halfway weight the sign of the input wins.
    ValueArray& heavy = f.Default();
    // The magnitude is 2^0.25 · 8^0.75 = 2^2.5, about 5.66. Only the sign and the int switch over
    // as a whole; the magnitude changes smoothly with the weight.
    BlendValueArrayLayer(base, input, mask, 0.75f, 0, heavy, f.Mask(true));
    const float heavyMagnitude = std::pow(2.0f, 0.25f) * std::pow(8.0f, 0.75f);
    ExpectNear(Float4{heavyMagnitude, -heavyMagnitude, heavyMagnitude, 1}, heavy.m_ScaleValues.Get()[0], 1e-5f,
               "heavy scale");
    EXPECT_EQ(2, heavy.m_IntValues.Get()[0]);
}

// Halfway between q and -q a straight interpolation is zero. The input must be negated when it
// lies on the far side of the start value, and the result then stays at the base's own sign.
TEST(BlendValueArrayLayer, PartialOverrideTakesTheNearerOfVAndMinusV)
{
    BlendFixture f;
    ValueArray& base = f.Values(0, 0, Float4{}, kQuarterTurnY, Float4{1, 1, 1, 1});
    const Float4 opposite{-kQuarterTurnY.x, -kQuarterTurnY.y, -kQuarterTurnY.z, -kQuarterTurnY.w};
    ValueArray& input = f.Values(0, 0, Float4{}, opposite, Float4{1, 1, 1, 1});
    ValueArray& out = f.Default();
    BlendValueArrayLayer(base, input, f.Mask(true), 0.5f, 0, out, f.Mask(true));
    ExpectNear(kQuarterTurnY, out.m_QuaternionValues.Get()[0], 1e-5f, "-q is the same rotation as q");
}

TEST(BlendValueArrayLayer, PendingBytesClearOnlyWhereMasked)
{
    BlendFixture f;
    ValueArray& base = f.Default();
    ValueArray& input = f.Values(3, 3, Float4{3, 3, 3, 3}, kQuarterTurnX, Float4{3, 3, 3, 3});
    ValueArray& out = f.Default();
    // A masked-out entry must stay pending, so that a later layer that does cover it still starts
    // from the base.
    ValueMask& mask = f.Mask(true);
    mask.m_FloatValues.Get()[0] = 0;
    mask.m_ScaleValues.Get()[0] = 0;
    ValueMask& pending = f.Mask(true);
    BlendValueArrayLayer(base, input, mask, 0.6f, 0, out, pending);
    EXPECT_EQ(1, pending.m_FloatValues.Get()[0]);
    EXPECT_EQ(1, pending.m_ScaleValues.Get()[0]);
    EXPECT_EQ(0, pending.m_IntValues.Get()[0]);
    EXPECT_EQ(0, pending.m_PositionValues.Get()[0]);
    EXPECT_EQ(0, pending.m_QuaternionValues.Get()[0]);
    // Blending the input in at 0.6 would have given 0.6·3 = 1.8.
    EXPECT_EQ(0.0f, out.m_FloatValues.Get()[0]) << "unmasked: untouched";
}

// Floats and positions add weight·input to the base, while an int is replaced, not added. The
// weight 0.51 stands next to 0.5 to pin the int's threshold as strictly above one half.
TEST(BlendValueArrayLayer, AdditiveModeAddsTheWeightedInput)
{
    BlendFixture f;
    ValueArray& base = f.Values(1, 4, Float4{1, 1, 1, 0}, kQuarterTurnY, Float4{2, 2, 2, 1});
    ValueArray& input = f.Values(2, 9, Float4{1, 2, 3, 0}, kQuarterTurnX, Float4{3, -3, 3, 1});
    for (float weight : {1.0f, 0.5f, 0.51f})
    {
        ValueArray& out = f.Default();
        BlendValueArrayLayer(base, input, f.Mask(true), weight, kLayerBlendingModeAdditive, out, f.Mask(true));
        EXPECT_NEAR(1 + weight * 2, out.m_FloatValues.Get()[0], 1e-5f) << weight;
        EXPECT_EQ(weight > 0.5f ? 9 : 4, out.m_IntValues.Get()[0]) << "an int changes only above 0.5: " << weight;
        ExpectNear(Float4{1 + weight, 1 + 2 * weight, 1 + 3 * weight, 0}, out.m_PositionValues.Get()[0], 1e-5f, "position");
        // The weight scales the axis part, w stays, and the result is normalized. This is not an
        // exact fraction of the angle: half of the 90 degree turn comes out as 2·atan(0.5), about
        // 53 degrees.
        const Float4 fraction = Unit(Float4{weight * kQuarterTurnX.x, 0, 0, kQuarterTurnX.w});
        ExpectNear(Product(kQuarterTurnY, fraction), out.m_QuaternionValues.Get()[0], 1e-5f, "base · qw(v, weight)");
        // Scales combine by multiplication, so the weight becomes an exponent: at 0.5 the factor
        // is √3, about 1.73, and at weight 0 it would be 1. The sign of the input is applied in
        // full at each of these weights.
        const float s = std::pow(3.0f, weight);
        ExpectNear(Float4{2 * s, -2 * s, 2 * s, 1}, out.m_ScaleValues.Get()[0], 1e-4f, "base · sign(v)|v|^weight");
    }
}

TEST(MakeValueArrayRelative, ComposingWithTheReferenceRestoresTheValues)
{
    BlendFixture f;
    // The seed is fixed so that a failure can be repeated. The expectations hold for whatever
    // values are drawn, so the order in which the calls' arguments are evaluated does not matter.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Scales are made relative by division. Keeping the magnitudes at 0.25 or more keeps the
    // divisor away from zero and the round trip within the tolerance.
    std::uniform_real_distribution<float> positive(0.25f, 4.0f);
    for (int round = 0; round < 100; ++round)
    {
        const Float4 q0 = Unit(Float4{unit(random), unit(random), unit(random), unit(random)});
        const Float4 q1 = Unit(Float4{unit(random), unit(random), unit(random), unit(random)});
        ValueArray& reference = f.Values(unit(random), 1, Float4{unit(random), unit(random), unit(random), 0}, q0,
                                         Float4{positive(random), -positive(random), positive(random), 1});
        ValueArray& values = f.Values(unit(random), 2, Float4{unit(random), unit(random), unit(random), 0}, q1,
                                      Float4{positive(random), positive(random), -positive(random), 1});
        // Saved first because MakeValueArrayRelative overwrites values in place. The rotation
        // needs no copy, since q1 still holds it.
        const float f0 = values.m_FloatValues.Get()[0];
        const Float4 p0 = values.m_PositionValues.Get()[0];
        const Float4 s0 = values.m_ScaleValues.Get()[0];
        MakeValueArrayRelative(reference, values, f.Mask(true));
        EXPECT_EQ(2, values.m_IntValues.Get()[0]);
        EXPECT_NEAR(f0, values.m_FloatValues.Get()[0] + reference.m_FloatValues.Get()[0], 1e-5f);
        const Float4 p = values.m_PositionValues.Get()[0];
        const Float4 r = reference.m_PositionValues.Get()[0];
        ExpectNear(p0, Float4{p.x + r.x, p.y + r.y, p.z + r.z, p.w + r.w}, 1e-5f, "position");
        // The relative rotation is the inverse of the reference times the value, so the reference
        // must go on the left to restore it. In the other order the product would in general be a
        // different rotation.
        ExpectNear(q1, Product(q0, values.m_QuaternionValues.Get()[0]), 1e-5f, "reference · relative");
        const Float4 s = values.m_ScaleValues.Get()[0];
        const Float4 rs = reference.m_ScaleValues.Get()[0];
        ExpectNear(s0, Float4{s.x * rs.x, s.y * rs.y, s.z * rs.z, s.w * rs.w}, 1e-5f, "scale");
    }
}

// Adds weight·(start - stop), in that direction, to what values already holds. With 1 and 3 for
// the float, the full weight takes 10 down to 8.
TEST(AddValueArrayDifference, SpreadsTheWeightedDifferenceOverTheValues)
{
    BlendFixture f;
    ValueArray& start = f.Values(1, 1, Float4{0, 0, 0, 0}, Float4{0, 0, 0, 1}, Float4{2, 2, 2, 1});
    ValueArray& stop = f.Values(3, 2, Float4{1, 2, 0, 0}, kQuarterTurnY, Float4{1, 4, -2, 1});
    for (float weight : {0.0f, 0.5f, 1.0f})
    {
        // A new array for each weight, since the difference is added in place and would otherwise
        // pile up from one round to the next.
        ValueArray& values = f.Values(10, 5, Float4{1, 1, 1, 0}, kQuarterTurnX, Float4{1, 1, 1, 1});
        AddValueArrayDifference(start, stop, values, weight, f.Mask(true));
        EXPECT_NEAR(10 + weight * (1 - 3), values.m_FloatValues.Get()[0], 1e-5f) << weight;
        EXPECT_EQ(5, values.m_IntValues.Get()[0]);
        ExpectNear(Float4{1 - weight, 1 - 2 * weight, 1, 0}, values.m_PositionValues.Get()[0], 1e-5f, "position");
        // The rotation from stop to start, conjugate(stop)·start. The start is the identity,
        // written out here to keep the form of the formula visible.
        const Float4 difference = Product(Conjugate(kQuarterTurnY), Float4{0, 0, 0, 1});
        const Float4 fraction =
            Unit(Float4{weight * difference.x, weight * difference.y, weight * difference.z, difference.w});
        ExpectNear(Product(kQuarterTurnX, fraction), values.m_QuaternionValues.Get()[0], 1e-5f, "rotation");
        // The ratios are 2/1, 2/4 and 2/-2. The sign is not weighted: z becomes -1 even at weight
        // 0, where every other part keeps its value.
        ExpectNear(Float4{std::pow(2.0f, weight), std::pow(0.5f, weight), -std::pow(1.0f, weight), 1},
                   values.m_ScaleValues.Get()[0], 1e-5f, "scale: value · sign(a/b)|a/b|^weight");
    }
}
