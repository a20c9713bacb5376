/*
 * Builds the humanoid fixture, sample poses and tolerance checks used by the human passes' tests.
 * The TestHumanoid constructor walks the bones in index order, appends a node for each present one
 * and derives its local translation from two tables of parents and root-space positions. The
 * skeleton is linked once the nodes are complete, and the human is then pointed at the fixture's
 * own skeleton and default pose. SampleHumanPose is a pure function of its seed, so a test can
 * rebuild the same pose at will.
 */
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by HumanBone. A parent has a lower index than its children, which lets the constructor
// find the parent's node already made; a reordering must keep this.
const int kParentBone[kHumanBoneCount] = {
    -1,           kHips,          kHips,         kLeftUpperLeg,  kRightUpperLeg, kLeftLowerLeg,
    kRightLowerLeg, kHips,        kSpine,        kChest,         kNeck,          kChest,
    kChest,       kLeftShoulder,  kRightShoulder, kLeftUpperArm, kRightUpperArm, kLeftLowerArm,
    kRightLowerArm, kLeftFoot,    kRightFoot,    kHead,          kHead,          kHead,
};

// Positions are in the root's space, not relative to the parent; the constructor takes the
// differences.
const Float4 kRestPosition[kHumanBoneCount] = {
    {0.0f, 1.0f, 0.0f, 0.0f},     {-0.1f, 0.95f, 0.0f, 0.0f},  {0.1f, 0.95f, 0.0f, 0.0f},  {-0.1f, 0.5f, 0.0f, 0.0f},
    {0.1f, 0.5f, 0.0f, 0.0f},     {-0.1f, 0.08f, 0.0f, 0.0f},  {0.1f, 0.08f, 0.0f, 0.0f},  {0.0f, 1.1f, 0.0f, 0.0f},
    {0.0f, 1.3f, 0.0f, 0.0f},     {0.0f, 1.55f, 0.0f, 0.0f},   {0.0f, 1.65f, 0.0f, 0.0f},  {-0.05f, 1.5f, 0.0f, 0.0f},
    {0.05f, 1.5f, 0.0f, 0.0f},    {-0.18f, 1.5f, 0.0f, 0.0f},  {0.18f, 1.5f, 0.0f, 0.0f},  {-0.45f, 1.5f, 0.0f, 0.0f},
    {0.45f, 1.5f, 0.0f, 0.0f},    {-0.7f, 1.5f, 0.0f, 0.0f},   {0.7f, 1.5f, 0.0f, 0.0f},   {-0.1f, 0.0f, 0.12f, 0.0f},
    {0.1f, 0.0f, 0.12f, 0.0f},    {-0.03f, 1.72f, 0.08f, 0.0f}, {0.03f, 1.72f, 0.08f, 0.0f}, {0.0f, 1.62f, 0.05f, 0.0f},
};

} // namespace

Float4 TestHumanoid::RestPosition(uint32_t bone)
{
    return kRestPosition[bone];
}

TestHumanoid::TestHumanoid(std::initializer_list<HumanBone> absent) : human(new Human())
{
    // Must come before the loop, which reads a negative bone index as "absent".
    InitHuman(*human);
    // Entry 0 belongs to the root node that the skeleton starts with, so indices in rest and node
    // indices stay equal.
    std::vector<xform> rest(1);
    for (uint32_t bone = 0; bone < kHumanBoneCount; ++bone) {
        if (std::find(absent.begin(), absent.end(), HumanBone(bone)) != absent.end())
            continue;
        int parentBone = kParentBone[bone];
        // Climbs past absent bones. Without Chest and Neck, the Head goes from Neck to Chest to
        // Spine and hangs there. If the climb runs out at -1, the bone hangs from root node 0.
        while (parentBone >= 0 && human->m_HumanBoneIndex[parentBone] < 0)
            parentBone = kParentBone[parentBone];
        const int32_t node = int32_t(skeleton.nodes.size());
        ::Node n;
        n.m_ParentId = parentBone < 0 ? 0 : human->m_HumanBoneIndex[parentBone];
        skeleton.nodes.push_back(n);
        // The id depends on the bone, not the node, so it stays the same when other bones are left
        // out.
        skeleton.ids.push_back(uint32_t(200 + bone));
        human->m_HumanBoneIndex[bone] = node;

        // A plain difference suffices because only translations are set here. The left lower arm
        // gets -0.45 - (-0.18) = -0.27 in x; a Neck hanging from the Spine for want of a Chest
        // gets 1.55 - 1.1 = 0.45 in y.
        const Float4 from = parentBone < 0 ? Float4{} : kRestPosition[parentBone];
        xform x;
        x.t = Float4{kRestPosition[bone].x - from.x, kRestPosition[bone].y - from.y, kRestPosition[bone].z - from.z, 0.0f};
        rest.push_back(x);

        Axes axes;
        axes.m_Limit.m_Min = Float4{-1.0f, -1.0f, -1.0f, 0.0f};
        axes.m_Limit.m_Max = Float4{1.0f, 1.0f, 1.0f, 0.0f};
        axes.m_Length = (bone == kLeftFoot || bone == kRightFoot) ? kFootLength : 0.2f;
        skeleton.SetAxes(node, axes);
    }
    // Waits for the last push_back, since growing the node and id vectors can move their storage.
    skeleton.Link();
    defaultPose.reset(new TestPose(rest.size()));
    defaultPose->x = rest;
    defaultPose->pose.m_X.Set(defaultPose->x.data());
    // The human refers to members of this object, so it must not outlive the fixture; copying is
    // deleted for the same reason.
    human->m_Skeleton.Set(&skeleton.skeleton);
    human->m_SkeletonPose.Set(&defaultPose->pose);
}

HumanPose SampleHumanPose(uint32_t seed)
{
    HumanPose pose;
    const float base = 0.01f * float(seed + 1);
    for (uint32_t i = 0; i < 5; ++i) {
        xform& x = PoseTransform(pose, i);
        const float f = base + 0.1f * float(i + 1);
        x.t = Float4{f, -2.0f * f, 0.5f + f, 0.25f * f};
        // The axis has unit length (0.36 + 0.2304 + 0.4096 = 1), so the quaternion does too.
        x.q = AxisAngleQ(0.6f, -0.48f, 0.64f, 0.3f + f * float(seed % 3 + 1));
        // Transforms 1 and 3 get the negated quaternion: the same rotation with other bits, which
        // exposes code that depends on the sign.
        if (i % 2 == 1)
            x.q = Float4{-x.q.x, -x.q.y, -x.q.z, -x.q.w};
        x.s = Float4{1.0f + f, -(0.5f + f), 2.0f, i == 0 ? -1.0f : 1.0f + f};
    }
    // Even muscles add their step to base and odd ones subtract it: seed 0 gives 0.02 for muscle 0
    // and -0.01 for muscle 1.
    for (uint32_t m = 0; m < kBodyDoFCount; ++m)
        pose.m_DoFArray[m] = base + 0.01f * float(m + 1) * (m % 2 ? -1.0f : 1.0f);
    for (uint32_t i = 0; i < kHandDoFCount; ++i) {
        pose.m_LeftHandPose.m_DoFArray[i] = base + 0.02f * float(i + 1);
        // The opposite sign and the larger step tell the hands apart: at seed 0 the first values
        // are 0.03 on the left and -0.04 here, so a swap shows.
        pose.m_RightHandPose.m_DoFArray[i] = -base - 0.03f * float(i + 1);
    }
    pose.m_LookAtPosition = Float4{1.0f + base, 2.0f, 3.0f, 0.0f};
    pose.m_LookAtWeight = Float4{0.5f, 0.25f, base, 1.0f};
    for (uint32_t k = 0; k < kHumanGoalCount; ++k) {
        pose.m_GoalArray[k].m_WeightT = 0.1f * float(k + 1) + base;
        pose.m_GoalArray[k].m_WeightR = 0.2f * float(k + 1);
    }
    pose.m_LeftHandPose.m_GrabX.t = Float4{0.3f, 0.0f, base, 0.0f};
    pose.m_LeftHandPose.m_Grab = 0.7f;
    pose.m_RightHandPose.m_Override = 0.4f + base;
    pose.m_RightHandPose.m_CloseOpen = -0.3f;
    return pose;
}

const xform& PoseTransform(const HumanPose& pose, uint32_t index)
{
    // There is no upper bound check: an index past the goals gives the root.
    return index < kHumanGoalCount ? pose.m_GoalArray[index].m_X : pose.m_RootX;
}

xform& PoseTransform(HumanPose& pose, uint32_t index)
{
    return index < kHumanGoalCount ? pose.m_GoalArray[index].m_X : pose.m_RootX;
}

::testing::AssertionResult Float4Near(const Float4& a, const Float4& b, float tolerance)
{
    const float* x = &a.x;
    const float* y = &b.x;
    for (int lane = 0; lane < 4; ++lane) {
        // Written as a negated <= so that a NaN lane fails; with > it would pass. A tolerance of 0
        // asks for equal values.
        if (!(std::fabs(x[lane] - y[lane]) <= tolerance))
            return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                                 << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ") in lane "
                                                 << lane;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult XformNear(const xform& a, const xform& b, float tolerance)
{
    const Float4* x[3] = {&a.t, &a.q, &a.s};
    const Float4* y[3] = {&b.t, &b.q, &b.s};
    const char* names[3] = {"t", "q", "s"};
    for (int i = 0; i < 3; ++i) {
        ::testing::AssertionResult near = Float4Near(*x[i], *y[i], tolerance);
        // Stops at the first part that differs and puts its name before the lane message.
        if (!near)
            return ::testing::AssertionFailure() << names[i] << ": " << near.message();
    }
    return ::testing::AssertionSuccess();
}
