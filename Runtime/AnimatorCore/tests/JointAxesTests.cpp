/*
 * Checks the conversion between a node's local rotation and its joint values, NodeRotationToDoF
 * and DoFToNodeRotation. Fixed cases pin the scaling by limits, the Euler singularities, the half
 * turn and nodes without axes; random cases pin that the two directions undo each other for the
 * four axes types. OneJoint holds a two-node skeleton whose child is the joint under test, and
 * both of its conversions go through the same local pose.
 */
#include "Runtime/AnimatorCore/JointAxes.h"
#include "Runtime/AnimatorCore/tests/SkeletonTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

Axes UnitAxes(uint32_t type)
{
    // With limits of ±1, dividing by a limit leaves the angle as it is, so a test sees scaling
    // only on the lanes it changes.
    Axes axes;
    axes.m_Limit.m_Min = Float4{-1, -1, -1, 0};
    axes.m_Limit.m_Max = Float4{1, 1, 1, 0};
    axes.m_Type = type;
    return axes;
}

struct OneJoint {
    TestSkeleton skeleton{{-1, 0}};
    TestPose local{2};
    explicit OneJoint(const Axes& axes) { skeleton.SetAxes(1, axes); }
    Float4 ToDoF(const Float4& q)
    {
        // Overwrites what an earlier ToRotation left in the pose, so calls on one joint don't
        // affect each other's results.
        local[1].q = q;
        Float4 dof;
        NodeRotationToDoF(dof, skeleton.skeleton, local.pose, 1);
        return dof;
    }
    Float4 ToRotation(const Float4& dof)
    {
        DoFToNodeRotation(skeleton.skeleton, local.pose, dof, 1);
        return local[1].q;
    }
};

/// The larger lane difference of a and b or of a and -b.
float QuaternionDistance(const Float4& a, const Float4& b)
{
    // q and -q are one rotation, so both differences are tracked and the smaller maximum wins. For
    // (0, 0, 0, 1) and (0, 0, 0, -1) same is 2 and opposite is 0, giving 0.
    float same = 0, opposite = 0;
    const float* pa = &a.x;
    const float* pb = &b.x;
    for (int k = 0; k < 4; ++k) {
        same = std::max(same, std::fabs(pa[k] - pb[k]));
        opposite = std::max(opposite, std::fabs(pa[k] + pb[k]));
    }
    return std::min(same, opposite);
}

} // namespace

TEST(JointAxesTest, DirectTypeDividesAnglesByLimits)
{
    // A positive angle is divided by the maximum, a negative one by the size of the minimum: 0.3 /
    // 2 = 0.15 and -0.5 / 2 = -0.25. A limit of zero gives 0. A limit on the wrong side of zero,
    // such as minimum 3 or maximum -2, leaves the angle undivided.
    struct Case {
        float angle, minimum, maximum, expected;
    } cases[] = {{0.3f, -1, 1, 0.3f}, {0.3f, -1, 2, 0.15f}, {-0.5f, -2, 1, -0.25f}, {-0.5f, 0, 1, 0}, {-0.5f, 3, 1, -0.5f},
                 {0.4f, -1, -2, 0.4f}, {0.4f, -1, 0, 0}};
    for (const Case& c : cases) {
        Axes axes = UnitAxes(kAxesTypeDirect);
        axes.m_Limit.m_Min.x = c.minimum;
        axes.m_Limit.m_Max.x = c.maximum;
        OneJoint joint(axes);
        const Float4 dof = joint.ToDoF(AxisAngleQ(1, 0, 0, c.angle));
        EXPECT_NEAR(c.expected, dof.x, 1e-6f) << c.angle << " " << c.minimum << " " << c.maximum;
        EXPECT_NEAR(0.0f, dof.y, 1e-7f);
        EXPECT_NEAR(0.0f, dof.z, 1e-7f);
        EXPECT_EQ(0.0f, dof.w);
    }
}

TEST(JointAxesTest, RandomRotationsRoundTrip)
{
    // The fixed seed repeats the same sequence each run, so a failing type and case number can be
    // reproduced with the same standard library.
    std::mt19937 random(143);
    std::uniform_real_distribution<float> unit(-1, 1), limit(0.3f, 2.5f), angle(-1.99f, 1.99f);
    for (uint32_t type = 0; type < 4; ++type) {
        for (int i = 0; i < 1000; ++i) {
            Axes axes = UnitAxes(type);
            axes.m_PreQ = AxisAngleQ(0.6f, 0, 0.8f, angle(random));
            axes.m_PostQ = AxisAngleQ(0, 0.8f, 0.6f, angle(random));
            if (type != kAxesTypeEuler) {
                // Limits go down to 0.3 while angles approach 2 rad, so joint values can go well
                // beyond ±1. The round trip holds only if neither direction clamps them.
                axes.m_Limit.m_Min = Float4{-limit(random), -limit(random), -limit(random), 0};
                axes.m_Limit.m_Max = Float4{limit(random), limit(random), limit(random), 0};
                axes.m_Sgn = Float4{unit(random), unit(random), unit(random), 1};
            }
            float x = unit(random), y = unit(random), z = unit(random);
            const float length = std::sqrt(x * x + y * y + z * z);
            // A nearly zero vector gives no dependable axis to divide out; such draws are skipped.
            if (length < 1e-3f)
                continue;
            // The rotation in the joint frame turns less than 2 rad.
            const Float4 inFrame = AxisAngleQ(x / length, y / length, z / length, angle(random));
            Float4 q;
            using namespace float4math;
            // Wraps the joint-frame rotation as pre * inFrame * conj(post), so that conj(pre) * q
            // * post gives inFrame back. The bound of 2 rad keeps that rotation away from the half
            // turn, where the half-angle tangent blows up.
            Store(q, Normalize(QuaternionMul(QuaternionMul(Load(axes.m_PreQ), Load(inFrame)), Conjugate(Load(axes.m_PostQ)))));
            OneJoint joint(axes);
            const Float4 dof = joint.ToDoF(q);
            const Float4 back = joint.ToRotation(dof);
            EXPECT_LT(QuaternionDistance(q, back), 1e-4f) << "type " << type << " case " << i;
        }
    }
}

TEST(JointAxesTest, EulerAtTheSingularitiesFoldsZIntoX)
{
    OneJoint joint(UnitAxes(kAxesTypeEuler));
    // At y = ±π/2 the x and z turns share one line, so only their combination can be recovered. It
    // is returned in x with z exactly 0: 0.3 + 0.2 = 0.5 at the lower end, 0.3 - 0.2 = 0.1 at the
    // upper.
    const Float4 down = joint.ToDoF(joint.ToRotation(Float4{0.3f, -1.57079637f, 0.2f, 0}));
    EXPECT_NEAR(0.5f, down.x, 1e-3f);
    EXPECT_NEAR(-1.57079637f, down.y, 1e-6f);
    EXPECT_EQ(0.0f, down.z);
    const Float4 up = joint.ToDoF(joint.ToRotation(Float4{0.3f, 1.57079637f, 0.2f, 0}));
    EXPECT_NEAR(0.1f, up.x, 1e-3f);
    EXPECT_NEAR(1.57079637f, up.y, 1e-6f);
    EXPECT_EQ(0.0f, up.z);
}

TEST(JointAxesTest, HalfTurnGivesALargeFiniteTangent)
{
    Axes axes = UnitAxes(kAxesTypeDirect);
    axes.m_Limit.m_Min.x = -10;
    axes.m_Limit.m_Max.x = 10;
    OneJoint joint(axes);
    // With w = 0 the half-angle tangent would be infinite. A tangent held at 1e6 gives 2 *
    // atan(1e6), about π - 2e-6, which fits the two bounds below once the limit of 10 is
    // multiplied back.
    const Float4 dof = joint.ToDoF(Float4{1, 0, 0, 0});
    EXPECT_TRUE(std::isfinite(dof.x));
    EXPECT_LT(dof.x * 10, float(M_PI));
    EXPECT_GT(dof.x * 10, float(M_PI) - 1e-5f);

    // Without axes the raw tangent: 1/1e-6.
    TestSkeleton bare({-1, 0});
    TestPose local(2);
    local[1].q = Float4{1, 0, 0, 0};
    Float4 raw;
    NodeRotationToDoF(raw, bare.skeleton, local.pose, 1);
    EXPECT_FLOAT_EQ(1e6f, raw.x);
}

TEST(JointAxesTest, NodeWithoutAxesUsesRawTangentsBothWays)
{
    TestSkeleton bare({-1, 0});
    TestPose local(2);
    // The axis has unit length, so x / w is 0.48 * tan(0.6), about 0.328.
    const Float4 q = AxisAngleQ(0.48f, 0.6f, 0.64f, 1.2f);
    local[1].q = q;
    local[1].t = Float4{1, 2, 3, 4};
    Float4 dof;
    NodeRotationToDoF(dof, bare.skeleton, local.pose, 1);
    EXPECT_NEAR(q.x / q.w, dof.x, 1e-6f);
    EXPECT_NEAR(q.z / q.w, dof.z, 1e-6f);
    EXPECT_EQ(0.0f, dof.w);
    // Clearing the rotation proves that the result comes from dof alone; the marker in t.w shows
    // that the translation is left untouched.
    local[1].q = Float4{};
    DoFToNodeRotation(bare.skeleton, local.pose, dof, 1);
    EXPECT_LT(QuaternionDistance(q, local[1].q), 1e-6f);
    EXPECT_EQ(4.0f, local[1].t.w);
}
