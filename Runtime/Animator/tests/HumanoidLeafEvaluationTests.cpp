// Humanoid leaves of a layer: the slot's human pose and motion from the clip, the match target and
// mirror flag passed on, an additive leaf's pose relative to its clip's first frame, and many
// evaluations without an allocation.
#include "Runtime/Animator/LeafClipEvaluation.h"
#include "Runtime/Animator/tests/HumanoidClipTestSupport.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// Drives one clip through the leaf pass. A test calls Bind once with its clip, then Play to choose
// the times, then Evaluate, and reads the outcome through SlotPose and SlotMotion.
class HumanoidLeafEvaluationTest : public ::testing::Test {
protected:
    HumanoidLeafEvaluationTest()
    {
        // f is a member and so complete before this body runs; the controller and avatar are both
        // built in its builder.
        controller = LayeredController(f.build, {f.build.Machine({ClipState(f.build, 1)})});
        humanoid = f.build.HumanoidAvatar();
    }

    /// Walks 1 m along z in 1 s with its root 0.9 above the motion; muscle 18 (the left leg's
    /// first) rises from 3 to 5. Its value deltas are the curves' ends.
    ClipMuscleConstant* Walk()
    {
        std::vector<SlotCurve> curves = TransformCurves(kMotionTransformSlot, xform(), Translation(0, 0, 1));
        const std::vector<SlotCurve> root =
            TransformCurves(kRootTransformSlot, Translation(0, 0.9f, 0), Translation(0, 0.9f, 1));
        curves.insert(curves.end(), root.begin(), root.end());
        curves.push_back(SlotCurve{42 + 18, 3.0f, 5.0f});
        ClipMuscleConstant* walk = BuildHumanoidClip(f.build, 1.0f, curves);
        walk->m_MotionStopX = Translation(0, 0, 1);
        std::vector<ValueDelta> deltas;
        // One delta for each curve, in curve order, so that they line up with the clip's curve
        // indices.
        for (const SlotCurve& curve : curves)
            deltas.push_back(ValueDelta{curve.from, curve.to});
        SetValueDeltas(f.build, *walk, deltas);
        return walk;
    }
    void Bind(ClipMuscleConstant* clip)
    {
        // The set has to exist before values and clip are put into it, and binding comes last,
        // once both are in place.
        f.MakeSet(*controller, *humanoid, 1);
        f.SetValues({kFloatValueType});
        f.SetClip(0, clip, {});
        f.Bind();
    }
    // The current time comes first here, the opposite of LeafInput. The mirror flag is written
    // after SetLeaves has set up the leaf list.
    void Play(float time, float previousTime, bool mirror = false)
    {
        f.SetLeaves(f.MachineOutput(0).m_CurrentState, 0, {0}, {1.0f}, time, previousTime);
        f.MachineOutput(0).m_CurrentState.m_MotionLeafLists[0].m_MirrorArray[0] = mirror;
    }
    int32_t Evaluate(bool additive = false)
    {
        // Resetting the count lets every evaluation start again at slot 0, the one that SlotPose
        // and SlotMotion read.
        f.controller->playbackCount = 0;
        int32_t slots = 0;
        EvaluateLeafSet(f.bindingSet, *f.input, 0, additive, kCurrentStateSide, &slots, *f.workspace, f.output,
                        *f.setMemory, f.controller->nodeSlots->weights, 1.0f);
        return slots;
    }
    HumanPose& SlotPose() { return *f.controller->nodeSlots->humanPoses[0]; }
    MotionRecord& SlotMotion() { return *f.controller->nodeSlots->motions[0]; }

    EvaluationFixture f;
    ControllerConstant* controller;
    AvatarConstant* humanoid;
};
} // namespace

TEST_F(HumanoidLeafEvaluationTest, TheSlotTakesTheClipsPoseAndMotion)
{
    Bind(Walk());
    f.input->targetIndex = -1;
    Play(0.5f, 0.25f);
    ASSERT_EQ(1, Evaluate());
    // Halfway through the clip the muscle is at 3 + 0.5 * 2 = 4, and the step from 0.25 to 0.5
    // moves the motion by 0.25.
    EXPECT_NEAR(4.0f, SlotPose().m_DoFArray[18], 1e-5f);
    EXPECT_TRUE(Float4Near(Float4{0, 0.9f, 0, 0}, SlotPose().m_RootX.t, 1e-5f)) << "the root above the motion";
    EXPECT_TRUE(Float4Near(Float4{0, 0, 0.25f, 0}, SlotMotion().m_DX.t, 1e-5f));
    EXPECT_TRUE(Float4Near(Float4{0, 0, 0.5f, 0}, SlotMotion().m_MotionX.t, 1e-5f));
    // The stop lies at z = 1 and the motion at 0.5, which leaves 0.5 ahead.
    EXPECT_TRUE(Float4Near(Float4{0, 0, 0.5f, 0}, SlotMotion().m_TargetX.t, 1e-5f))
        << "no target requested: the motion at the stop";

    f.input->targetIndex = 12;
    f.input->targetTime = 0.75f;
    Evaluate();
    EXPECT_TRUE(Float4Near(Float4{0, 0.9f, 0.25f, 0}, SlotMotion().m_TargetX.t, 1e-5f))
        << "past the last goal: the right hand (no curves) under the root at 0.75";

    // The target index and time set above stay in force; only the leaf's mirror flag is new.
    Play(0.5f, 0.25f, true);
    Evaluate();
    EXPECT_NEAR(4.0f, SlotPose().m_DoFArray[26], 1e-5f) << "a mirrored leaf: the left leg's muscle on the right";
    EXPECT_NEAR(0.0f, SlotPose().m_DoFArray[18], 1e-5f);
}

TEST_F(HumanoidLeafEvaluationTest, AnAdditiveLeafGivesItsChangeSinceTheFirstFrame)
{
    ClipMuscleConstant* walk = Walk();
    Bind(walk);
    for (bool mirrored : {false, true})
    {
        // The flag changes after Bind, so the test relies on the bound set reading this same clip
        // object.
        walk->m_Mirror = mirrored;
        Play(1.0f, 0.5f);
        Evaluate(true);
        const HumanPose& pose = SlotPose();
        // With an unmirrored reference, index 26 would give 5 - 0 = 5 and index 18 would give 0 -
        // 3 = -3.
        EXPECT_NEAR(2.0f, pose.m_DoFArray[mirrored ? 26 : 18], 1e-5f) << "5 since the start's 3; mirrored " << mirrored;
        EXPECT_NEAR(0.0f, pose.m_DoFArray[mirrored ? 18 : 26], 1e-5f) << "the reference is mirrored with the clip";
        // Root end (0, 0.9, 1) less its start (0, 0.9, 0) is (0, 0, 1). Seen from the motion the
        // root would not have moved at all.
        EXPECT_TRUE(Float4Near(Float4{0, 0, 1, 0}, pose.m_RootX.t, 1e-5f))
            << "the root in clip space, since the start's";
        for (const HumanGoal& goal : pose.m_GoalArray)
            EXPECT_TRUE(XformNear(xform(), goal.m_X, 0)) << "goals identity";
        EXPECT_TRUE(XformNear(xform(), SlotMotion().m_DX, 0)) << "an additive humanoid leaf adds no root motion";
        EXPECT_TRUE(XformNear(xform(), SlotMotion().m_MotionX, 0));
    }
}

TEST_F(HumanoidLeafEvaluationTest, TenThousandEvaluationsAllocateNothing)
{
    ClipMuscleConstant* walk = Walk();
    walk->m_LoopTime = true;
    walk->m_LoopBlend = true;
    Bind(walk);
    f.input->targetIndex = 3;
    // Counted after Bind, so that set-up allocations are left out and only the loop is measured.
    const int created = f.heap.allocations;
    const size_t engineAllocations = LiveEngineAllocations();
    for (int frame = 0; frame < 10000; ++frame)
    {
        // Times run from 0 to 6.99, seven cycles of the one-second clip, and then begin again. The
        // first previous time is -0.01, before the clip's start.
        const float time = float(frame % 700) * 0.01f;
        f.input->targetTime = time + 1.5f;
        Play(time, time - 0.01f, frame % 5 == 0);
        // Mirroring every fifth and adding every third frame covers all four combinations within
        // 15 frames.
        Evaluate(frame % 3 == 0);
    }
    EXPECT_EQ(created, f.heap.allocations) << "no allocation through the records' allocator";
    EXPECT_EQ(engineAllocations, LiveEngineAllocations()) << "nor through the engine's memory manager";
    // The values read here come from the last frame, 9999, which is additive and not mirrored, at
    // time 1.99.
    EXPECT_TRUE(std::isfinite(SlotMotion().m_TargetX.t.z));
    EXPECT_TRUE(std::isfinite(SlotPose().m_RootX.t.z));
}
