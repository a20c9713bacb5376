// A humanoid clip evaluated for one leaf: the root motion between two times (across the loop
// either way, from motion curves or from the root under the bake options), the pose seen from the
// motion, the previous feet, the loop-blend corrections, the match target with its whole cycles,
// and mirroring.
#include "Runtime/Animator/HumanoidClipEvaluation.h"
#include "Runtime/Animator/tests/HumanoidClipTestSupport.h"
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
// Takes a by value so that the caller's list stays unchanged. Order counts, because
// BuildHumanoidClip uses an entry's position in the list as its curve index.
std::vector<SlotCurve> Join(std::vector<SlotCurve> a, const std::vector<SlotCurve>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test gets its own builder and clip, so it may set clip flags freely between runs without
// affecting another test.
class HumanoidClipEvaluationTest : public ::testing::Test {
protected:
    /// One metre along z per second-long cycle, the root 0.9 above the motion; the left foot 0.8
    /// below the root, the right foot 0.8 below and 0.2 ahead. Loops, with a delta pose that
    /// matches its start and stop.
    ClipMuscleConstant* Walk()
    {
        // Goal curves are given relative to the root, not to the motion. The left foot at -0.8
        // under a root at 0.9 therefore ends up 0.1 above the motion, the number the tests expect.
        ClipMuscleConstant* walk = BuildHumanoidClip(
            build, 1.0f,
            Join(Join(TransformCurves(kMotionTransformSlot, xform(), Translation(0, 0, 1)),
                      TransformCurves(kRootTransformSlot, Translation(0, 0.9f, 0), Translation(0, 0.9f, 1))),
                 Join(TransformCurves(kFirstGoalTransformSlot, Translation(-0.1f, -0.8f, 0), Translation(-0.1f, -0.8f, 0)),
                      TransformCurves(kFirstGoalTransformSlot + 7, Translation(0.1f, -0.8f, 0.2f),
                                      Translation(0.1f, -0.8f, 0.2f)))));
        walk->m_MotionStopX = Translation(0, 0, 1);
        walk->m_StartX = Translation(0, 0.9f, 0);
        // This is the root's start as seen from its stop: from z = 1 back to z = 0. It equals the
        // distance the motion travels in a cycle, so the walk itself has no mismatch at the loop.
        walk->m_DeltaPose.m_RootX = Translation(0, 0, -1);
        walk->m_LoopTime = true;
        return walk;
    }

    // Must be declared before build, which is constructed from it. Clips made through build need
    // the chain for as long as a test uses them.
    plenwick::memory::ChainedAllocator chain{1 << 16};
    ConstantBuilder build{chain};
};
} // namespace

TEST_F(HumanoidClipEvaluationTest, TheRootMotionRunsFromThePreviousToTheCurrentTime)
{
    ClipMuscleConstant* walk = Walk();
    struct Case {
        bool loop, reverse;
        float previous, time, dz, motionZ;
        const char* what;
    };
    // Forwards across the loop, 0.9 to 1.1 covers 0.1 up to the stop and 0.1 from the start, 0.2
    // in all. Reversed, 0.95 and 1.05 stand for clip times 0.05 and 0.95, so the step is 0.05 back
    // to the start and 0.05 back from the stop, -0.1. Without looping, 1.2 and 1.5 are both held
    // at the stop, which leaves no movement.
    const Case cases[] = {
        {true, false, 0.9f, 1.1f, 0.2f, 0.1f, "wrapped forwards: to the stop, then from the start"},
        {true, false, 0.1f, 0.6f, 0.5f, 0.6f, "half a cycle exactly: the plain difference"},
        {true, false, 0.3f, 1.3f, 0.0f, 0.3f, "a whole cycle apart: the identity"},
        {true, true, 0.95f, 1.05f, -0.1f, 0.95f, "reversed across the start: wrapped backwards"},
        {false, false, 0.2f, 0.5f, 0.3f, 0.5f, "not looping"},
        {false, false, 1.2f, 1.5f, 0.0f, 1.0f, "not looping, both past the end"},
        {false, false, 0.4f, 0.4f, 0.0f, 0.4f, "equal times"},
    };
    for (const Case& c : cases)
    {
        walk->m_LoopTime = c.loop;
        // A fresh runner for each case keeps sampling state and results of the previous case out
        // of this one. It refers to the clip rather than copying it, so it sees the loop flag set
        // above.
        HumanoidClipRunner run(*walk);
        run.Run(LeafInput(c.previous, c.time, false, c.reverse));
        const MotionRecord& motion = run.motion;
        EXPECT_TRUE(Float4Near(Float4{0, 0, c.dz, 0}, motion.m_DX.t, 1e-5f)) << c.what;
        EXPECT_TRUE(Float4Near(kIdentity, motion.m_DX.q, 1e-6f)) << c.what;
        EXPECT_TRUE(Float4Near(Float4{1, 1, 1, 1}, motion.m_DX.s, 0)) << c.what;
        EXPECT_TRUE(Float4Near(Float4{0, 0, c.motionZ, 0}, motion.m_MotionX.t, 1e-5f)) << c.what;
        // The body relative to the motion: the root above it, the goals under the root.
        EXPECT_TRUE(XformNear(Translation(0, 0.9f, 0), run.pose.m_RootX, 1e-5f)) << c.what;
        EXPECT_TRUE(Float4Near(Float4{-0.1f, 0.1f, 0, 0}, run.pose.m_GoalArray[0].m_X.t, 1e-5f)) << c.what;
        EXPECT_TRUE(Float4Near(Float4{0.1f, 0.1f, 0.2f, 0}, run.pose.m_GoalArray[1].m_X.t, 1e-5f)) << c.what;
        // Root and feet keep a fixed place relative to the motion throughout the walk. The
        // previous feet therefore have the same values as the current ones, even when the two
        // times lie on either side of the loop.
        EXPECT_TRUE(Float4Near(Float4{-0.1f, 0.1f, 0, 0}, motion.m_PrevLeftFootX.t, 1e-5f))
            << c.what << ": the previous feet in the previous motion frame";
        EXPECT_TRUE(Float4Near(Float4{0.1f, 0.1f, 0.2f, 0}, motion.m_PrevRightFootX.t, 1e-5f)) << c.what;
    }
}

TEST_F(HumanoidClipEvaluationTest, TheDeltaRotationIsWrittenWithWNeverNegative)
{
    // The motion starts at the identity and ends at a unit quaternion with w = -0.8, so the plain
    // difference over the whole clip would have a negative w.
    ClipMuscleConstant* turn =
        BuildHumanoidClip(build, 1.0f, TransformCurves(kMotionTransformSlot, xform(), Translation(0, 0, 0, Float4{0, 0.6f, 0, -0.8f})));
    HumanoidClipRunner run(*turn);
    run.Run(LeafInput(0.0f, 1.0f));
    // Negating all four components gives the same rotation. The comparison is by component, not by
    // rotation, because the sign is the thing under test.
    EXPECT_TRUE(Float4Near(Float4{0, -0.6f, 0, 0.8f}, run.motion.m_DX.q, 1e-6f));
}

TEST_F(HumanoidClipEvaluationTest, ARootEqualToTheMotionLeavesTheIdentityAndTheSampledGoals)
{
    // Motion and root share both ends and so coincide at every time. Seen from the motion the root
    // is then the identity, and the goals, which are relative to the root, come out as their
    // curves give them.
    const xform from = Translation(0, 0.2f, 0), to = Translation(0.5f, 0.9f, 1, Y(0.8f));
    const xform foot = Translation(-0.1f, -0.85f, 0.05f, AxisRotation(0.6f, 0, 0.8f, 0.3f));
    const xform hand = Translation(0.4f, 0.3f, -0.2f, Y(-0.5f));
    // Each goal takes seven slots, so an offset of 21 from the first goal reaches goal 3, read
    // back below as m_GoalArray[3].
    ClipMuscleConstant* clip =
        BuildHumanoidClip(build, 1.0f,
                          Join(Join(TransformCurves(kMotionTransformSlot, from, to), TransformCurves(kRootTransformSlot, from, to)),
                               Join(TransformCurves(kFirstGoalTransformSlot, foot, foot),
                                    TransformCurves(kFirstGoalTransformSlot + 21, hand, hand))));
    HumanoidClipRunner run(*clip);
    // The current time is the clip's stop, which is why the motion is expected to equal the end
    // transform exactly and not a blend of the two.
    run.Run(LeafInput(0.5f, 1.0f));
    EXPECT_TRUE(XformNear(xform(), run.pose.m_RootX, 1e-5f));
    EXPECT_TRUE(XformNear(foot, run.pose.m_GoalArray[0].m_X, 1e-5f));
    EXPECT_TRUE(XformNear(hand, run.pose.m_GoalArray[3].m_X, 1e-5f));
    EXPECT_TRUE(XformNear(to, run.motion.m_MotionX, 1e-5f));
}

TEST_F(HumanoidClipEvaluationTest, WithoutMotionCurvesTheRootMovesUnderTheBakeOptions)
{
    // The root walks 0.4 to the side, 1 forward, rises 0.1 and turns 0.5 rad.
    ClipMuscleConstant* clip = BuildHumanoidClip(
        build, 1.0f, TransformCurves(kRootTransformSlot, Translation(0, 0.9f, 0), Translation(0.4f, 1.0f, 1, Y(0.5f))));
    struct Case {
        bool positionXZ, positionY, orientation;
        Float4 t, q;
        const char* what;
    };
    // Each option removes only its own channel. Freezing the horizontal position zeroes x and z
    // but leaves the rise of 0.1 and the turn; freezing the heading leaves the whole translation.
    const Case cases[] = {
        {false, false, false, Float4{0.4f, 0.1f, 1, 0}, Y(0.5f), "every channel moves"},
        {true, false, false, Float4{0, 0.1f, 0, 0}, Y(0.5f), "horizontal position frozen"},
        {false, true, false, Float4{0.4f, 0, 1, 0}, Y(0.5f), "height frozen"},
        {false, false, true, Float4{0.4f, 0.1f, 1, 0}, kIdentity, "heading frozen"},
    };
    for (const Case& c : cases)
    {
        // All three flags are assigned in every case, so an option set by one case cannot remain
        // for the next.
        clip->m_LoopBlendPositionXZ = c.positionXZ;
        clip->m_LoopBlendPositionY = c.positionY;
        clip->m_LoopBlendOrientation = c.orientation;
        HumanoidClipRunner run(*clip);
        run.Run(LeafInput(0.0f, 1.0f));
        EXPECT_TRUE(Float4Near(c.t, run.motion.m_DX.t, 1e-5f)) << c.what;
        EXPECT_TRUE(Float4Near(c.q, run.motion.m_DX.q, 1e-5f)) << c.what;
    }
}

TEST_F(HumanoidClipEvaluationTest, LoopBlendSpreadsTheMismatchOverTheCycle)
{
    // Standing still (equal start and stop motions), the root ending 0.5 to the side of where it
    // started; every muscle and finger 1.0 off.
    const xform root = Translation(0.2f, 0.9f, 0.1f, Y(0.6f));
    // Slot 42 feeds muscle 0 and slot 94 the first finger of the left hand. The finger's constant
    // 0.25 shows that the correction is added to the sampled value and does not replace it.
    ClipMuscleConstant* clip = BuildHumanoidClip(
        build, 1.0f,
        Join(TransformCurves(kMotionTransformSlot, xform(), xform()),
             Join(TransformCurves(kRootTransformSlot, root, root), {{42, 0, 0}, {94, 0.25f, 0.25f}})));
    clip->m_StartX = root;
    // The delta is the root's start seen from its stop, in the root's own axes, so the shift
    // expected below has to be turned by the root's heading.
    clip->m_DeltaPose.m_RootX = Translation(0.5f, 0, 0);
    for (float& muscle : clip->m_DeltaPose.m_DoFArray)
        muscle = 1.0f;
    for (float& finger : clip->m_DeltaPose.m_LeftHandPose.m_DoFArray)
        finger = 1.0f;
    clip->m_DeltaPose.m_GoalArray[2].m_X = Translation(0, 0.4f, 0);
    clip->m_LoopTime = true;

    struct Case {
        bool loopBlend;
        float time, muscle, finger, rootShift, handY;
    };
    // The share of the mismatch equals the fraction of the cycle. At 0.5 a muscle gets 0.5 of 1.0,
    // the finger 0.25 + 0.5 = 0.75, the root 0.5 of 0.5 = 0.25, and the hand 0.5 of 0.4 = 0.2.
    // With the flag off the samples stay as they are, even though the clip still loops.
    const Case cases[] = {{true, 0.5f, 0.5f, 0.75f, 0.25f, 0.2f}, {true, 0.25f, 0.25f, 0.5f, 0.125f, 0.1f},
                          {false, 0.5f, 0.0f, 0.25f, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        clip->m_LoopBlend = c.loopBlend;
        HumanoidClipRunner run(*clip);
        run.Run(LeafInput(c.time - 0.1f, c.time));
        for (uint32_t m = 0; m < kBodyDoFCount; ++m)
            EXPECT_NEAR(c.muscle, run.pose.m_DoFArray[m], 1e-6f) << "muscle " << m << " at " << c.time;
        EXPECT_NEAR(c.finger, run.pose.m_LeftHandPose.m_DoFArray[0], 1e-6f);
        // Finger 19 has no curve and starts from 0, so it shows the bare correction, the same
        // share as the muscles.
        EXPECT_NEAR(c.muscle, run.pose.m_LeftHandPose.m_DoFArray[19], 1e-6f);
        // Moved along the root's own x axis.
        const Float4 shift{c.rootShift * std::cos(0.6f), 0, -c.rootShift * std::sin(0.6f), 0};
        EXPECT_TRUE(Float4Near(Float4{0.2f + shift.x, 0.9f, 0.1f + shift.z, 0}, run.pose.m_RootX.t, 1e-5f)) << c.time;
        EXPECT_TRUE(SameRotation(Y(0.6f), run.pose.m_RootX.q));
        // The left hand has no curves, so it sits at the root's height of 0.9 before its share is
        // added.
        EXPECT_NEAR(0.9f + c.handY, run.pose.m_GoalArray[2].m_X.t.y, 1e-5f) << "the left hand's share of its mismatch";
    }
}

TEST_F(HumanoidClipEvaluationTest, AMatchTargetIsSeenFromTheCurrentMotion)
{
    ClipMuscleConstant* walk = Walk();
    struct Case {
        bool loopBlend;
        int32_t index;
        float time, targetTime, storedStop;
        Float4 target;
        const char* what;
    };
    // Index 0 is the motion, 1 the root, and 2 onwards the goals. In the first case the target
    // lies two cycles and 0.25 on, seen from 0.5: 2 + 0.25 - 0.5 = 1.75. For a current time of 1.5
    // and a target of 0.75, only the fractions count: 0.75 - 0.5 = 0.25. The right foot adds its
    // own 0.2 to a motion of 0.25, giving 0.45.
    const Case cases[] = {
        {true, 0, 0.5f, 2.25f, 1.0f, Float4{0, 0, 1.75f, 0}, "two whole cycles ahead, then a quarter"},
        {false, 0, 0.5f, 2.25f, 1.0f, Float4{0, 0, -0.25f, 0}, "without loop blend: a quarter of this cycle"},
        {true, 0, 0.5f, 0.25f, 1.0f, Float4{0, 0, -0.25f, 0}, "behind in this cycle"},
        {true, 0, 1.5f, 0.75f, 1.0f, Float4{0, 0, 0.25f, 0}, "in an earlier cycle: no cycles are taken off"},
        {false, 0, 0.5f, 1.0f, 1.5f, Float4{0, 0, 1.0f, 0}, "at the stop: the stored stop motion, not its curve"},
        {false, 1, 0.25f, 0.5f, 1.0f, Float4{0, 0.9f, 0.25f, 0}, "the root"},
        {false, 3, 0.25f, 0.5f, 1.0f, Float4{0.1f, 0.1f, 0.45f, 0}, "the right foot"},
        {false, 9, 0.25f, 0.5f, 1.0f, Float4{0.0f, 0.9f, 0.25f, 0}, "an index past the goals: the right hand's"},
        {false, -4, 0.25f, 0.5f, 1.0f, Float4{0.0f, 0.0f, 0.25f, 0}, "an index below 0: the motion's"},
    };
    for (const Case& c : cases)
    {
        walk->m_LoopBlend = c.loopBlend;
        // The stored stop is set apart from the curve, whose end stays at 1. A target at the stop
        // then gives 1.5 - 0.5 = 1.0 from the stored value, where the curve would give 0.5.
        walk->m_MotionStopX = Translation(0, 0, c.storedStop);
        HumanoidClipRunner run(*walk);
        LeafClipInput input = LeafInput(c.time - 0.05f, c.time);
        input.targetIndex = c.index;
        input.targetTime = c.targetTime;
        run.Run(input);
        EXPECT_TRUE(Float4Near(c.target, run.motion.m_TargetX.t, 1e-5f)) << c.what;
    }
}

TEST_F(HumanoidClipEvaluationTest, AMirroredTargetAnswersForTheOtherSide)
{
    // Standing still, the root 1 up, each goal somewhere of its own.
    std::vector<SlotCurve> curves = Join(TransformCurves(kMotionTransformSlot, xform(), xform()),
                                         TransformCurves(kRootTransformSlot, Translation(0, 1, 0), Translation(0, 1, 0)));
    // The order is left foot, right foot, left hand, right hand. The z values of the two sides
    // differ, so a target taken from the wrong side cannot pass by symmetry.
    const xform goals[kHumanGoalCount] = {Translation(-0.1f, -0.9f, 0.2f), Translation(0.1f, -0.9f, -0.3f),
                                          Translation(-0.6f, 0.4f, 0.1f), Translation(0.6f, 0.4f, -0.1f)};
    for (uint32_t g = 0; g < kHumanGoalCount; ++g)
        curves = Join(curves, TransformCurves(kFirstGoalTransformSlot + 7 * g, goals[g], goals[g]));
    ClipMuscleConstant* clip = BuildHumanoidClip(build, 1.0f, curves);
    struct Case {
        int32_t index;
        bool mirror;
        Float4 t, q;
    };
    // Mirrored, index 3 asks for the right foot and is answered by the left one: (-0.1, 0.1, 0.2)
    // with x negated is (0.1, 0.1, 0.2). Feet also gain a half turn about y and hands one about z,
    // while the root is only reflected.
    const Case cases[] = {
        {3, false, Float4{0.1f, 0.1f, -0.3f, 0}, kIdentity},
        {3, true, Float4{0.1f, 0.1f, 0.2f, 0}, Float4{0, 1, 0, 0}},
        {2, true, Float4{-0.1f, 0.1f, -0.3f, 0}, Float4{0, 1, 0, 0}},
        {4, true, Float4{-0.6f, 1.4f, -0.1f, 0}, Float4{0, 0, 1, 0}},
        {1, true, Float4{0, 1, 0, 0}, kIdentity},
    };
    for (const Case& c : cases)
    {
        HumanoidClipRunner run(*clip);
        LeafClipInput input = LeafInput(0.2f, 0.3f, c.mirror);
        input.targetIndex = c.index;
        // The curves are constant, so neither the current nor the target time affects the result;
        // only the index and the mirror flag do.
        input.targetTime = 0.6f;
        run.Run(input);
        EXPECT_TRUE(Float4Near(c.t, run.motion.m_TargetX.t, 1e-5f)) << "target " << c.index << " mirror " << c.mirror;
        EXPECT_TRUE(SameRotation(c.q, run.motion.m_TargetX.q)) << "target " << c.index << " mirror " << c.mirror;
    }
}

TEST_F(HumanoidClipEvaluationTest, AMirroredLeafReflectsEverythingButTheMotionTransform)
{
    // A unit axis with three different nonzero components makes every sign of the reflected
    // rotation visible.
    const Float4 turn = AxisRotation(0.48f, 0.6f, 0.64f, 0.5f);
    // Muscle 26 has a curve while its counterpart on the other leg has none, so exchanging the
    // legs changes the value at index 26.
    ClipMuscleConstant* clip = BuildHumanoidClip(
        build, 1.0f,
        Join(Join(TransformCurves(kMotionTransformSlot, xform(), Translation(0.3f, 0.1f, 1, turn)),
                  TransformCurves(kRootTransformSlot, Translation(0, 0.9f, 0), Translation(0.3f, 1, 1, turn))),
             Join(Join(TransformCurves(kFirstGoalTransformSlot, Translation(-0.1f, -0.8f, 0, Y(0.2f)),
                                       Translation(-0.15f, -0.7f, 0.1f, Y(0.3f))),
                       TransformCurves(kFirstGoalTransformSlot + 7, Translation(0.1f, -0.8f, 0.3f),
                                       Translation(0.12f, -0.85f, 0.2f, Y(-0.4f)))),
                  std::vector<SlotCurve>{{42 + 1, 0.2f, 0.6f}, {42 + 26, -0.3f, 0.1f}})));
    // The lambda changes the shared clip's flag before each run. Earlier results stay valid
    // because each runner keeps its own motion and pose. The runner is held by pointer because it
    // cannot be copied.
    const auto run = [&](bool clipMirror, bool leafMirror) {
        clip->m_Mirror = clipMirror;
        auto* r = new HumanoidClipRunner(*clip);
        r->Run(LeafInput(0.2f, 0.7f, leafMirror));
        return std::unique_ptr<HumanoidClipRunner>(r);
    };
    const auto plain = run(false, false);
    const auto both = run(true, true);
    const auto clipOnly = run(true, false);
    const auto leafOnly = run(false, true);

    // A tolerance of 0 asks for equal values: two mirror flags together must leave the result just
    // as if neither were set.
    EXPECT_TRUE(XformNear(plain->motion.m_DX, both->motion.m_DX, 0)) << "both flags cancel";
    EXPECT_TRUE(XformNear(plain->motion.m_PrevLeftFootX, both->motion.m_PrevLeftFootX, 0));
    EXPECT_TRUE(XformNear(plain->pose.m_RootX, both->pose.m_RootX, 0));
    EXPECT_EQ(plain->pose.m_DoFArray[26], both->pose.m_DoFArray[26]);

    const xform& dx = plain->motion.m_DX;
    for (const auto* mirrored : {clipOnly.get(), leafOnly.get()})
    {
        const xform& m = mirrored->motion.m_DX;
        // Reflection across the plane x = 0 negates the x translation and the y and z parts of the
        // quaternion.
        EXPECT_TRUE(Float4Near(Float4{-dx.t.x, dx.t.y, dx.t.z, 0}, m.t, 1e-6f));
        EXPECT_TRUE(Float4Near(Float4{dx.q.x, -dx.q.y, -dx.q.z, dx.q.w}, m.q, 1e-6f));
        EXPECT_TRUE(XformNear(plain->motion.m_MotionX, mirrored->motion.m_MotionX, 0)) << "the motion is not mirrored";

        // MirrorHumanPose changes its argument, so it works on a copy and plain stays intact for
        // the second mirrored run.
        HumanPose expected = plain->pose;
        MirrorHumanPose(expected);
        EXPECT_TRUE(XformNear(expected.m_RootX, mirrored->pose.m_RootX, 1e-6f));
        EXPECT_TRUE(XformNear(expected.m_GoalArray[0].m_X, mirrored->pose.m_GoalArray[0].m_X, 1e-6f));
        EXPECT_NEAR(expected.m_DoFArray[26], mirrored->pose.m_DoFArray[26], 1e-6f) << "legs exchanged";

        // The feet exchanged sides, each reflected and turned half round about y.
        const xform& right = plain->motion.m_PrevRightFootX;
        const xform& left = mirrored->motion.m_PrevLeftFootX;
        EXPECT_TRUE(Float4Near(Float4{-right.t.x, right.t.y, right.t.z, 0}, left.t, 1e-6f));
        // Reflecting (x, y, z, w) gives (x, -y, -z, w); multiplying that by the half turn (0, 1,
        // 0, 0) on the right gives (z, w, x, y).
        EXPECT_TRUE(SameRotation(Float4{right.q.z, right.q.w, right.q.x, right.q.y}, left.q));
    }
}
