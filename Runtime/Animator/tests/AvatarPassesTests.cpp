// The avatar's passes after the layers on the test humanoid: the root moved by the root motion,
// the retarget with or without the layered pose, the IK pass and what it leaves, the skeleton pose
// written into the avatar's, nothing without a controller, and no allocation.
#include "Runtime/Animator/AvatarPasses.h"
#include "Runtime/Animator/tests/HumanoidAvatarTestSupport.h"
#include "Runtime/Animator/tests/HumanoidClipTestSupport.h"
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/PoseConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// A quarter turn in radians. An avatar turned by it about Y has its own forward axis, local Z,
// along world X, which is why the root-motion expectations below change x and not z.
const float kQuarterTurn = 1.57079633f;

// Copies the nodes out of the pose, because the passes write their poses in place. A test that
// kept only a reference would compare a pose with itself after the next pass.
std::vector<xform> Transforms(const SkeletonPose& pose)
{
    return std::vector<xform>(pose.m_X.Get(), pose.m_X.Get() + pose.m_Count);
}

// The wrappers run each pass on the same fixture records, so whatever one pass leaves in the
// memory, workspace and output is what the next one reads. Tests therefore call them in frame
// order: Retarget, IK, then Write.
class AvatarPassesTest : public ::testing::Test {
protected:
    void Retarget(const ControllerConstant* controller)
    {
        EvaluateRetargetPass(*f.avatar, *f.input, *f.output, *f.memory, *f.workspace, controller);
    }
    void IK(const ControllerConstant* controller)
    {
        EvaluateIKPass(*f.avatar, *f.input, *f.output, *f.memory, *f.workspace, controller);
    }
    void Write(const ControllerConstant* controller)
    {
        WriteSkeletonPose(*f.avatar, *f.input, *f.output, *f.memory, *f.workspace, controller);
    }
    HumanPose& Pose() { return *f.output->humanPose; }
    HumanPose& Base() { return *f.output->basePose; }
    xform* Local() { return f.workspace->humanLocalPose->m_X.Get(); }
    /// Bone b's node in the human skeleton's global pose, recomputed from the local pose.
    xform HumanGlobal(uint32_t bone)
    {
        // Built afresh on each call, so the result follows the current local pose, including
        // anything IK or the test itself has just written there.
        TestPose global(f.humanoid.NodeCount());
        LocalToGlobalPose(f.humanoid.skeleton.skeleton, *f.workspace->humanLocalPose, global.pose);
        return global[f.humanoid.Node(bone)];
    }

    HumanoidAvatarFixture f;
};
} // namespace

// IntegrateAvatarX applies the frame's root-motion delta in the avatar's own frame. Human scale
// multiplies the translation for a humanoid only, and the avatar's own scale multiplies it as well
// but is itself left unchanged.
TEST_F(AvatarPassesTest, TheAvatarMovesByTheRootMotion)
{
    const AvatarConstant* generic = f.build.GenericAvatar();
    Skeleton* skeleton = generic->m_AvatarSkeleton.Get();
    // Reuses the generic avatar's skeleton and poses, so the two non-human avatars differ in the
    // root-motion setup and not in their nodes.
    const AvatarConstant* rootBone = CreateAvatarConstant(skeleton, generic->m_AvatarSkeletonPose.Get(),
                                                          generic->m_DefaultPose.Get(), nullptr, skeleton, 2, xform(), f.chain);
    const xform forward = Translation(0, 0, 1);
    struct Case {
        const AvatarConstant* avatar;
        float scale;
        xform delta;
        Float4 t, q;
        const char* what;
    };
    // The avatar starts at x = 1 with scale 1.5. For the humanoid a step of 1 becomes 1 * 2 * 1.5
    // = 3, so x ends at 4. With a root-motion bone the human scale drops out: 1 + 1.5 = 2.5. In
    // the turning case the translation still runs along the old heading, so x is again 4 and only
    // the rotation gains 0.4.
    const Case cases[] = {
        {f.avatar, 2.0f, forward, Float4{4, 0, 0, 0}, Y(kQuarterTurn), "forward along its own axis, scaled twice"},
        {f.avatar, 2.0f, Translation(0, 0, 1, Y(0.4f)), Float4{4, 0, 0, 0}, Y(kQuarterTurn + 0.4f), "and turning"},
        {f.avatar, 2.0f, xform(), Float4{1, 0, 0, 0}, Y(kQuarterTurn), "an identity delta"},
        {rootBone, 2.0f, forward, Float4{2.5f, 0, 0, 0}, Y(kQuarterTurn), "a root-motion bone: no human scale"},
        {generic, 2.0f, forward, Float4{1, 0, 0, 0}, Y(kQuarterTurn), "a generic avatar without one stays"},
    };
    for (const Case& c : cases)
    {
        // Set to 2 for the generic avatars too, so a human scale wrongly applied to them would
        // show in the result.
        f.human.m_Scale = c.scale;
        MotionRecord motion;
        motion.m_DX = c.delta;
        AvatarEvalOutput output;
        output.motion = &motion;
        // The pass moves this transform in place, so each case has to start again from the same
        // position, rotation and scale.
        f.memory->m_AvatarX = Translation(1, 0, 0, Y(kQuarterTurn));
        f.memory->m_AvatarX.s = Float4{1.5f, 1.5f, 1.5f, 1};
        IntegrateAvatarX(*c.avatar, *f.input, output, *f.memory, *f.workspace);
        EXPECT_TRUE(Float4Near(c.t, f.memory->m_AvatarX.t, 1e-5f)) << c.what;
        EXPECT_TRUE(Float4Near(c.q, f.memory->m_AvatarX.q, 1e-6f)) << c.what;
        EXPECT_TRUE(Float4Near(Float4{1.5f, 1.5f, 1.5f, 1}, f.memory->m_AvatarX.s, 1e-6f)) << c.what;
    }
}

// Shows which pose feeds the retarget. With one layer the base pose replaces the layered one, with
// two the layered values stand, and with baseFollowsLayers the layered values are also copied into
// the base.
TEST_F(AvatarPassesTest, TheRetargetTakesTheLayeredGoalsOnlyWithTwoLayers)
{
    struct Case {
        uint32_t layers;
        bool baseFollowsLayers, feetIK;
        Float4 hand;
        float muscle, baseMuscle;
        const char* what;
    };
    // The goals are given in the avatar's space and come out in world space. With the avatar at z
    // = 5, the layered hand at z = 0.1 ends at 5.1 and the base hand at z = 0 ends at 5.
    const Case cases[] = {
        {1, false, false, Float4{-0.2f, 1.0f, 5, 0}, 0.0f, 0.0f, "one layer: the base pose alone"},
        {2, false, true, Float4{0.3f, 1.2f, 5.1f, 0}, 0.4f, 0.0f, "two layers: the layered goals and muscles"},
        {1, true, false, Float4{0.3f, 1.2f, 5.1f, 0}, 0.4f, 0.4f, "the base pose follows the layers"},
    };
    for (const Case& c : cases)
    {
        // Retarget writes into both poses, so without these resets a case would inherit the goals
        // and muscles of the one before.
        ResetHumanPose(Pose());
        ResetHumanPose(Base());
        // The two poses get different hand goals and different values for one muscle, so each
        // expected number can have come from one source only.
        Pose().m_GoalArray[2].m_X = Translation(0.3f, 1.2f, 0.1f);
        Pose().m_DoFArray[36] = 0.4f;
        Base().m_GoalArray[2].m_X = Translation(-0.2f, 1.0f, 0);
        Base().m_DoFArray[36] = 0.0f;
        // All weights start at 0, so a foot weight of 1 after the pass can come only from the
        // request for IK on feet.
        for (HumanGoal& goal : Pose().m_GoalArray)
            goal.m_WeightT = goal.m_WeightR = 0.0f;
        f.memory->m_AvatarX = Translation(0, 0, 5);
        f.input->baseFollowsLayers = c.baseFollowsLayers;
        f.workspace->feetIKRequested = c.feetIK;
        Retarget(f.Controller(c.layers));

        EXPECT_TRUE(Float4Near(c.hand, Pose().m_GoalArray[2].m_X.t, 1e-5f)) << c.what << ": placed at the avatar";
        EXPECT_NEAR(c.muscle, Pose().m_DoFArray[36], 1e-6f) << c.what;
        EXPECT_NEAR(c.baseMuscle, Base().m_DoFArray[36], 1e-6f) << c.what;
        // A tolerance of 0 asks for an exact copy, not for two roots that were computed separately
        // and happen to agree.
        EXPECT_TRUE(XformNear(Pose().m_RootX, Local()[0], 0)) << c.what << ": the skeleton's root is the pose's";
        EXPECT_TRUE(Float4Near(Float4{0, 0, 5, 0}, Pose().m_RootX.t, 1e-5f)) << c.what;
        const float feetWeight = c.feetIK ? 1.0f : 0.0f;
        EXPECT_EQ(feetWeight, Pose().m_GoalArray[0].m_WeightT) << c.what << ": the feet's goals when IK on feet is asked";
        EXPECT_EQ(feetWeight, Pose().m_GoalArray[1].m_WeightR) << c.what;
        // The request for IK on feet must not switch on the hand, whose weight stays 0 in every
        // case.
        EXPECT_EQ(0.0f, Pose().m_GoalArray[2].m_WeightT) << c.what;
    }
}

// Runs the IK pass twice on one retargeted pose: first with nothing weighted, to show that it
// leaves the limbs alone, then with a hand goal and a look-at, to show that it solves those and
// clears what it used.
TEST_F(AvatarPassesTest, TheIKPassSolvesOnlyWhatHasWeightAndClearsTheWeights)
{
    const ControllerConstant* controller = f.Controller(1);
    f.memory->m_AvatarX = Translation(0.5f, 0, -1, Y(0.3f));
    Retarget(controller);
    const std::vector<xform> retargeted = Transforms(*f.workspace->humanLocalPose);
    // Taken before the root node is overwritten below. Computed afterwards, the hand would be
    // displaced along with the root and the goal built from it would be out of reach.
    const xform hand = HumanGlobal(kLeftHand);

    // A deliberately wrong root, so the next check passes only if the IK pass writes the root node
    // itself.
    Local()[0] = Translation(9, 9, 9);
    IK(controller);
    EXPECT_TRUE(XformNear(Pose().m_RootX, Local()[0], 0)) << "the root node takes the pose's root";
    // Starts at 1 because node 0 is the root just checked, which the pass does rewrite.
    for (uint32_t i = 1; i < f.humanoid.NodeCount(); ++i)
        EXPECT_TRUE(XformNear(retargeted[i], Local()[i], 0)) << "nothing to solve: node " << i << " stays";
    EXPECT_TRUE(XformNear(Pose().m_GoalArray[0].m_X, f.memory->m_LeftFootX, 0)) << "the feet are remembered";
    EXPECT_TRUE(XformNear(Pose().m_GoalArray[1].m_X, f.memory->m_RightFootX, 0));

    // A left-hand goal that bends the arm (a third of the way to the shoulder, a little lower),
    // and a look-at.
    const Float4 shoulder = HumanGlobal(kLeftUpperArm).t;
    HumanGoal& goal = Pose().m_GoalArray[2];
    goal.m_X = hand;
    // Bringing the goal nearer to the shoulder forces the elbow to bend. With the hand at x = 0.6
    // and the shoulder at x = 0, for example, the goal would be at x = 0.4.
    goal.m_X.t = Float4{hand.t.x + (shoulder.x - hand.t.x) / 3, hand.t.y - 0.05f, hand.t.z + (shoulder.z - hand.t.z) / 3, 0};
    goal.m_WeightT = 1.0f;
    // Gives a rotation weight something to clear; otherwise the final check on m_WeightR would
    // start from zeros and prove nothing.
    Pose().m_GoalArray[1].m_WeightR = 0.5f;
    Pose().m_LookAtPosition = Float4{0.5f, 1.6f, 1, 0};
    Pose().m_LookAtWeight = Float4{1, 0, 1, 0};
    IK(controller);
    // The limb solver's refined estimates land the hand within 1e-4 of its goal.
    EXPECT_TRUE(Float4Near(goal.m_X.t, HumanGlobal(kLeftHand).t, 1e-4f)) << "the hand reaches its goal";
    EXPECT_FALSE(XformNear(retargeted[f.humanoid.Node(kHead)], Local()[f.humanoid.Node(kHead)], 1e-3f))
        << "the head turns to the look-at";
    // The other arm has no weighted goal, so its node must be untouched to the last bit.
    EXPECT_TRUE(XformNear(retargeted[f.humanoid.Node(kRightLowerArm)], Local()[f.humanoid.Node(kRightLowerArm)], 0));
    // A weight serves one pass only. Another IK call without new weights would find nothing to
    // solve, so whoever wants a goal or a look-at must set its weight again each frame.
    EXPECT_TRUE(Float4Near(Float4{}, Pose().m_LookAtWeight, 0)) << "every weight reads 0 after the pass";
    for (const HumanGoal& g : Pose().m_GoalArray)
    {
        EXPECT_EQ(0.0f, g.m_WeightT);
        EXPECT_EQ(0.0f, g.m_WeightR);
    }
}

TEST_F(AvatarPassesTest, TheSkeletonPoseKeepsTheHipsUnderTheAvatarAndTheOtherNodesDefaults)
{
    const ControllerConstant* controller = f.Controller(1);
    f.memory->m_AvatarX = Translation(1, 0, 2, Y(0.5f));
    // The muscles go into the base pose because, with one layer, the retarget takes that pose and
    // would overwrite values set in Pose().
    Base().m_DoFArray[0] = 0.3f;  // the spine bends
    Base().m_DoFArray[40] = 0.8f; // the left forearm twists
    Retarget(controller);
    IK(controller);
    // Copied between IK and Write, so the comparisons below use exactly what the IK pass left.
    const std::vector<xform> local = Transforms(*f.workspace->humanLocalPose);
    Write(controller);

    const SkeletonPose& out = *f.output->skeletonPose;
    const std::vector<xform> written = Transforms(out);
    EXPECT_TRUE(XformNear(f.memory->m_AvatarX, written[0], 0)) << "the root node is the avatar's";
    EXPECT_TRUE(XformNear(f.avatarPose->x[f.PropNode()], written[f.PropNode()], 0)) << "no human bone: its default";
    EXPECT_TRUE(XformNear(f.avatarPose->x[1], written[1], 1e-6f)) << "the human root's node keeps its default";
    // These bones take their local transform straight from the human pose. The hips are left out,
    // as their parent differs in the avatar's skeleton; they are compared in global space further
    // down.
    for (HumanBone bone : {kSpine, kChest, kHead, kLeftToes})
        EXPECT_TRUE(XformNear(local[f.humanoid.Node(bone)], written[f.AvatarNode(bone)], 1e-6f)) << GetBoneName(bone);
    EXPECT_FALSE(XformNear(local[f.humanoid.Node(kLeftLowerArm)], written[f.AvatarNode(kLeftLowerArm)], 1e-4f))
        << "the forearm's twist is spread along the arm";

    TestPose global(written.size());
    LocalToGlobalPose(f.avatarSkeleton.skeleton, out, global.pose);
    // Node 0 times node 1 is the hips' global transform in the human skeleton. The avatar's
    // skeleton keeps a default transform on the node above its hips, so the written local hips
    // must make up for it and only the global results can be compared.
    EXPECT_TRUE(XformNear(XformMul(local[0], local[1]), global[f.AvatarNode(kHips)], 1e-5f))
        << "the hips stay where the human pose placed them";
}

TEST_F(AvatarPassesTest, WithoutAControllerThePassesDoNothing)
{
    // One real retarget first, so the poses hold meaningful values that an unwanted write would
    // disturb.
    Retarget(f.Controller(1));
    // A value that neither pass would leave: a running retarget with IK on feet requested sets
    // this weight to 1, and a running IK pass clears it to 0. Still reading 0.5 shows that both
    // returned early.
    Pose().m_GoalArray[0].m_WeightT = 0.5f;
    const std::vector<xform> local = Transforms(*f.workspace->humanLocalPose);
    const std::vector<xform> skeleton = Transforms(*f.output->skeletonPose);
    const xform root = Pose().m_RootX;
    f.workspace->feetIKRequested = true;
    Retarget(nullptr);
    IK(nullptr);
    Write(nullptr);
    EXPECT_EQ(0.5f, Pose().m_GoalArray[0].m_WeightT);
    EXPECT_TRUE(XformNear(root, Pose().m_RootX, 0));
    for (uint32_t i = 0; i < local.size(); ++i)
        EXPECT_TRUE(XformNear(local[i], Local()[i], 0));
    for (uint32_t i = 0; i < skeleton.size(); ++i)
        EXPECT_TRUE(XformNear(skeleton[i], f.output->skeletonPose->m_X.Get()[i], 0));
}

TEST_F(AvatarPassesTest, AThousandFramesAllocateNothing)
{
    const ControllerConstant* controller = f.Controller(2);
    ASSERT_NE(nullptr, f.output->motion);
    MotionRecord& motion = *f.output->motion;
    f.input->stabilizeFeet = true;
    f.input->deltaTime = 1.0f / 30.0f;
    f.workspace->feetIKRequested = true;
    // Both baselines are read after the controller has been made, so its setup does not count
    // against the frames.
    const int created = f.heap.allocations;
    const size_t engineAllocations = LiveEngineAllocations();
    for (int frame = 0; frame < 1000; ++frame)
    {
        motion.m_DX = Translation(0, 0, 0.01f, Y(0.01f));
        // Computed before IntegrateAvatarX moves m_AvatarX; afterwards the delta would be applied
        // twice. Multiplying on the right applies the delta in the avatar's own frame.
        f.workspace->predictedAvatarX = XformMul(f.memory->m_AvatarX, motion.m_DX);
        // Walks through the body muscles in turn, wrapping at kBodyDoFCount, with values between
        // -0.3 and 0.3, so the pose keeps changing.
        Pose().m_DoFArray[frame % kBodyDoFCount] = 0.3f * std::sin(float(frame));
        // Set again in every frame because the IK pass clears it; set once, it would exercise the
        // look-at in the first frame only.
        Pose().m_LookAtWeight = Float4{0.5f, 0.5f, 0.5f, 0.5f};
        IntegrateAvatarX(*f.avatar, *f.input, *f.output, *f.memory, *f.workspace);
        Retarget(controller);
        IK(controller);
        Write(controller);
        // Later frames then take the path of an avatar that has already been evaluated.
        f.memory->m_FirstEval = false;
    }
    EXPECT_EQ(created, f.heap.allocations) << "no allocation through the records' allocator";
    EXPECT_EQ(engineAllocations, LiveEngineAllocations()) << "nor through the engine's memory manager";
    // A thousand accumulated steps must not have driven the pose to infinity or NaN, which would
    // make the allocation counts meaningless.
    EXPECT_TRUE(std::isfinite(f.output->skeletonPose->m_X.Get()[f.AvatarNode(kLeftFoot)].t.x));
}
