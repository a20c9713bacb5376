/*
 * Checks the transform product, its two inverse forms and the array allocator against hand-worked
 * values and round trips. Small helpers build lanes, transforms and axis-angle quaternions and
 * compare results lane by lane, fourth lane included. Each test builds its own inputs and shares
 * no state with the others.
 */
#include "Runtime/AnimatorCore/Xform.h"
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Float4 F(float x, float y, float z, float w) { return Float4{x, y, z, w}; }

xform X(Float4 t, Float4 q, Float4 s)
{
    xform r;
    r.t = t;
    r.q = q;
    r.s = s;
    return r;
}

// The axis must already have unit length, since it is only multiplied by the half-angle sine. Axis
// (0, 0, 1) with a quarter turn gives (0, 0, 0.7071, 0.7071).
Float4 AxisAngle(float x, float y, float z, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return F(x * s, y * s, z * s, std::cos(angle * 0.5f));
}

void ExpectNear(const Float4& expected, const Float4& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

} // namespace

TEST(XformTest, MulPlacesChildUnderParentLanesCarried)
{
    // Parent turned 90° about z, scaled 2: the child's offset (1, 0, 0) lands at (0, 2, 0).
    const xform parent = X(F(1, 2, 3, 0.5f), AxisAngle(0, 0, 1, float(M_PI / 2)), F(2, 2, 2, 3));
    const xform child = X(F(1, 0, 0, 0.25f), AxisAngle(1, 0, 0, 0.4f), F(0.5f, 1, 2, 2));
    const xform r = XformMul(parent, child);
    // The fourth lane takes no part in the rotation: it is scaled and added, 0.5 + 3 * 0.25 =
    // 1.25.
    ExpectNear(F(1, 4, 3, 0.5f + 3 * 0.25f), r.t, 1e-6f);
    ExpectNear(F(1, 2, 4, 6), r.s, 0);
    // This is parent times child. The reverse order would give the y lane the opposite sign, so
    // the test pins the order too.
    const Float4 expectedQ = {0.70710678f * std::sin(0.2f), 0.70710678f * std::sin(0.2f), 0.70710678f * std::cos(0.2f),
                              0.70710678f * std::cos(0.2f)};
    ExpectNear(expectedQ, r.q, 1e-6f);
}

TEST(XformTest, InvMulUndoesMul)
{
    const xform parent = X(F(1, -2, 3, 0), AxisAngle(0.6f, 0.8f, 0, 1.1f), F(2, 0.5f, 4, 1));
    const xform child = X(F(-1, 0.5f, 2, 0), AxisAngle(0, 0.6f, 0.8f, -0.7f), F(1.5f, 1, 0.25f, 1));
    const xform back = XformInvMul(parent, XformMul(parent, child));
    ExpectNear(child.t, back.t, 1e-5f);
    ExpectNear(child.q, back.q, 1e-6f);
    ExpectNear(child.s, back.s, 1e-6f);
}

TEST(XformTest, ZeroScaleLaneGivesInfiniteReciprocalFiniteRotation)
{
    // Only the x scale is zero, so the y lane must still come out as exactly 1 while x goes
    // infinite.
    const xform parent = X(F(0, 0, 0, 0), AxisAngle(0, 0, 1, 0.3f), F(0, 1, 1, 1));
    const xform child = X(F(1, 1, 1, 0), AxisAngle(0, 1, 0, 0.5f), F(1, 1, 1, 1));
    const xform r = XformInvMul(parent, child);
    EXPECT_TRUE(std::isinf(r.s.x));
    EXPECT_FLOAT_EQ(1.0f, r.s.y);
    EXPECT_TRUE(std::isinf(r.t.x) || std::isnan(r.t.x));
    EXPECT_TRUE(std::isfinite(r.q.x) && std::isfinite(r.q.y) && std::isfinite(r.q.z) && std::isfinite(r.q.w));
    // Scale must not enter the rotation, so the quaternion keeps unit length whatever the
    // reciprocal scale does.
    EXPECT_NEAR(1.0f, r.q.x * r.q.x + r.q.y * r.q.y + r.q.z * r.q.z + r.q.w * r.q.w, 1e-6f);
}

TEST(XformTest, MulInvOfATransformWithItselfIsTheIdentity)
{
    const xform cases[] = {
        X(F(1, -2, 3, 0), AxisAngle(0.6f, 0.8f, 0, 1.1f), F(2, 0.5f, 4, 1)),
        X(F(-0.5f, 0, 7, 0), AxisAngle(0, 0, 1, -2.9f), F(-1, 3, 0.25f, 1)),
        X(F(0, 0, 0, 0), F(0, 0, 0, 1), F(1, 1, 1, 1)),
    };
    for (const xform& a : cases)
    {
        const xform r = XformMulInv(a, a);
        ExpectNear(F(0, 0, 0, 0), r.t, 1e-5f);
        // q and -q are the same rotation; flipping the sign when w is negative lets either form
        // match the identity.
        const float sign = r.q.w < 0 ? -1.0f : 1.0f;
        ExpectNear(F(0, 0, 0, 1), F(sign * r.q.x, sign * r.q.y, sign * r.q.z, sign * r.q.w), 1e-6f);
        ExpectNear(F(1, 1, 1, 1), r.s, 1e-6f);
    }
}

TEST(XformTest, MulInvPutsTheInverseAfterNotBefore)
{
    // a · b⁻¹ undoes a following b; a⁻¹ · b is another transform.
    const xform a = X(F(1, 2, 3, 0), AxisAngle(0, 1, 0, 0.8f), F(2, 2, 2, 1));
    const xform b = X(F(-1, 0.5f, 0, 0), AxisAngle(1, 0, 0, 0.4f), F(0.5f, 1, 4, 1));
    const xform back = XformMulInv(XformMul(a, b), b);
    ExpectNear(a.t, back.t, 1e-5f);
    ExpectNear(a.q, back.q, 1e-6f);
    ExpectNear(a.s, back.s, 1e-6f);
    // Guards against swapped operands: the two inverse forms must differ clearly in x for these
    // inputs.
    EXPECT_GT(std::fabs(XformInvMul(a, b).t.x - XformMulInv(a, b).t.x), 0.1f);

    const xform r = XformMulInv(a, X(F(0, 0, 0, 0), F(0, 0, 0, 1), F(0, 1, 1, 1)));
    EXPECT_TRUE(std::isinf(r.s.x)) << "a zero scale lane gives an infinite reciprocal";
    EXPECT_FLOAT_EQ(2.0f, r.s.y);
}

TEST(XformTest, AllocateXformArrayGivesIdentitiesNullForZeroOrFailure)
{
    TestAllocator allocator;
    // A zero count returns null without asking the allocator, which the untouched allocation
    // counter proves.
    EXPECT_EQ(nullptr, AllocateXformArray(allocator, 0));
    EXPECT_EQ(0, allocator.allocations);
    xform* array = AllocateXformArray(allocator, 3);
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(array) % 16);
    for (int i = 0; i < 3; ++i) {
        ExpectNear(F(0, 0, 0, 0), array[i].t, 0);
        ExpectNear(F(0, 0, 0, 1), array[i].q, 0);
        ExpectNear(F(1, 1, 1, 1), array[i].s, 0);
    }
    allocator.Deallocate(array);
    // Setting the failing index to the count so far makes the next request fail, which must yield
    // null.
    allocator.failAt = allocator.allocations;
    EXPECT_EQ(nullptr, AllocateXformArray(allocator, 2));
}
