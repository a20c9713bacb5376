// One layer's result from its state machine's output: the weights of the two sides of a
// transition, the snapshot that stands in for an interrupted one (also in layer 0), the copy of a
// single full-weight slot against the blend, and the foot speeds of a humanoid's slots.
#include "Runtime/Animator/LayerStateBlend.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Tests one layer without running the state-machine pass. The tests write leaves, times and the
// blend factor into the machine output by hand, and the transition flags into its memory, then
// call EvaluateLayer. Clips 2 and 6 both drive value 0; value 1 has no curve.
class LayerStateBlendTest : public ::testing::Test {
protected:
    LayerStateBlendTest()
    {
        ControllerConstant* controller =
            LayeredController(f.build, {f.build.Machine({ClipState(f.build, 1), ClipState(f.build, 2)})});
        f.MakeSet(*controller, *f.build.GenericAvatar(), 2);
        f.SetValues({kFloatValueType, kFloatValueType});
        MuscleClipCurves first, second;
        first.constants = {2.0f};
        second.constants = {6.0f};
        f.SetClip(0, BuildMuscleClip(f.build, first), {0});
        f.SetClip(1, BuildMuscleClip(f.build, second), {0});
        f.Bind();
        // Written after Bind. Value 1 is animated by neither clip, so this 1 is what the sampled
        // clips contribute for it in a blend.
        f.Defaults().m_FloatValues.Get()[1] = 1.0f;
    }
    StateMachineMemory& Machine() { return *f.controllerMemory->m_StateMachineMemory.Get()[0]; }
    // The layer's stored transition result. A transition writes it while running, and an
    // interrupted one reads it back as its starting side.
    BlendingState& Snapshot() { return f.controllerMemory->m_InteruptedTransitionsBlendingStateArray.Get()[0]; }
    // Reads the layer's own result, which is separate from the output that a single full-weight
    // clip may be sampled into.
    float LayerFloat(uint32_t i) { return f.controller->layerResult.m_DynamicValuesBlending->m_FloatValues.Get()[i]; }
    int32_t Evaluate(bool withOutput, bool& inOutput)
    {
        // The playback count is reset so that the entries a test reads come from this one
        // evaluation.
        f.controller->playbackCount = 0;
        // Returns the number of slots filled. Without an output the result has to end up in
        // layerResult, and inOutput then reports false.
        return EvaluateLayer(f.bindingSet, *f.input, 0, f.controller->layerResult, *f.memory, *f.workspace,
                             withOutput ? f.output : nullptr, *f.setMemory, &inOutput);
    }

    EvaluationFixture f;
};
} // namespace

TEST_F(LayerStateBlendTest, TheSidesOfATransitionShareTheWeight)
{
    StateMachineOutput& out = f.MachineOutput(0);
    f.SetLeaves(out.m_CurrentState, 0, {0}, {1.0f}, 0.5f, 0.4f);
    // An empty next side: outside a transition the current state alone fills slots.
    f.SetLeaves(out.m_NextState, 0, {}, {}, 0.0f, 0.0f);
    bool inOutput = false;
    ASSERT_EQ(1, Evaluate(true, inOutput));
    EXPECT_TRUE(inOutput) << "one full-weight clip of layer 0 stands in the output";
    EXPECT_EQ(2.0f, f.Output().m_FloatValues.Get()[0]);
    // The same leaf without an output: its value is copied to the layer result, still exactly 2
    // because nothing is blended.
    ASSERT_EQ(1, Evaluate(false, inOutput));
    EXPECT_FALSE(inOutput);
    EXPECT_EQ(2.0f, LayerFloat(0)) << "an exact copy in the layer result";

    Machine().m_InTransition = true;
    // The next state gets the factor and the current one the rest: 0.7 * 2 + 0.3 * 6 = 3.2.
    out.m_BlendFactor = 0.3f;
    f.SetLeaves(out.m_NextState, 0, {1}, {1.0f}, 0.1f, 0.0f);
    ASSERT_EQ(2, Evaluate(true, inOutput));
    EXPECT_FALSE(inOutput);
    EXPECT_NEAR(0.7f, f.controller->nodeSlots->weights[0], 1e-6f);
    EXPECT_NEAR(0.3f, f.controller->nodeSlots->weights[1], 1e-6f);
    EXPECT_NEAR(3.2f, LayerFloat(0), 1e-5f);
    EXPECT_NEAR(3.2f, Snapshot().m_DynamicValuesBlending->m_FloatValues.Get()[0], 1e-5f) << "kept for an interruption";
    // The mask is stored along with the values, so a later interruption knows which of them the
    // snapshot really holds.
    EXPECT_EQ(1, Snapshot().m_DynamicValuesBlendingMask->m_FloatValues.Get()[0]);
}

TEST_F(LayerStateBlendTest, AnInterruptedTransitionPlaysItsSnapshotInsteadOfTheCurrentState)
{
    StateMachineOutput& out = f.MachineOutput(0);
    f.SetLeaves(out.m_CurrentState, 0, {0}, {1.0f}, 0.5f, 0.4f);
    f.SetLeaves(out.m_NextState, 0, {1}, {1.0f}, 0.1f, 0.0f);
    out.m_BlendFactor = 0.4f;
    Machine().m_InTransition = true;
    // With both flags set, slot 0 is taken from the snapshot and the current state's leaf is
    // passed over, although it is still listed.
    Machine().m_InInterruptedTransition = true;
    ValueArray& snapshot = *Snapshot().m_DynamicValuesBlending;
    snapshot.m_FloatValues.Get()[0] = 10.0f;
    snapshot.m_FloatValues.Get()[1] = 7.0f;
    // Marks both values as held by the snapshot, including value 1, which neither clip animates.
    SetValueMask(*Snapshot().m_DynamicValuesBlendingMask, true);
    // A marker in the output. If slot 0 were read from there, value 0 would be 0.6 * -100 + 0.4 *
    // 6 = -57.6 instead of 8.4.
    f.Output().m_FloatValues.Get()[0] = -100.0f;

    // Starts at true, so the false below proves that EvaluateLayer writes the flag itself.
    bool inOutput = true;
    ASSERT_EQ(2, Evaluate(true, inOutput));
    EXPECT_FALSE(inOutput) << "the snapshot, not the output, is slot 0";
    EXPECT_NEAR(0.6f, f.controller->nodeSlots->weights[0], 1e-6f);
    EXPECT_NEAR(0.4f, f.controller->nodeSlots->weights[1], 1e-6f);
    EXPECT_NEAR(0.6f * 10.0f + 0.4f * 6.0f, LayerFloat(0), 1e-5f);
    // The next clip has no curve for value 1, so its slot holds the default 1: 0.6 * 7 + 0.4 * 1 =
    // 4.6.
    EXPECT_NEAR(0.6f * 7.0f + 0.4f * 1.0f, LayerFloat(1), 1e-5f)
        << "a value only the snapshot has blends towards the next state's default";
    ASSERT_EQ(1u, f.controller->playbackCount) << "the current state is not sampled";
    EXPECT_EQ(1, f.controller->playbackEntries[0].clip);
}

TEST_F(LayerStateBlendTest, OneSlotNearWeightOneIsCopied)
{
    // A blend would give the defaults' 1e6 the weight missing to 1.
    ValueArray& slot = *f.controller->nodeSlots->values[0];
    slot.m_FloatValues.Get()[0] = 0.0f;
    // Magnifies a tiny missing weight: 2e-6 of 1e6 is 2, and even 5e-7 would leave 0.5, whereas a
    // copy gives exactly 0.
    f.Defaults().m_FloatValues.Get()[0] = 1e6f;
    SetValueMask(*f.controller->layerMask, true);
    MotionRecord slotMotion;
    // A scale other than 1 tells the two paths apart for motions: a copy keeps the 3, a blend sets
    // it to 1.
    slotMotion.m_DX.s = Float4{3.0f, 3.0f, 3.0f, 3.0f};
    MotionRecord* motions[] = {&slotMotion};
    HumanPose slotPose;
    slotPose.m_RootX.s = Float4{3.0f, 3.0f, 3.0f, 3.0f};
    HumanPose* poses[] = {&slotPose};
    const HumanPoseMask none;
    struct Case {
        float weight;
        bool copied;
    };
    // The limit for a copy lies between these weights: 5e-7 short of 1 still counts as full, 2e-6
    // short does not.
    for (const Case& c : {Case{0.9999995f, true}, Case{0.999998f, false}, Case{1.0f, true}})
    {
        const float weights[] = {c.weight};
        ValueArray& layer = *f.controller->layerResult.m_DynamicValuesBlending;
        EXPECT_FALSE(BlendNodeValues(f.Defaults(), *f.controller->layerMask, f.controller->nodeSlots->values, weights, 1,
                                     layer, nullptr, nullptr, nullptr, false));
        if (c.copied)
        {
            EXPECT_EQ(0.0f, layer.m_FloatValues.Get()[0]) << c.weight;
        }
        else
        {
            EXPECT_GT(layer.m_FloatValues.Get()[0], 1.0f) << c.weight << ": about 2e-6 of the defaults' 1e6";
        }
        // A fresh record per case, so nothing left from the previous weight can satisfy the check.
        MotionRecord layerMotion;
        BlendNodeMotions(motions, weights, 1, layerMotion, nullptr, 1, 0, none);
        EXPECT_NEAR(c.copied ? 3.0f : 1.0f, layerMotion.m_DX.s.x, 1e-6f) << c.weight << ": a blend resets scales";
        HumanPose layerPose;
        BlendNodeHumanPoses(poses, weights, 1, layerPose, nullptr);
        // The pose keeps its root scale on both paths, unlike the motion; a weight of 0.999998
        // moves it by less than the tolerance.
        EXPECT_NEAR(3.0f, layerPose.m_RootX.s.x, 1e-5f);
    }

    // Without slots the defaults go in under the layer mask only.
    f.Defaults().m_FloatValues.Get()[1] = 5.0f;
    // Value 0 leaves the layer mask, so its -1 must stay, while value 1 is still masked in and
    // takes the default 5.
    f.controller->layerMask->m_FloatValues.Get()[0] = 0;
    ValueArray& layer = *f.controller->layerResult.m_DynamicValuesBlending;
    layer.m_FloatValues.Get()[0] = -1.0f;
    // The weights may be null here because the slot count is 0 and there is no weight to read.
    BlendNodeValues(f.Defaults(), *f.controller->layerMask, f.controller->nodeSlots->values, nullptr, 0, layer, nullptr,
                    nullptr, nullptr, false);
    EXPECT_EQ(-1.0f, layer.m_FloatValues.Get()[0]);
    EXPECT_EQ(5.0f, layer.m_FloatValues.Get()[1]);
}

// The result packs four speeds: x and y are the left foot's linear and angular speed, z and w the
// right foot's. Both previous feet are at their initial transform.
TEST(FootSpeeds, FeetAreMeasuredAgainstThePreviousFrame)
{
    MotionRecord motion;
    HumanPose pose;
    // The left foot moved 1 m along x in 0.5 s and turned a quarter about y; the right foot stayed.
    pose.m_GoalArray[0].m_X.t = Float4{1.0f, 0.0f, 0.0f, 0.0f};
    // The half-angle form of a turn by pi / 2 about y. Over 0.5 s it gives pi radians per second.
    pose.m_GoalArray[0].m_X.q = Float4{0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)};
    MotionRecord* motions[] = {&motion};
    HumanPose* poses[] = {&pose};
    Float4 speeds;
    // A zero time step adds nothing, so a division by it must not reach the result.
    AccumulateFootSpeeds(motions, poses, 1, 0.0f, speeds);
    EXPECT_EQ(0.0f, speeds.x + speeds.y + speeds.z + speeds.w) << "no time, no speed";

    AccumulateFootSpeeds(motions, poses, 1, 0.5f, speeds);
    EXPECT_NEAR(2.0f, speeds.x, 1e-5f);
    EXPECT_NEAR(3.14159265f, speeds.y, 1e-4f);
    EXPECT_EQ(0.0f, speeds.z);
    EXPECT_NEAR(0.0f, speeds.w, 1e-5f);

    // The root delta carries the goal back: a step of 1 m along x leaves the left foot still.
    motion.m_DX.t = Float4{-1.0f, 0.0f, 0.0f, 0.0f};
    // A separate accumulator, because speeds already holds 2 for the left foot and keeps the
    // largest value, which would hide the 0.
    Float4 carried;
    AccumulateFootSpeeds(motions, poses, 1, 0.5f, carried);
    EXPECT_NEAR(0.0f, carried.x, 1e-5f);

    // A half turn has w 0: the angle uses 1e-6 and stays finite.
    pose.m_GoalArray[1].m_X.q = Float4{0.0f, 1.0f, 0.0f, 0.0f};
    AccumulateFootSpeeds(motions, poses, 1, 0.5f, speeds);
    EXPECT_TRUE(std::isfinite(speeds.w));
    // Half a turn is pi, and over 0.5 s that is 2 * pi; the tolerance covers what the replaced w
    // costs.
    EXPECT_NEAR(2.0f * 3.14159265f, speeds.w, 1e-4f);
    // The root delta is still set, so this call measures the left foot as still; the 2 comes from
    // the earlier call.
    EXPECT_NEAR(2.0f, speeds.x, 1e-5f) << "the fastest so far is kept";
}
