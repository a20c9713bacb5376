// Whole evaluations through the state-machine and layer passes on synthetic controllers: layers
// laid over each other additively and overriding, defaults for values no layer writes, animated
// parameters copied back, an exit-time transition, layers without leaves, the humanoid pose
// layers and the feet pivot, and a thousand frames without an allocation.
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ClipTime.h"
#include "Runtime/Animator/LayerPass.h"
#include "Runtime/Animator/StateMachinePass.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Identifiers for the two entries of the parameter table. The test that uses them ties both to
// animated values through parameterValueIndices, not through these numbers.
const uint32_t kFloatParameter = 700;
const uint32_t kIntParameter = 701;

// Runs whole frames on a controller built by hand. The tests share one order: MakeSet, SetValues,
// clip entries and parameter indices, then Bind, and after that the defaults and layer weights.
// Bind comes last of the setup because the evaluation records the tests write to and read from
// belong to the bound fixture.
class LayerPassTest : public ::testing::Test {
protected:
    /// Clip entry `index` of constant floats, -1 entries for values it does not animate.
    void ConstantClip(uint32_t index, const std::vector<float>& values, const std::vector<int16_t>& map)
    {
        MuscleClipCurves curves;
        curves.constants = values;
        ClipMuscleConstant* clip = BuildMuscleClip(f.build, curves);
        // One value-initialised delta per curve. An additive layer takes the change since the
        // clip's start, so with a start of 0 a constant 4 counts as a change of 4.
        SetValueDeltas(f.build, *clip, std::vector<ValueDelta>(values.size()));
        f.SetClip(index, clip, map);
    }
    void Frame(float deltaTime)
    {
        // The time step has to be in the input before the first pass, which advances the states by
        // it.
        f.input->deltaTime = deltaTime;
        EvaluateStateMachinePass(*f.bindingSet.avatar, *f.input, *f.output, *f.memory, *f.workspace,
                                 f.bindingSet.controller, *f.set);
        // Must follow the state-machine pass: it plays the leaves, times and blend factor which
        // that pass has just written for each layer.
        EvaluateLayerPass(f.bindingSet, *f.input, *f.output, *f.memory, *f.workspace, *f.setMemory);
    }
    // Reads the final output, after the layers are combined and the defaults are filled in, not
    // the result of a single layer.
    float Float(uint32_t i) { return f.Output().m_FloatValues.Get()[i]; }
    // Gives the constant itself, so a test can change a layer's mode or mask after Bind and the
    // next Frame sees it.
    LayerConstant& Layer(uint32_t i) { return *f.bindingSet.controller->m_LayerArray[i]; }

    EvaluationFixture f;
};
} // namespace

TEST_F(LayerPassTest, OneClipGivesItsValuesAndDefaultsElsewhere)
{
    // The state built with 1 plays clip entry 0, as the playback check below confirms; the number
    // given to ClipState is one above the entry index.
    ControllerConstant* controller = LayeredController(f.build, {f.build.Machine({ClipState(f.build, 1)})});
    f.MakeSet(*controller, *f.build.GenericAvatar(), 1);
    // Indices count within a type: the position is the third value declared, yet it is read at
    // position index 0.
    f.SetValues({kFloatValueType, kFloatValueType, kPositionValueType});
    // The single curve feeds float 0. Float 1 and the position have no curve and must come from
    // the defaults.
    ConstantClip(0, {3.0f}, {0});
    f.Bind();
    // Distinct non-zero defaults, so that a value merely left cleared could not pass for a
    // default.
    f.Defaults().m_FloatValues.Get()[1] = 9.0f;
    f.Defaults().m_PositionValues.Get()[0] = Float4{1.0f, 2.0f, 3.0f, 0.0f};

    Frame(0.1f);
    EXPECT_EQ(3.0f, Float(0));
    EXPECT_EQ(9.0f, Float(1));
    EXPECT_EQ(2.0f, f.Output().m_PositionValues.Get()[0].y);
    // The mask drops to 0 where a layer wrote a value and stays 1 where none did; the entries
    // still at 1 are those that take the default.
    EXPECT_EQ(0, f.controller->unwrittenMask->m_FloatValues.Get()[0]);
    EXPECT_EQ(1, f.controller->unwrittenMask->m_FloatValues.Get()[1]);
    ASSERT_EQ(1u, f.controller->playbackCount);
    EXPECT_EQ(0, f.controller->playbackEntries[0].clip);
}

TEST_F(LayerPassTest, LayersAreLaidOverEachOther)
{
    ValueArrayConstant* parameters = f.build.Parameters({kFloatValueType, kIntValueType}, {kFloatParameter, kIntParameter});
    // Starting values of the parameters. The -1 must be replaced by the animated 5, while the 3
    // must survive, so the two outcomes cannot be confused.
    ValueArray* defaults = CreateValueArray(*parameters, f.chain);
    defaults->m_FloatValues.Get()[0] = -1.0f;
    defaults->m_IntValues.Get()[0] = 3;
    ControllerConstant* controller =
        LayeredController(f.build, {f.build.Machine({ClipState(f.build, 1)}), f.build.Machine({ClipState(f.build, 2)})},
                          parameters, defaults);
    f.MakeSet(*controller, *f.build.GenericAvatar(), 2);
    f.SetValues({kFloatValueType, kFloatValueType, kFloatValueType, kFloatValueType});
    // Layer 0 writes values 0 to 2 and leaves value 3 to the defaults. Value 2 is the one the
    // float parameter reads back.
    ConstantClip(0, {1.0f, 2.0f, 5.0f}, {0, 1, 2});
    // Layer 1 touches value 0 alone, which makes it the one value whose result depends on the
    // layer's mode and weight.
    ConstantClip(1, {4.0f}, {0});
    // The float parameter follows value 2, the int one value 0, which is a float.
    f.set->parameterValueIndices[0] = 2;
    // A parameter is copied back when the value it points to has its own type. Here the types
    // differ, so the int keeps its 3 instead of receiving value 0.
    f.set->parameterValueIndices[1] = 0;
    f.Bind();
    f.Defaults().m_FloatValues.Get()[3] = 9.0f;

    struct Case {
        int32_t mode;
        float weight, value;
        const char* what;
    };
    // With layer 0 at 1 and layer 1 at 4, additive gives 1 + 0.5 * 4 = 3, and override gives 1 +
    // 0.25 * (4 - 1) = 1.75.
    const Case cases[] = {
        {kLayerBlendingModeAdditive, 0.5f, 3.0f, "additive at 0.5 adds half"},
        {0, 1.0f, 4.0f, "override at 1 replaces"},
        {0, 0.25f, 1.75f, "override at 0.25 moves a quarter"},
        {0, 0.0f, 1.0f, "weight 0 leaves layer 0's"},
    };
    for (const Case& c : cases)
    {
        // Mode and weight change between frames without a new Bind, so both have to be read on
        // every evaluation.
        Layer(1).m_LayerBlendingMode = c.mode;
        f.controllerMemory->m_LayerWeights.Get()[1] = c.weight;
        Frame(0.1f);
        EXPECT_NEAR(c.value, Float(0), 1e-6f) << c.what;
        EXPECT_EQ(2.0f, Float(1)) << c.what << ": a value layer 1 does not animate keeps layer 0's";
        EXPECT_EQ(9.0f, Float(3)) << c.what << ": animated by no layer, the default";
        // Animated parameters go back into the controller's memory, not into the output, and are
        // again indexed by type: the float and the int are both entry 0.
        const ValueArray& values = *f.controllerMemory->m_Values;
        EXPECT_EQ(5.0f, values.m_FloatValues.Get()[0]) << c.what << ": the animated parameter";
        EXPECT_EQ(3, values.m_IntValues.Get()[0]) << c.what << ": a parameter of another type keeps its value";
    }
}

TEST_F(LayerPassTest, AnExitTimeTransitionStartsAtItsExitTimeAndTakesItsDuration)
{
    // Leads to state 1 once the current state's time reaches 0.75. The 0 and 0.0f before it are
    // not what this test varies.
    TransitionConstant* toSecond = f.build.Transition(1, {f.build.Condition(kConditionExitTime, 0, 0.0f, 0.75f)});
    // The second state starts at its beginning. Both clips are constant, so the sampled values do
    // not depend on this.
    toSecond->m_TransitionOffset = 0.0f;
    ControllerConstant* controller =
        LayeredController(f.build, {f.build.Machine({ClipState(f.build, 1, {toSecond}), ClipState(f.build, 2)})});
    f.MakeSet(*controller, *f.build.GenericAvatar(), 2);
    f.SetValues({kFloatValueType});
    // Constants 2 and 6 make the blend readable from the output: a factor b gives 2 + 4 * b.
    ConstantClip(0, {2.0f}, {0});
    ConstantClip(1, {6.0f}, {0});
    f.Bind();
    // A reference into the controller's memory, so the checks after each Frame see the updated
    // state without fetching it again.
    const StateMachineMemory& machine = *f.controllerMemory->m_StateMachineMemory.Get()[0];

    // Clips of 1 s in steps of 1/8 s: the exit time 0.75 is reached on the sixth step.
    for (int frame = 1; frame <= 5; ++frame)
    {
        // 0.125 has an exact binary form, so five steps give 0.625 and the sixth exactly 0.75,
        // with no rounding to delay the transition by a frame.
        Frame(0.125f);
        EXPECT_FALSE(machine.m_InTransition) << "frame " << frame;
        EXPECT_EQ(2.0f, Float(0)) << "frame " << frame;
    }
    Frame(0.125f);
    EXPECT_TRUE(machine.m_InTransition);
    EXPECT_EQ(0.75f, f.MachineOutput(0).m_CurrentState.m_StateTime);
    // The step that starts the transition also advances it: 0.125 / 0.25 = 0.5 in that same frame,
    // and the value is 2 + 4 * 0.5 = 4.
    EXPECT_NEAR(0.5f, f.MachineOutput(0).m_BlendFactor, 1e-6f) << "an eighth of 1 s in a quarter";
    EXPECT_NEAR(4.0f, Float(0), 1e-5f);
    // A second step brings the transition to 0.25 / 0.25 = 1. It ends within this frame, and state
    // 1 is already current when the frame returns.
    Frame(0.125f);
    EXPECT_FALSE(machine.m_InTransition) << "done after its duration";
    EXPECT_EQ(1u, machine.m_CurrentStateIndex);
    EXPECT_NEAR(6.0f, Float(0), 1e-5f);
    Frame(0.125f);
    // Compared exactly, unlike the frame before: one clip at full weight is now copied, not
    // blended.
    EXPECT_EQ(6.0f, Float(0));
}

TEST_F(LayerPassTest, ALayerWithoutLeavesAddsNoMotionOrPose)
{
    // Both layers play a clip that cannot be played (no muscle clip): their states have leaves, so
    // layer 1 keeps its full weight, yet no leaf is evaluated. Layer 0 plays nothing either, so that
    // the shared layer result holds what a previous layer would have left.
    ControllerConstant* controller = LayeredController(
        f.build, {f.build.Machine({ClipState(f.build, 1)}), f.build.Machine({ClipState(f.build, 2)})});
    AvatarConstant* humanoid = f.build.HumanoidAvatar();
    humanoid->m_RootMotionBoneIndex = -1;
    // Two clip entries are made and neither is given a muscle clip, so the states do have leaves
    // but each leaf is skipped.
    f.MakeSet(*controller, *humanoid, 2);
    f.SetValues({kFloatValueType});
    f.Bind();
    // Both mask words are full, root bit included, so a leftover pose added by mistake would show
    // in the human pose and in the base pose.
    Layer(0).m_BodyMask = HumanPoseMask{0xFFFFFFFFu, 0x07FFFFFFu};
    Layer(1).m_BodyMask = Layer(0).m_BodyMask;
    Layer(1).m_LayerBlendingMode = kLayerBlendingModeAdditive;
    // Planted after Bind in the record the layers share. If layer 1 were added without an
    // evaluated leaf, these non-zero values would reach the output.
    BlendingState& leftovers = f.controller->layerResult;
    leftovers.m_MotionBlending->m_GravityWeight = 1.0f;
    leftovers.m_MotionBlending->m_DX.t.x = 2.0f;
    leftovers.m_HumanPoseBlending->m_DoFArray[0] = 0.5f;

    Frame(0.1f);
    EXPECT_EQ(0.0f, f.output->motion->m_GravityWeight);
    EXPECT_EQ(0.0f, f.output->motion->m_DX.t.x);
    EXPECT_EQ(0.0f, f.output->humanPose->m_DoFArray[0]);
    EXPECT_EQ(0.0f, f.output->basePose->m_DoFArray[0]);
}

// Calls AddLayerHumanPose directly, step by step on the same two poses. Layer index 0 starts the
// poses afresh, while later layers override or add by weight.
TEST(LayerHumanPoses, BodyMasksChooseThePosesAndParts)
{
    Human human;
    InitHuman(human);
    // One hand is missing and one present, so the same call shows both the skipped and the written
    // fingers.
    human.m_HasLeftHand = false;
    human.m_HasRightHand = true;
    HumanPose layer;
    layer.m_RootX.t.x = 1.0f;
    layer.m_DoFArray[0] = 1.0f;
    layer.m_LeftHandPose.m_DoFArray[0] = 1.0f;
    layer.m_RightHandPose.m_DoFArray[0] = 1.0f;
    HumanPoseMask full{0xFFFFFFFFu, 0x07FFFFFFu};
    // Differs from the full mask in bit 0 alone, the root bit, which decides whether the base pose
    // takes part.
    HumanPoseMask withoutRoot{0xFFFFFFFEu, 0x07FFFFFFu};

    HumanPose humanPose, basePose;
    humanPose.m_DoFArray[1] = 4.0f;
    // Bit 1 alone lets DoF 0 through. The root bit is off, so the layer's root x of 1 does not
    // reach the base pose.
    AddLayerHumanPose(human, layer, HumanPoseMask{2u, 0u}, 0, 1.0f, false, humanPose, basePose);
    EXPECT_EQ(1.0f, humanPose.m_DoFArray[0]) << "layer 0 copies within its mask";
    EXPECT_EQ(0.0f, humanPose.m_DoFArray[1]) << "and clears the rest";
    EXPECT_EQ(0.0f, basePose.m_RootX.t.x);

    humanPose = HumanPose();
    basePose = HumanPose();
    // 0.25 differs from the layer's 1 and from a cleared 0, so an overwrite and a reset of the
    // missing hand would both be noticed.
    humanPose.m_LeftHandPose.m_DoFArray[0] = basePose.m_LeftHandPose.m_DoFArray[0] = 0.25f;
    AddLayerHumanPose(human, layer, withoutRoot, 1, 1.0f, false, humanPose, basePose);
    EXPECT_EQ(1.0f, humanPose.m_DoFArray[0]);
    EXPECT_EQ(0.0f, basePose.m_DoFArray[0]) << "without the root bit the base pose stays";
    EXPECT_EQ(0.25f, humanPose.m_LeftHandPose.m_DoFArray[0]) << "a hand the human lacks keeps its fingers";
    EXPECT_EQ(1.0f, humanPose.m_RightHandPose.m_DoFArray[0]);

    // Continues from the poses of the previous call: 1 + 0.5 * 1 = 1.5 for the human pose, and 0 +
    // 0.5 * 1 = 0.5 for the base pose.
    AddLayerHumanPose(human, layer, full, 1, 0.5f, true, humanPose, basePose);
    EXPECT_NEAR(1.5f, humanPose.m_DoFArray[0], 1e-6f);
    EXPECT_NEAR(0.5f, basePose.m_DoFArray[0], 1e-6f) << "with the root bit the base pose too";
    EXPECT_EQ(0.25f, basePose.m_LeftHandPose.m_DoFArray[0]);
    AddLayerHumanPose(human, layer, full, 1, 0.0f, false, humanPose, basePose);
    EXPECT_NEAR(1.5f, humanPose.m_DoFArray[0], 1e-6f) << "weight 0 changes nothing";
}

TEST(FeetPivot, ThePivotFollowsTheSlowerFoot)
{
    Human human;
    InitHuman(human);
    human.m_Scale = 2.0f;
    AvatarEvalInput input;
    AvatarEvalMemory memory;
    AvatarEvalWorkspace workspace;
    MotionRecord motion;
    HumanPose pose;
    AvatarEvalOutput output;
    output.motion = &motion;
    output.humanPose = &pose;
    // Left foot at x 0 and right foot at x 1, both at z 1, so the pivot's x equals the weight of
    // the right foot.
    pose.m_GoalArray[0].m_X.t = Float4{0.0f, 0.0f, 1.0f, 0.0f};
    pose.m_GoalArray[1].m_X.t = Float4{1.0f, 0.0f, 1.0f, 0.0f};
    motion.m_DX.t = Float4{0.0f, 0.0f, 0.5f, 0.0f};
    // A stale pivot away from both feet. Using it on the first evaluation would change the root
    // delta, which has to stay at 0.5.
    memory.m_Pivot = Float4{3.0f, 3.0f, 3.0f, 0.0f};

    UpdateFeetPivot(human, input, output, memory, workspace);
    EXPECT_EQ(0.5f, motion.m_DX.t.z) << "no correction on the first evaluation";
    EXPECT_EQ(0.5f, memory.m_PivotWeight) << "still feet: 0.25 / 0.5";
    EXPECT_NEAR(0.5f, memory.m_Pivot.x, 1e-6f);
    EXPECT_NEAR(1.0f, memory.m_Pivot.z, 1e-6f);
    // 0.5 * 2 = 1: the root delta is in the human's normalised units and the predicted avatar
    // transform is in scaled ones.
    EXPECT_NEAR(1.0f, workspace.predictedAvatarX.t.z, 1e-6f) << "the delta scaled by the human's scale";

    // The previous feet stood at x 0 and 2: the avatar moves so that the pivot stays at x 0.5.
    memory.m_FirstEval = false;
    // At the stored weight 0.5 the previous pivot was at x (0 + 2) / 2 = 1 and z (0 + 0.5) / 2 =
    // 0.25. The y of 5 is there to show that height is ignored.
    motion.m_PrevRightFootX.t = Float4{2.0f, 5.0f, 0.5f, 0.0f};
    input.feetPivotAmount = 0.5f;
    // This speed affects the new weight, not the correction of this call. With the new weight the
    // previous pivot's x would be about 1.95 instead of 1.
    workspace.footSpeeds = Float4{10.0f, 0.0f, 0.0f, 0.0f};
    UpdateFeetPivot(human, input, output, memory, workspace);
    EXPECT_NEAR(0.5f * (0.5f - 1.0f), motion.m_DX.t.x, 1e-6f);
    // The delta left by the first call is corrected, not replaced: 0.5 + 0.5 * 0.75 = 0.875.
    EXPECT_NEAR(0.5f + 0.5f * (1.0f - 0.25f), motion.m_DX.t.z, 1e-6f);
    EXPECT_EQ(0.0f, motion.m_DX.t.y) << "no height correction";
    // 0.25 is added to the foot speed and 0.5 to the sum: 10.25 / 10.5 is about 0.976. The terms
    // also avoid a division by zero when both feet are still.
    EXPECT_NEAR(10.25f / 10.5f, memory.m_PivotWeight, 1e-6f) << "a fast left foot";
    EXPECT_GT(memory.m_Pivot.x, 0.95f) << "towards the right foot";
}

TEST_F(LayerPassTest, AThousandFramesOfTwoLayersAllocateNothing)
{
    // The two transitions send layer 0 back and forth at half of each state, so the loop below
    // keeps passing through both single-state and blended frames.
    TransitionConstant* there = f.build.Transition(1, {f.build.Condition(kConditionExitTime, 0, 0.0f, 0.5f)});
    TransitionConstant* back = f.build.Transition(0, {f.build.Condition(kConditionExitTime, 0, 0.0f, 0.5f)});
    ControllerConstant* controller = LayeredController(
        f.build, {f.build.Machine({ClipState(f.build, 1, {there}), ClipState(f.build, 2, {back})}),
                  f.build.Machine({ClipState(f.build, 3)})});
    Skeleton* skeleton = f.build.GenericAvatar()->m_AvatarSkeleton.Get();
    // Bone 2 is given as the root motion bone, so the frames also run the extraction from that
    // bone. The records are created here, before the counters are read.
    AvatarConstant* avatar =
        CreateAvatarConstant(skeleton, f.build.MakePose(3), f.build.MakePose(3), nullptr, skeleton, 2, xform(), f.chain);
    f.MakeSet(*controller, *avatar, 3);
    f.SetValues({kFloatValueType, kPositionValueType});
    for (uint32_t clip = 0; clip < 3; ++clip)
    {
        // Curves 0 to 6 form the motion transform, whose z runs from 0 to 1. Curve 7 drives the
        // float, and curves 8 to 10 the position.
        ClipMuscleConstant* walk = BuildMuscleClip(
            f.build, LinearCurves(1.0f, {0, 0, 0, 0, 0, 0, 1, float(clip), 0, 0, 0}, {0, 0, 1, 0, 0.5f, 0, 1, 1, 1, 2, 3}));
        for (uint32_t i = 0; i < kTransformSlotCount; ++i)
            walk->m_IndexArray[kMotionTransformSlot + i] = int32_t(i);
        // The loop covers about 33 s with clips of 1 s, so the times wrap repeatedly instead of
        // stopping at the end.
        walk->m_LoopTime = true;
        f.SetClip(clip, walk, {7}, {8});
    }
    Layer(1).m_LayerBlendingMode = kLayerBlendingModeAdditive;
    f.Bind();
    f.controllerMemory->m_LayerWeights.Get()[1] = 0.5f;

    // Both counters are read after Bind and the last setup step, so what they measure is the
    // frames alone.
    const int created = f.heap.allocations;
    const size_t engineAllocations = LiveEngineAllocations();
    bool transitioned = false;
    for (int frame = 0; frame < 1000; ++frame)
    {
        Frame(1.0f / 30.0f);
        // Remembers whether a transition was ever seen. Without it the test could pass on frames
        // that never blended two states.
        transitioned = transitioned || f.controllerMemory->m_StateMachineMemory.Get()[0]->m_InTransition;
    }
    EXPECT_EQ(created, f.heap.allocations) << "no allocation through the records' allocator";
    EXPECT_EQ(engineAllocations, LiveEngineAllocations()) << "nor through the engine's memory manager";
    EXPECT_TRUE(transitioned);
    EXPECT_TRUE(std::isfinite(f.output->motion->m_DX.t.z));
    EXPECT_GT(f.output->motion->m_DX.t.z, 0.0f);
}
