// The state-machine pass: which request and timing weights each state machine gets from the
// layers that play it (none for a machine no layer owns), and the IK-on-feet flag of the states
// that play.
#include "Runtime/Animator/StateMachinePass.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Wraps one EvaluationFixture and runs only the state-machine pass on it. googletest builds a
// fresh object for each test, so changed constants and memory never leak between tests; the cases
// looped inside one test do share it and must rewind what they touch.
class StateMachinePassTest : public ::testing::Test {
protected:
    void Pass(float deltaTime = 0.1f)
    {
        f.input->deltaTime = deltaTime;
        EvaluateStateMachinePass(*f.bindingSet.avatar, *f.input, *f.output, *f.memory, *f.workspace,
                                 f.bindingSet.controller, *f.set);
    }
    // A live reference into the bound controller's memory: values written before Pass are its
    // input, and the same reference shows the result afterwards.
    StateMachineMemory& Machine(uint32_t s) { return *f.controllerMemory->m_StateMachineMemory.Get()[s]; }
    /// A clip entry of `length` seconds with one constant curve.
    void Clip(uint32_t index, float length)
    {
        MuscleClipCurves curves;
        curves.constants = {0.0f};
        ClipMuscleConstant* clip = BuildMuscleClip(f.build, curves);
        clip->m_StopTime = length;
        f.SetClip(index, clip, {});
    }

    EvaluationFixture f;
};
} // namespace

TEST_F(StateMachinePassTest, NoStateMachinesEvaluateNothing)
{
    LayerConstant* layer = CreateLayerConstantDefaults(f.chain);
    ControllerConstant* controller = CreateControllerConstant(1, &layer, 0, nullptr, nullptr, nullptr, f.chain);
    f.MakeSet(*controller, *f.build.GenericAvatar(), 0);
    f.SetValues({kFloatValueType});
    f.Bind();
    // Seeded with true, so the false below can only come from the pass clearing the flag, not from
    // a value left at its default.
    f.workspace->feetIKRequested = true;
    Pass();
    EXPECT_FALSE(f.workspace->feetIKRequested);
}

TEST_F(StateMachinePassTest, SyncedLayersWeighInTheTimingWhenTheyAffectIt)
{
    StateConstant* state = f.build.State({f.build.Clip(1), f.build.Clip(2)});
    StateMachineConstant* machine = f.build.Machine({state}, 2);
    // Both layers play machine 0, the first with motion set 0 and the second with motion set 1,
    // which is what makes the second one synced.
    LayerConstant* layers[] = {CreateLayerConstant(0, 0, f.chain), CreateLayerConstant(0, 1, f.chain)};
    ControllerConstant* controller = CreateControllerConstant(2, layers, 1, &machine, nullptr, nullptr, f.chain);
    f.MakeSet(*controller, *f.build.GenericAvatar(), 2);
    f.SetValues({kFloatValueType});
    Clip(0, 1.0f);
    Clip(1, 2.0f);
    f.Bind();
    f.controllerMemory->m_LayerWeights.Get()[1] = 0.3f;

    // A 0.13 s step covers 0.13 / 1.3 = 0.1 of the state when the synced layer counts, and 0.13 of
    // the 1 s state when it doesn't. The layer weight stays 0.3 in both cases, so only the flag
    // explains the difference.
    struct Case {
        bool affectsTiming;
        float weight, time;
    };
    // The state lasts 0.3 · 2 s + 0.7 · 1 s with the synced layer's timing, else 1 s.
    for (const Case& c : {Case{true, 0.3f, 0.13f / 1.3f}, Case{false, 0.0f, 0.13f}})
    {
        layers[1]->m_SyncedLayerAffectsTiming = c.affectsTiming;
        // Each pass advances the state's time, so without the rewind the second case would start
        // where the first one ended.
        Machine(0).m_CurrentStatePreviousTime = 0.0f;
        Pass(0.13f);
        EXPECT_EQ(1.0f, f.controller->motionSetWeights[0]) << c.affectsTiming;
        EXPECT_NEAR(c.weight, f.controller->motionSetWeights[1], 1e-6f) << c.affectsTiming;
        EXPECT_NEAR(c.time, f.MachineOutput(0).m_CurrentState.m_StateTime, 1e-6f) << c.affectsTiming;
    }
}

TEST_F(StateMachinePassTest, EachStateMachineGetsTheRequestOfItsOwnLayer)
{
    // Name ids: machine 0 states 1 and 2, machine 1 states 3, 4, 5; machine 2, which no layer
    // plays, has a state 5 too.
    StateMachineConstant* first = f.build.Machine({ClipState(f.build, 1), ClipState(f.build, 2)});
    StateMachineConstant* second =
        f.build.Machine({ClipState(f.build, 3), ClipState(f.build, 4), ClipState(f.build, 5)});
    // State 5 sits at index 1 here but at index 2 in the second machine, so a request that reached
    // the wrong machine would show up as a transition.
    StateMachineConstant* unplayed = f.build.Machine({ClipState(f.build, 6), ClipState(f.build, 5)});
    LayerConstant* layers[] = {CreateLayerConstant(0, 0, f.chain), CreateLayerConstant(1, 0, f.chain)};
    StateMachineConstant* machines[] = {first, second, unplayed};
    ControllerConstant* controller = CreateControllerConstant(2, layers, 3, machines, nullptr, nullptr, f.chain);
    f.MakeSet(*controller, *f.build.GenericAvatar(), 5);
    f.SetValues({kFloatValueType});
    f.Bind();
    // The 0.1 step is shorter than the 0.5 transition, so m_InTransition is still set when the
    // test reads it.
    for (uint32_t layer = 0; layer < 2; ++layer)
        f.input->stateRequests[layer].m_TransitionDuration = 0.5f;
    f.input->stateRequests[0].m_StateID = 2;
    f.input->stateRequests[1].m_StateID = 5;
    // Armed on the unplayed machine as well, so its missing transition is down to the absent
    // request and not to an unset flag.
    for (uint32_t s = 0; s < 3; ++s)
        Machine(s).m_ActiveGotoState = true;

    Pass();
    EXPECT_TRUE(Machine(0).m_InTransition);
    EXPECT_EQ(1u, Machine(0).m_NextStateIndex) << "layer 0's request";
    EXPECT_TRUE(Machine(1).m_InTransition);
    EXPECT_EQ(2u, Machine(1).m_NextStateIndex) << "layer 1's request";
    EXPECT_FALSE(Machine(2).m_InTransition) << "no request for a machine no layer owns";
}

TEST_F(StateMachinePassTest, FeetIKFollowsTheStatesThatPlay)
{
    StateConstant* idle = ClipState(f.build, 1);
    StateConstant* walk = ClipState(f.build, 2);
    StateMachineConstant* machine = f.build.Machine({idle, walk});
    ControllerConstant* controller = LayeredController(f.build, {machine});
    f.MakeSet(*controller, *f.build.GenericAvatar(), 2);
    f.SetValues({kFloatValueType});
    f.Bind();

    struct Case {
        bool currentIK, nextIK, transition, requested;
        const char* what;
    };
    // The row expecting false follows one that leaves the flag true, so it also proves that the
    // pass computes the flag anew each time.
    const Case cases[] = {
        {false, true, true, true, "the next state has IK on feet"},
        {false, false, true, false, "neither state"},
        {true, false, false, true, "the current state alone"},
    };
    for (const Case& c : cases)
    {
        idle->m_IKOnFeet = c.currentIK;
        walk->m_IKOnFeet = c.nextIK;
        // The first two cases leave the machine in a transition, so its memory goes back to state
        // 0 with none running before the next pass.
        StateMachineMemory& memory = Machine(0);
        memory.m_CurrentStateIndex = 0;
        memory.m_InTransition = false;
        memory.m_TransitionId = 0;
        memory.m_TransitionTime = 0.0f;
        memory.m_ActiveGotoState = c.transition;
        // Clears what an earlier case may have left in the next state's output, which must not
        // count in the last case, where no transition runs.
        f.MachineOutput(0).m_NextState.m_IKOnFeet = 0;
        f.input->stateRequests[0] = LayerStateRequest();
        // Id 2 names the walk state; 0 matches neither state and stands for no request.
        f.input->stateRequests[0].m_StateID = c.transition ? 2 : 0;
        f.input->stateRequests[0].m_TransitionDuration = 0.5f;
        Pass();
        // Confirms that the machine really is, or is not, in a transition, without which the flag
        // check would not test what its row describes.
        EXPECT_EQ(c.transition, memory.m_InTransition) << c.what;
        EXPECT_EQ(c.requested, f.workspace->feetIKRequested) << c.what;
    }
}
