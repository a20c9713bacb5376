/*
 * Exercises the conversions between local poses, relative to the parent, and global poses on a
 * small skeleton of four nodes. Chain supplies the skeleton and a local pose in which some
 * rotations are not of unit length; the tests convert it wholly, along a chain of ancestors, or by
 * rotation only. Nodes a call must not touch are recognised by still being bit for bit what they
 * were before.
 */
#include "Runtime/AnimatorCore/PoseConversions.h"
#include "Runtime/AnimatorCore/tests/SkeletonTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

xform Make(float tx, float ty, float tz, Float4 q, float s)
{
    xform x;
    x.t = Float4{tx, ty, tz, 0};
    x.q = q;
    x.s = Float4{s, s, s, 1};
    return x;
}

float Norm(const Float4& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

void ExpectXformNear(const xform& a, const xform& b, float tolerance, const char* what)
{
    // Reads the twelve floats of t, q and s in a row, so xform must hold them without gaps and
    // begin with t.
    const float* pa = &a.t.x;
    const float* pb = &b.t.x;
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(pa[k], pb[k], tolerance) << what << " lane " << k;
}

bool Same(const xform& a, const xform& b) { return std::memcmp(&a, &b, sizeof(xform)) == 0; }

// root(0) → 1 → 2, and a branch 3 under the root.
struct Chain {
    TestSkeleton skeleton{{-1, 0, 1, 0}};
    TestPose local{4};
    Chain()
    {
        // Rotations not of unit length: every global but node 0's comes out unit.
        local[0] = Make(1, 2, 3, Float4{0, 0, 0.8f, 0.9f}, 2);
        // This rotation has length about 1.14 and the root's about 1.20, so a missing
        // normalisation would show.
        local[1] = Make(0.5f, 0, 0, Float4{0.3f, 0, 0, 1.1f}, 0.5f);
        local[2] = Make(0, 1, -1, AxisAngleQ(0, 1, 0, 0.7f), 1.5f);
        local[3] = Make(-1, 0, 0, AxisAngleQ(1, 0, 0, -0.4f), 1);
    }
};

} // namespace

TEST(PoseConversionTest, LocalToGlobalPoseComposesParentsAndCopiesTheRoot)
{
    Chain c;
    TestPose global(4);
    LocalToGlobalPose(c.skeleton.skeleton, c.local.pose, global.pose);
    EXPECT_TRUE(Same(c.local[0], global[0]));
    // Multiplied from the root down, as the pose is, because another grouping could round
    // differently and break the bitwise comparison.
    const xform expected = XformMul(XformMul(c.local[0], c.local[1]), c.local[2]);
    EXPECT_TRUE(Same(expected, global[2]));
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(1.0f, Norm(global[i].q), 1e-6f) << i;
    EXPECT_NE(1.0f, Norm(global[0].q));
}

TEST(PoseConversionTest, LocalToGlobalChainRecomputesOnlyItsNodes)
{
    Chain c;
    TestPose full(4);
    LocalToGlobalPose(c.skeleton.skeleton, c.local.pose, full.pose);

    // node = stop: node 2 alone, from node 1's current global.
    TestPose global(4);
    // With the stop at node 2 its parent is read, not computed, so the parent's global has to be
    // in place beforehand.
    global[1] = full[1];
    LocalToGlobalChain(c.skeleton.skeleton, c.local.pose, global.pose, 2, 2);
    EXPECT_TRUE(Same(full[2], global[2]));
    EXPECT_TRUE(Same(xform(), global[0]));
    EXPECT_TRUE(Same(xform(), global[3]));

    // stop -1: node 2 and every ancestor, the branch spared.
    TestPose toRoot(4);
    LocalToGlobalChain(c.skeleton.skeleton, c.local.pose, toRoot.pose, 2, -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Same(full[i], toRoot[i])) << i;
    EXPECT_TRUE(Same(xform(), toRoot[3]));
}

TEST(PoseConversionTest, GlobalToLocalThenLocalToGlobalReproducesGlobals)
{
    Chain c;
    // The root's rotation is copied, not normalised: a unit one here.
    c.local[0].q = AxisAngleQ(0, 0.6f, 0.8f, 0.9f);
    TestPose global(4);
    LocalToGlobalPose(c.skeleton.skeleton, c.local.pose, global.pose);
    TestPose local(4);
    GlobalToLocalChain(c.skeleton.skeleton, global.pose, local.pose, 2, -1);
    EXPECT_TRUE(Same(xform(), local[3]));
    TestPose again(4);
    LocalToGlobalChain(c.skeleton.skeleton, local.pose, again.pose, 2, -1);
    for (int i = 0; i < 3; ++i)
        ExpectXformNear(global[i], again[i], 1e-5f, "global");

    // A stop at node 1 leaves the root's local alone.
    TestPose partial(4);
    // The stop is inclusive: nodes 2 and 1 are both written.
    GlobalToLocalChain(c.skeleton.skeleton, global.pose, partial.pose, 2, 1);
    EXPECT_TRUE(Same(xform(), partial[0]));
    ExpectXformNear(local[1], partial[1], 0, "local");
}

TEST(PoseConversionTest, RotationVariantsLeaveTranslationAndScaleBitIdentical)
{
    Chain c;
    TestPose global(4);
    for (int i = 0; i < 4; ++i)
        global[i] = Make(float(i), -1, 2, Float4{0, 0, 0, 1}, 3);
    const std::vector<xform> globalBefore = global.x;
    const std::vector<xform> localBefore = c.local.x;
    LocalToGlobalRotationChain(c.skeleton.skeleton, c.local.pose, global.pose, 2, -1);
    TestPose local(4);
    for (int i = 0; i < 4; ++i)
        local[i] = c.local[i];
    GlobalToLocalRotationChain(c.skeleton.skeleton, global.pose, local.pose, 2, -1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(0, std::memcmp(&globalBefore[i].t, &global[i].t, sizeof(Float4))) << i;
        EXPECT_EQ(0, std::memcmp(&globalBefore[i].s, &global[i].s, sizeof(Float4))) << i;
        EXPECT_EQ(0, std::memcmp(&localBefore[i].t, &local[i].t, sizeof(Float4))) << i;
        EXPECT_EQ(0, std::memcmp(&localBefore[i].s, &local[i].s, sizeof(Float4))) << i;
    }
    TestPose full(4);
    LocalToGlobalPose(c.skeleton.skeleton, c.local.pose, full.pose);
    // The rotations started as identity, so agreement with the full conversion shows that the
    // chain was computed from the root down.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR((&full[2].q.x)[k], (&global[2].q.x)[k], 1e-6f);
}
