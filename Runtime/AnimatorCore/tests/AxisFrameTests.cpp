/*
 * Checks the change between a bone's rotation and its axis frame on a three-node chain where node
 * 1 alone carries axes. AxisFrame and FromAxisFrame are run as a pair and must cancel out, and the
 * fixed goal rotations are compared with exact constants.
 */
#include "Runtime/AnimatorCore/AxisFrame.h"
#include "Runtime/AnimatorCore/tests/SkeletonTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

struct AxisHuman {
    TestSkeleton skeleton{{-1, 0, 1}};
    Human human;
    AxisHuman()
    {
        Axes axes;
        axes.m_PostQ = AxisAngleQ(0.6f, 0.0f, 0.8f, 1.3f);
        skeleton.SetAxes(1, axes);
        InitHuman(human);
        // The human refers to the skeleton member beside it, so the two have to live and die
        // together.
        human.m_Skeleton.Set(&skeleton.skeleton);
    }
};

// Sums the squares in double, so that errors near 1e-7 come from the quaternion and not from this
// measurement.
float PreciseLength(const Float4& q) { return std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w); }

} // namespace

TEST(AxisFrameTest, FromAxisFrameUndoesAxisFrame)
{
    AxisHuman h;
    std::mt19937 random(223);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 1000; ++i) {
        Float4 q{unit(random), unit(random), unit(random), unit(random)};
        const float length = PreciseLength(q);
        // Dividing by a tiny length would magnify rounding, so draws close to zero are skipped.
        if (length < 1e-3f)
            continue;
        q = Float4{q.x / length, q.y / length, q.z / length, q.w / length};
        Float4 frame, back;
        AxisFrame(frame, h.human, 1, q);
        FromAxisFrame(back, h.human, 1, frame);
        EXPECT_NEAR(q.x, back.x, 1e-6f) << i;
        EXPECT_NEAR(q.y, back.y, 1e-6f) << i;
        EXPECT_NEAR(q.z, back.z, 1e-6f) << i;
        EXPECT_NEAR(q.w, back.w, 1e-6f) << i;
    }
}

TEST(AxisFrameTest, IdentityGivesPostQAndNodesWithoutAxesReadIdentity)
{
    AxisHuman h;
    Float4 frame;
    AxisFrame(frame, h.human, 1, Float4{0, 0, 0, 1});
    const Float4& post = h.skeleton.axes[0].m_PostQ;
    EXPECT_NEAR(post.x, frame.x, 1e-7f);
    EXPECT_NEAR(post.z, frame.z, 1e-7f);
    EXPECT_NEAR(post.w, frame.w, 1e-7f);

    // Already of unit length (0.36 + 0.64 = 1). Nodes 2 and 0 have no axes, so q must pass
    // unchanged in both directions.
    const Float4 q = {0, 0.6f, 0, 0.8f};
    AxisFrame(frame, h.human, 2, q);
    EXPECT_NEAR(0.6f, frame.y, 1e-7f);
    EXPECT_NEAR(0.8f, frame.w, 1e-7f);
    FromAxisFrame(frame, h.human, 0, q);
    EXPECT_NEAR(0.6f, frame.y, 1e-7f);
}

TEST(AxisFrameTest, GoalAxisRotations)
{
    Float4 left, right, leftHand, rightHand;
    GetGoalAxisRotation(left, 0);
    GetGoalAxisRotation(right, 1);
    GetGoalAxisRotation(leftHand, 2);
    GetGoalAxisRotation(rightHand, 3);
    for (const Float4* foot : {&left, &right}) {
        EXPECT_EQ(0.5f, foot->x);
        EXPECT_EQ(-0.5f, foot->y);
        EXPECT_EQ(0.5f, foot->z);
        EXPECT_EQ(0.5f, foot->w);
    }
    // Two lanes of 0.707107008 give a length slightly above one; the hand constants are expected
    // to stay unnormalised.
    EXPECT_NEAR(1.0000003, PreciseLength(leftHand), 1e-7);
    EXPECT_NEAR(1.0000003, PreciseLength(rightHand), 1e-7);
    EXPECT_EQ(0.707107008f, leftHand.x);
    EXPECT_EQ(0.707107008f, rightHand.w);
}
