// State-machine evaluation: condition modes and exit times, which transitions may interrupt which,
// jumps, a transition from start to completion with its consumed triggers, speed 0, the automatic
// motion-set weights, and 10,000 frames of random parameters that stay in bounds and allocate
// nothing.
#include "Runtime/AnimatorCore/StateMachineEvaluation.h"
#include "Runtime/AnimatorCore/tests/StateMachineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {
// Parameter ids: bools 1 to 8 (bool i at slot i − 1), a trigger, an int and a float.
const uint32_t kTrigger = 20;
const uint32_t kInt = 21;
const uint32_t kFloat = 22;
// No parameter in MachineRun carries this id, so a condition on it finds nothing to read.
const uint32_t kMissing = 99;

/// A machine with its parameters and runtime records, all destroyed through one checking allocator.
struct MachineRun {
    // The constant is only referenced, so the builder that made it must outlive this object. The
    // leaf capacity goes to both the workspace and the output, which gives the two the same room
    // for leaves.
    explicit MachineRun(StateMachineConstant* constant, uint32_t leafCapacity = 4) : machine(*constant)
    {
        // The order of the types fixes the slots: bools at 0 to 7, the trigger at 8, the int at 9
        // and the float at 10. The ids assigned below rely on it, so a new type must go at the end
        // or shift them.
        std::vector<uint32_t> types(8, kBoolValueType);
        types.push_back(kTriggerValueType);
        types.push_back(kIntValueType);
        types.push_back(kFloatValueType);
        parameters = CreateValueArrayConstantFromTypes(types.data(), uint32_t(types.size()), allocator);
        for (uint32_t i = 0; i < 8; ++i)
            parameters->m_ValueArray[i].m_ID = i + 1;
        parameters->m_ValueArray[8].m_ID = kTrigger;
        parameters->m_ValueArray[9].m_ID = kInt;
        parameters->m_ValueArray[10].m_ID = kFloat;
        // The values are laid out from the parameter constant, so its types and ids must be
        // complete by this point.
        values = CreateValueArray(*parameters, allocator);
        memory = CreateStateMachineMemory(machine, allocator);
        workspace = CreateStateMachineWorkspace(machine, leafCapacity, allocator);
        output = CreateStateMachineOutput(machine, leafCapacity, allocator);
        // A new workspace has no parameter constant. Conditions need one to turn an id into a
        // slot, so it must be set before the first Step.
        workspace->m_Values = parameters;
        input.m_Values = values;
        // The input points into this object's own members. A test can therefore change `weights`
        // or `jump` between steps and the next evaluation sees it, but a copied or moved
        // MachineRun would leave the input pointing at the old one.
        input.m_MotionSetWeights = weights;
        input.m_GotoStateInfo = &jump;
        input.m_DeltaTime = 0.1f;
    }
    ~MachineRun()
    {
        DestroyStateMachineOutput(output, allocator);
        DestroyStateMachineWorkspace(workspace, allocator);
        DestroyStateMachineMemory(memory, allocator);
        DestroyValueArray(values, allocator);
        DestroyValueArrayConstant(parameters, allocator);
        // This check has to come after the last destroy call. The allocator is a member, so it is
        // still alive while the destructor body runs.
        EXPECT_EQ(0u, allocator.LiveCount());
    }

    void Step(float deltaTime)
    {
        input.m_DeltaTime = deltaTime;
        EvaluateStateMachine(machine, input, *output, *memory, *workspace, &context);
    }
    // The trigger shares the bool storage and follows the eight bools at index 8. Only ids 1 to 8
    // and kTrigger fit here; kInt, for example, would give index 20. The returned reference lets a
    // test both set and read the value.
    uint8_t& Bool(uint32_t id) { return values->m_BoolValues.Get()[id == kTrigger ? 8 : id - 1]; }
    /// Puts the machine in transition `id` towards state 1, far from its end.
    void InTransition(uint32_t id)
    {
        memory->m_InTransition = true;
        memory->m_TransitionId = id;
        memory->m_NextStateIndex = 1;
        // At 100 s the transition cannot end within a test step. The transition time is a fraction
        // of this duration, so 0.1 means a tenth done and a step of 0.1 s adds just 0.001.
        memory->m_TransitionDuration = 100.0f;
        memory->m_TransitionTime = 0.1f;
    }

    // Declared first, so it is destroyed after the other members.
    TestAllocator allocator;
    const StateMachineConstant& machine;
    ValueArrayConstant* parameters;
    ValueArray* values;
    StateMachineMemory* memory;
    StateMachineWorkspace* workspace;
    StateMachineOutput* output;
    // One weight for each motion set, which limits the machines run here to four sets.
    float weights[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Lengths in seconds, looked up by leaf index and not by clip id. Index 2 is the only one that
    // lasts 2 s, and tests use it to tell a correct index offset from a missing one.
    float clipLengths[4] = {1.0f, 1.0f, 2.0f, 1.0f};
    BlendTreeContext context{clipLengths, 4};
    GotoStateInfo jump;
    StateMachineInput input;
};
} // namespace

TEST(StateMachineConditions, ExitTimesFireWhenTheirPointIsCrossed)
{
    MachineBuilder b;
    // An exit time up to 1 repeats in each loop: 0.75 fires between 1.7 and 1.8 because 1.75 is
    // crossed, and 0.05 fires between 0.9 and 1.1 at 1.05. Above 1 it counts from the start and
    // fires once, so 1.5 does not fire again at 2.5. Reaching the point exactly counts as
    // crossing, with overshoot 0.
    const struct {
        float exitTime, previous, time;
        bool fires;
        float overshoot;
    } cases[] = {
        {0.75f, 0.7f, 0.8f, true, 0.05f},  {0.75f, 1.7f, 1.8f, true, 0.05f}, {0.75f, 0.8f, 0.9f, false, 0},
        {0.05f, 0.9f, 1.1f, true, 0.05f},  {1.5f, 1.4f, 1.6f, true, 0.1f},   {1.5f, 1.6f, 1.7f, false, 0},
        {1.5f, 2.4f, 2.6f, false, 0},      {1.0f, 0.9f, 1.0f, true, 0.0f},   {1.0f, 1.9f, 2.0f, true, 0.0f},
        {0.0f, 0.9f, 1.1f, true, 0.1f},    {0.0f, 0.2f, 0.3f, false, 0},
    };
    for (const auto& c : cases)
    {
        TransitionConstant* transition = b.Transition(1, {b.ExitTime(c.exitTime)});
        ConditionResult result{};
        // Exit times read no parameters, so both the values and the parameter constant may be null
        // here.
        EvaluateConditions(*transition, {nullptr, c.time, 1.0f, c.time, c.previous}, result, nullptr);
        EXPECT_EQ(c.fires, result.m_Passed) << c.exitTime << " from " << c.previous << " to " << c.time;
        // The overshoot is compared only for a crossing; the table's 0 in the other rows is a
        // filler.
        if (c.fires)
        {
            EXPECT_NEAR(c.overshoot, result.m_ExitTimeOvershoot, 1e-5f) << c.exitTime;
        }
    }
}

TEST(StateMachineConditions, ModesReadOnlyTheParameterTypesTheyFit)
{
    MachineBuilder b;
    // The machine is a bare minimum, since only the run's values and parameter constant are used
    // here.
    MachineRun run(b.Machine({b.State(1, {}, {})}, {}, 0));
    run.Bool(1) = 1;
    // Each value type has its own array, so the single int and the single float are both at index
    // 0 although their parameter slots are 9 and 10.
    run.values->m_IntValues.Get()[0] = 3;
    run.values->m_FloatValues.Get()[0] = 0.5f;
    // Modes 1 and 2 want a set and a clear bool. Modes 3 and 4 are strict greater and less for
    // ints and floats, so 0.5 does not exceed 0.5. Modes 6 and 7 are equal and not equal for ints;
    // a float fails mode 6 even at the same value. A mode on the wrong type fails whatever the
    // numbers: 3 on bool 1 fails though 1 is above −1. Modes 0 and 8 and a missing parameter fail
    // too.
    const struct {
        uint32_t mode, parameter;
        float threshold;
        bool passes;
    } cases[] = {
        {1, 1, 0, true},       {1, 2, 0, false},      {2, 2, 0, true},      {2, 1, 0, false},
        {1, kInt, 0, false},   {3, 1, -1, false},     {3, kInt, 2.5f, true}, {3, kFloat, 0.5f, false},
        {4, kFloat, 0.6f, true}, {4, kInt, 3, false}, {6, kInt, 3, true},   {6, kFloat, 0.5f, false},
        {7, kInt, 4, true},    {7, kInt, 3, false},   {1, kMissing, 0, false}, {0, 1, 0, false},
        {8, 1, 0, false},
    };
    for (const auto& c : cases)
    {
        TransitionConstant* transition = b.Transition(1, {b.Condition(c.mode, c.parameter, c.threshold)});
        ConditionResult result{};
        EvaluateConditions(*transition, {run.values, 0, 1, 0.5f, 0.4f}, result, run.parameters);
        EXPECT_EQ(c.passes, result.m_Passed) << "mode " << c.mode << " on " << c.parameter;
    }

    ConditionResult result{};
    // An empty condition list does not count as satisfied. A transition without conditions would
    // otherwise start in the first frame of its state.
    EvaluateConditions(*b.Transition(1, {}), {run.values, 0, 1, 0.5f, 0.4f}, result, run.parameters);
    EXPECT_FALSE(result.m_Passed) << "no conditions";
    // The first failing condition ends the test; the exit time before it keeps its overshoot.
    EvaluateConditions(*b.Transition(1, {b.ExitTime(0.75f), b.Condition(1, 2), b.ExitTime(0.72f)}),
                       {run.values, 0.8f, 1, 0.8f, 0.7f}, result, run.parameters);
    EXPECT_FALSE(result.m_Passed);
    // Had the test gone on to the last exit time, 0.72, the overshoot would be 0.08. The value
    // 0.05 comes from 0.8 − 0.75 and shows that it stopped at bool 2, which is clear.
    EXPECT_NEAR(0.05f, result.m_ExitTimeOvershoot, 1e-5f);
    // Bool 1 is set, so this condition passed in the table above. Only the lack of the constant,
    // which maps the id to its slot, makes it fail now.
    EvaluateConditions(*b.Transition(1, {b.Condition(1, 1)}), {run.values, 0, 1, 0.5f, 0.4f}, result, nullptr);
    EXPECT_FALSE(result.m_Passed) << "no parameter constant";
}

// Priority runs from the any-state transitions in order to the state's own in order, and only a
// candidate ahead of the running one may take over. During own 2, own 0 and 1 and both any-state
// ones interrupt but own 3 does not; during any-state 1, only any-state 0 does. A running jump
// yields to none of these candidates.
TEST(StateMachineEvaluation, OnlyEarlierTransitionsInterruptAndAtomicOnesNever)
{
    // State 0: own transitions 0 to 3 on bools 1 to 4, any-state 0 and 1 on bools 5 and 6; own 2 and
    // any-state 1 may be atomic.
    const struct {
        // Ids below 20000 index the state's own transitions, and ids from 20000 on index the
        // any-state list, so 20001 is any-state transition 1.
        uint32_t inProgress;
        bool atomic;
        uint32_t candidate;
        bool interrupts;
    } cases[] = {
        {2, false, 0, true},         {2, false, 1, true},         {2, false, 3, false},
        {2, false, 20000, true},     {2, false, 20001, true},     {20001, false, 20000, true},
        {20001, false, 0, false},    {20001, false, 3, false},    {2, true, 0, false},
        {2, true, 20000, false},     {20001, true, 20000, false}, {kGotoTransitionId, false, 0, false},
    };
    for (const auto& c : cases)
    {
        // The atomic flag is part of the constant, so each case builds its own machine.
        MachineBuilder b;
        std::vector<TransitionConstant*> own, anyState;
        for (uint32_t k = 0; k < 4; ++k)
            own.push_back(b.Transition(1, {b.Condition(1, k + 1)}, 100.0f, 0.0f, c.atomic && k == 2));
        for (uint32_t k = 0; k < 2; ++k)
            anyState.push_back(b.Transition(1, {b.Condition(1, k + 5)}, 100.0f, 0.0f, c.atomic && k == 1));
        MachineRun run(b.Machine({b.State(1, own, {}), b.State(2, {}, {})}, anyState, 0));
        // The machine is placed in the transition directly, without its bool being set. The
        // candidate's bool is then the only one set, and any change of id comes from the
        // candidate.
        run.InTransition(c.inProgress);
        // Maps the candidate to the bool of its condition: own 1 uses bool 2, any-state 20001 uses
        // bool 6.
        run.Bool(c.candidate >= 20000 ? c.candidate - 20000 + 5 : c.candidate + 1) = 1;
        run.Step(0.1f);
        EXPECT_TRUE(run.memory->m_InTransition);
        EXPECT_EQ(c.interrupts ? c.candidate : c.inProgress, run.memory->m_TransitionId)
            << c.candidate << " during " << c.inProgress << (c.atomic ? " (atomic)" : "");
        if (c.interrupts)
        {
            EXPECT_TRUE(run.memory->m_InInterruptedTransition);
            // One step of 0.1 s out of 100 s is 0.001. A transition that kept the old progress
            // would stand at 0.101.
            EXPECT_NEAR(0.001f, run.memory->m_TransitionTime, 1e-6f) << "restarts from 0";
        }
    }
}

TEST(StateMachineEvaluation, ATransitionToTheCurrentStateNeedsItsFlag)
{
    MachineBuilder b;
    // State 0 is current and is also the destination. The condition passes, so only the missing
    // flag holds the transition back.
    MachineRun run(b.Machine({b.State(1, {b.Transition(0, {b.Condition(1, 1)})}, {}), b.State(2, {}, {})}, {}, 0));
    run.Bool(1) = 1;
    run.Step(0.1f);
    EXPECT_FALSE(run.memory->m_InTransition);

    MachineBuilder self;
    // The same transition with its last argument, the flag, set. Its 0.5 s keep it running after a
    // step of 0.1 s, so it can still be seen in progress.
    MachineRun again(self.Machine({self.State(1, {self.Transition(0, {self.Condition(1, 1)}, 0.5f, 0, false, true)}, {})},
                           {}, 0));
    again.Bool(1) = 1;
    again.Step(0.1f);
    EXPECT_TRUE(again.memory->m_InTransition);
}

TEST(StateMachineEvaluation, AJumpReplacesAnyTransitionAndAnUnknownOneStaysPending)
{
    MachineBuilder b;
    // Atomic, so no other transition could interrupt it. The jump has to win all the same.
    TransitionConstant* atomic = b.Transition(1, {b.Condition(1, 1)}, 100.0f, 0.0f, true);
    MachineRun run(b.Machine({b.State(1, {atomic}, {}), b.State(2, {}, {}), b.State(3, {}, {})}, {}, 0));
    run.InTransition(0);

    // A jump names its state by id, while the memory keeps indices: id 3 is the state at index 2.
    run.jump = {3, 0.25f, 10.0f, 0.0f, 0.0f};
    run.memory->m_ActiveGotoState = true;
    run.Step(0.1f);
    EXPECT_EQ(kGotoTransitionId, run.memory->m_TransitionId);
    EXPECT_EQ(2u, run.memory->m_NextStateIndex);
    EXPECT_TRUE(run.memory->m_InInterruptedTransition);
    // The request is cleared once it is taken up; left set, it would start the same jump again in
    // the next frame.
    EXPECT_FALSE(run.memory->m_ActiveGotoState);
    // The target starts at the jump's 0.25 and already advances by this frame's 0.1.
    EXPECT_NEAR(0.35f, run.output->m_NextState.m_StateTime, 1e-6f);

    // A running jump is closed to ordinary transitions but not to another jump.
    run.jump = {2, 0.0f, 10.0f, 0.0f, 0.0f};
    run.memory->m_ActiveGotoState = true;
    run.Step(0.1f);
    EXPECT_EQ(kGotoTransitionId, run.memory->m_TransitionId);
    EXPECT_EQ(1u, run.memory->m_NextStateIndex) << "an earlier jump is replaced";

    run.jump = {3, 0.5f, 0.0f, 0.0f, 0.0f};
    run.memory->m_ActiveGotoState = true;
    run.Step(0.1f);
    EXPECT_FALSE(run.memory->m_InTransition) << "a jump of duration 0 completes in its frame";
    EXPECT_EQ(2u, run.memory->m_CurrentStateIndex);
    EXPECT_EQ(1.0f, run.output->m_BlendFactor);

    // No state has this id. The machine stays where it is, and the request is kept with its id
    // unchanged, so it is looked up again in later frames until another jump overwrites it.
    run.jump = {12345, 0.5f, 0.0f, 0.0f, 0.0f};
    run.memory->m_ActiveGotoState = true;
    run.Step(0.1f);
    EXPECT_FALSE(run.memory->m_InTransition);
    EXPECT_EQ(2u, run.memory->m_CurrentStateIndex);
    EXPECT_TRUE(run.memory->m_ActiveGotoState) << "stays pending";
    EXPECT_EQ(12345u, run.jump.m_StateID);
}

TEST(StateMachineEvaluation, AnExitTimeTransitionRunsFromItsOvershootToCompletion)
{
    MachineBuilder b;
    TransitionConstant* transition =
        b.Transition(1, {b.ExitTime(0.5f), b.Condition(1, kTrigger), b.Condition(1, 1)}, 0.25f, 0.1f);
    // Clip 0 lasts 1 s (leaf index 0), clip 1 lasts 2 s (leaf index 2).
    BlendTreeConstant* first = b.Tree({100});
    BlendTreeConstant* second = b.Tree({101});
    StateMachineConstant* machine = b.Machine({b.State(1, {transition}, {first}), b.State(2, {}, {second})}, {}, 1);
    // An index offset of 2 makes the only leaf of the second state read clip length 2, which is 2
    // s. The offset is set by hand after building.
    machine->m_StateConstantArray[1]->m_LeafInfoArray.Get()[0].m_IndexOffset = 2;
    MachineRun run(machine);
    run.Bool(kTrigger) = 1;
    run.Bool(1) = 1;
    // With a clip of 1 s, a step of 0.2 s moves the state from 0.4 to 0.6 and crosses the exit
    // time 0.5 with 0.1 s to spare.
    run.memory->m_CurrentStatePreviousTime = 0.4f;

    run.Step(0.2f);
    EXPECT_TRUE(run.memory->m_InTransition);
    // The transition begins at the overshoot and not at the full step: 0.1 s of 0.25 s is 0.4.
    EXPECT_NEAR(0.4f, run.memory->m_TransitionTime, 1e-5f);
    EXPECT_NEAR(0.4f, run.output->m_BlendFactor, 1e-5f);
    EXPECT_NEAR(0.6f, run.output->m_CurrentState.m_StateTime, 1e-6f);
    // The next state starts at its offset plus the overshoot in its own time (0.1 s of 2 s).
    EXPECT_NEAR(0.15f, run.output->m_NextState.m_StateTime, 1e-5f);
    EXPECT_NEAR(2.0f, run.memory->m_NextStateDuration, 1e-6f);
    // The next line reads the first entry, so an empty list must end the test here.
    ASSERT_EQ(1u, run.output->m_NextState.m_MotionLeafLists[0].m_Count);
    // The list holds the leaf index, offset 2 plus leaf 0, and not the clip id 101.
    EXPECT_EQ(2, run.output->m_NextState.m_MotionLeafLists[0].m_ClipIndexArray[0]);
    EXPECT_EQ(1, run.Bool(kTrigger)) << "not consumed before completion";

    // The progress becomes 0.4 + 0.2 / 0.25 = 1.2, past the end, so the next state becomes the
    // current one in this frame.
    run.Step(0.2f);
    EXPECT_FALSE(run.memory->m_InTransition);
    EXPECT_EQ(1u, run.memory->m_CurrentStateIndex);
    EXPECT_EQ(1.0f, run.output->m_BlendFactor);
    // The completing frame's output still describes both sides of the blend, although the memory
    // has already moved on to the new state.
    EXPECT_EQ(1u, run.output->m_CurrentState.m_MotionLeafLists[0].m_Count) << "both states still listed";
    EXPECT_EQ(1u, run.output->m_NextState.m_MotionLeafLists[0].m_Count);
    // The new current state carries on from the time it had as next state: 0.15 + 0.2 / 2 = 0.25.
    EXPECT_NEAR(0.25f, run.memory->m_CurrentStatePreviousTime, 1e-5f);
    EXPECT_EQ(0, run.Bool(kTrigger)) << "a trigger is consumed";
    EXPECT_EQ(1, run.Bool(1)) << "a bool is not";
}

TEST(StateMachineEvaluation, SpeedZeroFreezesTheTimeAndNegativeSpeedReverses)
{
    // The state's duration is the clip length divided by the size of the speed. Speed 0 gives
    // infinity, so any step adds 0 to the normalized time; speed −2 gives 1 / 2 = 0.5 s.
    MachineBuilder b;
    StateMachineConstant* machine =
        b.Machine({b.State(1, {}, {b.Tree({100})}, 0.0f), b.State(2, {}, {b.Tree({100})}, -2.0f)}, {}, 1);
    MachineRun run(machine);
    run.memory->m_CurrentStatePreviousTime = 0.3f;
    run.Step(0.5f);
    EXPECT_TRUE(std::isinf(run.memory->m_CurrentStateDuration));
    // An exact comparison: the frozen time must not drift at all.
    EXPECT_EQ(0.3f, run.output->m_CurrentState.m_StateTime);
    EXPECT_EQ(0, run.output->m_CurrentState.m_MotionLeafLists[0].m_ReverseArray[0]);

    // The second state is entered by writing the memory, since no transition leads to it.
    run.memory->m_CurrentStateIndex = 1;
    run.memory->m_CurrentStatePreviousTime = 0.0f;
    run.Step(0.25f);
    EXPECT_NEAR(0.5f, run.memory->m_CurrentStateDuration, 1e-6f);
    // The state time still runs forward with a negative speed, 0.25 / 0.5 = 0.5. Only the leaf's
    // reverse flag tells that the clip plays backwards.
    EXPECT_NEAR(0.5f, run.output->m_CurrentState.m_StateTime, 1e-6f);
    EXPECT_EQ(1, run.output->m_CurrentState.m_MotionLeafLists[0].m_ReverseArray[0]);
}

TEST(StateMachineEvaluation, AutoWeightsFollowWhichStateHasMotionInEachSet)
{
    MachineBuilder b;
    TransitionConstant* transition = b.Transition(1, {b.Condition(1, 1)}, 0.5f);
    // The first state has motion only in set 0 and the second only in set 1, so a blend between
    // them must fade one set out and the other in.
    StateMachineConstant* machine =
        b.Machine({b.State(1, {transition}, {b.Tree({100}), nullptr}), b.State(2, {}, {nullptr, b.Tree({101})})}, {}, 2);
    machine->m_StateConstantArray[1]->m_LeafInfoArray.Get()[1].m_IndexOffset = 1;
    MachineRun run(machine);
    // The pointer is taken once and read after each step, which relies on the evaluation writing
    // the weights in place.
    const float* autoWeights = run.memory->m_MotionSetAutoWeightArray.Get();

    run.Step(0.1f);
    EXPECT_EQ(1.0f, autoWeights[0]);
    EXPECT_EQ(0.0f, autoWeights[1]);

    run.Bool(1) = 1;
    run.Step(0.1f);
    ASSERT_TRUE(run.memory->m_InTransition);
    // A step of 0.1 s out of 0.5 s gives 0.2. Set 0 goes from 1 to 0 and set 1 from 0 to 1, hence
    // 0.8 and 0.2.
    EXPECT_NEAR(0.2f, run.output->m_BlendFactor, 1e-6f);
    EXPECT_NEAR(0.8f, autoWeights[0], 1e-6f);
    EXPECT_NEAR(0.2f, autoWeights[1], 1e-6f);

    // A later motion set covers the earlier ones by its weight in the state's duration.
    MachineBuilder both;
    StateMachineConstant* layers = both.Machine({both.State(1, {}, {both.Tree({100}), both.Tree({101})})}, {}, 2);
    layers->m_StateConstantArray[0]->m_LeafInfoArray.Get()[1].m_IndexOffset = 2;
    MachineRun layered(layers);
    layered.weights[1] = 0.25f;
    layered.Step(0.1f);
    // Motion set 0 lasts 1 s, motion set 1 (leaf index 2) 2 s: 0.25 × 2 + 1 × 0.75 × 1.
    EXPECT_NEAR(1.25f, layered.memory->m_CurrentStateDuration, 1e-6f);
    EXPECT_EQ(2, layered.output->m_CurrentState.m_MotionLeafLists[1].m_ClipIndexArray[0]);
    // The automatic weight only says that the state has motion in the set. The set's own weight of
    // 0.25 is not multiplied in.
    EXPECT_EQ(1.0f, layered.memory->m_MotionSetAutoWeightArray.Get()[1]);
}

TEST(StateMachineEvaluation, NoStatesClearsTheAutoWeights)
{
    MachineBuilder b;
    MachineRun run(b.Machine({}, {}, 2));
    // A leftover value shows that the weights are really written. With no states there is none to
    // index, so the evaluation must also leave before it looks one up.
    run.memory->m_MotionSetAutoWeightArray.Get()[0] = 5.0f;
    run.Step(0.1f);
    EXPECT_EQ(0.0f, run.memory->m_MotionSetAutoWeightArray.Get()[0]);
    EXPECT_EQ(0.0f, run.output->m_BlendFactor);
}

TEST(StateMachineEvaluation, RandomParametersForTenThousandFramesStayInBoundsAndAllocateNothing)
{
    MachineBuilder b;
    std::vector<StateConstant*> states;
    // Each state leads to the three others. The transitions differ in condition mode, exit time
    // and duration, from 0 to 0.2 s, and the last is atomic. Even states have no tree in motion
    // set 0, so sets with and without motion blend into each other.
    for (uint32_t s = 0; s < 4; ++s)
    {
        std::vector<TransitionConstant*> own;
        for (uint32_t k = 0; k < 3; ++k)
            own.push_back(b.Transition((s + k + 1) % 4, {b.Condition(1 + (k % 2), 1 + (s + k) % 8), b.ExitTime(0.3f * float(k))},
                                       0.1f * float(k), 0.2f, k == 2, k == 1));
        states.push_back(b.State(s + 1, own, {s % 2 ? b.Tree({100}) : nullptr, b.Tree({kNoBlendTreeClip, 101, 102})}));
    }
    std::vector<TransitionConstant*> anyState = {b.Transition(2, {b.Condition(1, kTrigger)}, 0.3f),
                                                 b.Transition(3, {b.Condition(3, kFloat, 0.9f)}, 0.0f)};
    StateMachineConstant* machine = b.Machine(states, anyState, 2);
    const char* fault = nullptr;
    // The run below relies on the indices a valid constant guarantees, so a refused machine ends
    // the test here.
    ASSERT_TRUE(ValidateStateMachineConstant(*machine, &fault)) << fault;
    // A capacity of 2 is exactly the leaf count of the largest tree, which leaves no spare room
    // for a leaf too many.
    MachineRun run(machine, 2);

    // The fixed seed repeats the same sequence, so a failing frame can be reached again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Taken after the records are created, so that only allocations made by the frames themselves
    // would change it.
    const int allocations = run.allocator.allocations;
    for (int frame = 0; frame < 10000; ++frame)
    {
        run.Bool(1 + random() % 8) = uint8_t(random() % 2);
        if (random() % 20 == 0)
            run.Bool(kTrigger) = 1;
        run.values->m_FloatValues.Get()[0] = unit(random);
        if (random() % 50 == 0)
        {
            // The ids run from 1 to 5 but the states only to 4, so about one jump in five finds no
            // state and stays pending until a later one replaces it.
            run.jump = {1 + uint32_t(random() % 5), unit(random), unit(random) * 0.2f, 0.0f, 0.0f};
            run.memory->m_ActiveGotoState = true;
        }
        run.Step(unit(random) * 0.05f);
        ASSERT_LT(run.memory->m_CurrentStateIndex, 4u);
        // Checked outside transitions too: the next index must stay valid even when no transition
        // uses it.
        ASSERT_LT(run.memory->m_NextStateIndex, 4u);
        ASSERT_GE(run.output->m_BlendFactor, 0.0f);
        ASSERT_LE(run.output->m_BlendFactor, 1.0f);
        for (uint32_t i = 0; i < 2; ++i)
            ASSERT_LE(run.output->m_CurrentState.m_MotionLeafLists[i].m_Count, 2u);
    }
    EXPECT_EQ(allocations, run.allocator.allocations);
}
