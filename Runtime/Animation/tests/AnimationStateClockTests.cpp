// Animation states without scripts: folding time by wrap mode, the clock's end-of-clip stop and
// fade-out, speed and enabling, fades, queued clones, the bound-curve array and the link to the
// clip through its changes and its destruction.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/tests/AnimationTestClock.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
// Drives animation states directly, without an Animation component around them. Play makes an
// enabled state at full weight, and AdvanceTo moves the test clock and the state together; its
// result tells whether the state stopped in that step. The clock and the clip-changed callback are
// global, so SetUp installs them and TearDown takes them out again. The callback is what lets
// states follow changes of their clip.
class AnimationStateTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        SetTimeManagerInterface(&m_Clock);
        SetAnimationClipChangedCallback(OnAnimationClipChanged);
        // AdvanceClock asks for a component; the tests look at the state alone.
        m_Component = static_cast<Component*>(Object::Produce(kRecordingComponentA, 0, kMemBaseObject, kCreateObjectDefault));
    }
    void TearDown() override
    {
        // The states go first: each is linked into its clip's list and leaves it when destroyed,
        // so this happens while the clips, the callback and the clock are still there.
        m_States.clear();
        SetAnimationClipChangedCallback(nullptr);
        SetTimeManagerInterface(nullptr);
        GameObjectTest::TearDown();
    }

    /// A clip whose one float curve runs from `start` to `stop`.
    AnimationClip* NewClip(float start, float stop)
    {
        AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        AnimationCurve curve;
        // The key times give the clip its range: NewClip(0.5f, 2) has its stop at 2 and, played
        // backwards, at 0.5. The values 0 and 1 are not read by these tests.
        curve.AddKey(Keyframe(start, 0.0f));
        curve.AddKey(Keyframe(stop, 1.0f));
        clip->SetCurve("", 23, 0, "m_Value", &curve);
        return clip;
    }
    /// An enabled state of the clip at full weight, its clock at the test clock's time.
    AnimationState& Play(AnimationClip* clip, int wrapMode, const char* name = "walk")
    {
        // The vector holds pointers, so a second Play may grow it without moving the states;
        // references returned earlier stay valid.
        m_States.emplace_back(new AnimationState());
        AnimationState& state = *m_States.back();
        state.Init(name, clip, m_Clock.now, wrapMode, false);
        state.SetEnabled(true);
        state.SetWeightImmediate(1.0f, false);
        return state;
    }
    bool AdvanceTo(AnimationState& state, double time)
    {
        // The clock is set as well as passed on, because SetEnabled and CreateQueuedClone take no
        // time and depend on the time manager's.
        m_Clock.now = time;
        return state.AdvanceClock(time, *m_Component);
    }

    AnimationTestClock m_Clock;
    Component* m_Component = nullptr;
    std::vector<std::unique_ptr<AnimationState>> m_States;
};
}

// The results are compared exactly, which works because the expected values (0, 0.5, 0.75, 1, 3
// and 7) have exact float forms.
TEST(FoldTimeIntoRange, FoldsByWrapMode)
{
    struct Case {
        float t, start, stop;
        int mode;
        float folded;
    };
    // Looping 2.5 over a length of 1 leaves 0.5. Ping-pong runs forward again after two lengths,
    // so 2.5 also gives 0.5, while 1.5 is on the way back: 2 - 1.5 = 0.5. At exactly 1.0 a loop is
    // back at the start but ping-pong is at its far end. kWrapDefault and the mode 3 return the
    // time unchanged, even outside the range.
    const Case cases[] = {
        {2.5f, 0, 1, kWrapLoop, 0.5f},
        {2.5f, 0, 1, kWrapPingPong, 0.5f},
        {1.5f, 0, 1, kWrapPingPong, 0.5f},
        {1.0f, 0, 1, kWrapLoop, 0.0f},
        {1.0f, 0, 1, kWrapPingPong, 1.0f},
        {-0.25f, 0, 1, kWrapOnce, 0.0f},
        {3.0f, 0, 1, kWrapDefault, 3.0f},
        {3.0f, 0, 1, kWrapClampForever, 1.0f},
        {-0.25f, 0, 1, kWrapLoop, 0.75f},
        {0.5f, 0, 1, 3, 0.5f},
        {7.0f, 0, 1, 3, 7.0f},
        // A range without length folds to its start, never to NaN.
        {2.5f, 0.5f, 0.5f, kWrapLoop, 0.5f},
        {2.5f, 0.5f, 0.5f, kWrapPingPong, 0.5f},
        {0.1f, 0.5f, 0.5f, kWrapLoop, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.folded, FoldTimeIntoRange(c.t, c.start, c.stop, c.mode)) << c.t << " mode " << c.mode;
}

// The comparison with the stop is strict: at 1.0 the state still runs at full weight, at 1.01 it
// ends.
TEST_F(AnimationStateTest, AOnceStateStopsOnlyWhenItsTimePassesTheStop)
{
    AnimationState& state = Play(NewClip(0, 1), kWrapOnce);
    EXPECT_FALSE(AdvanceTo(state, 1.0));
    EXPECT_TRUE(state.IsEnabled()) << "equal is not enough";
    EXPECT_EQ(1.0f, state.GetWeight());
    EXPECT_TRUE(AdvanceTo(state, 1.01));
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(0.0f, state.GetWeight());
    EXPECT_EQ(0.0f, state.GetTime()) << "stopped at time 0";
    // The stop resets the time to 0, so the end of the clip is kept apart for a last sample. It is
    // the stop time 1.0, not the 1.01 the clock had reached.
    EXPECT_EQ(1.0f, state.GetTimeAtStop()) << "the final sample's time";
}

// With the stop at 1 and a length of 0.3 the fade begins at 0.7: 0.69 is too early, 0.8 is inside.
// The weight has already dropped in the very step that starts the fade.
TEST_F(AnimationStateTest, TheFadeOutBeforeTheEndStartsItsLengthBeforeTheStop)
{
    AnimationState& state = Play(NewClip(0, 1), kWrapOnce);
    state.SetFadeOutLength(0.3f);
    EXPECT_FALSE(AdvanceTo(state, 0.69));
    EXPECT_FALSE(state.IsFading());
    EXPECT_FALSE(AdvanceTo(state, 0.8));
    EXPECT_TRUE(state.IsFading());
    EXPECT_EQ(0.0f, state.GetTargetWeight());
    EXPECT_LT(state.GetWeight(), 1.0f);
    EXPECT_GT(state.GetWeight(), 0.0f);
    bool stopped = false;
    // The bound of 1.5 ends the loop even if the state does not stop, so that a failure shows in
    // the check below.
    for (double t = 0.85; t < 1.5 && !stopped; t += 0.05)
        stopped = AdvanceTo(state, t);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(0.0f, state.GetWeight());
    EXPECT_FALSE(state.IsEnabled());
}

TEST_F(AnimationStateTest, ANegativeSpeedMovesTheStopTimeToTheStart)
{
    AnimationState& state = Play(NewClip(0.5f, 2), kWrapOnce);
    EXPECT_EQ(2.0f, state.GetStopTime());
    state.SetSpeed(-1.0f);
    EXPECT_EQ(0.5f, state.GetStopTime());
    state.SetTime(1.0f);
    state.SetFadeOutLength(0.2f);
    AdvanceTo(state, 0.2);
    EXPECT_FALSE(state.IsFading()) << "0.8 is more than the fade-out length above the start";
    AdvanceTo(state, 0.32);
    EXPECT_TRUE(state.IsFading()) << "0.68 is within it";

    // A looping state has no end, so its stop time is infinite, with the sign of the direction it
    // plays in.
    AnimationState& looping = Play(NewClip(0, 1), kWrapLoop);
    EXPECT_TRUE(std::isinf(looping.GetStopTime()));
    looping.SetSpeed(-1.0f);
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), looping.GetStopTime());
}

TEST_F(AnimationStateTest, TimeSpentDisabledIsNotPlayed)
{
    AnimationState& state = Play(NewClip(0, 10), kWrapLoop);
    AdvanceTo(state, 1.0);
    EXPECT_FLOAT_EQ(1.0f, state.GetTime());
    state.SetEnabled(false);
    // The clock is moved without advancing the state. Enabling then counts from 6.0, so the step
    // to 6.5 adds 0.5 to the 1.0 already played; counting from 1.0 would give 6.5.
    m_Clock.now = 6.0;
    state.SetEnabled(true);
    AdvanceTo(state, 6.5);
    EXPECT_FLOAT_EQ(1.5f, state.GetTime());
    EXPECT_FLOAT_EQ(1.5f, state.GetWrappedTime());
}

// The fade speed is the distance to the target divided by the length: from 0 to 1 in 0.5 is 2. A
// second fade to 1 in 2.0 would be 0.5 and is ignored as slower, but a new target replaces the
// running fade even when slower: 0.5 / 2 = 0.25. The clock stands still, so the weight stays where
// it was set.
TEST_F(AnimationStateTest, FadesKeepAFasterRunningFadeToTheSameTarget)
{
    AnimationState& state = Play(NewClip(0, 1), kWrapLoop);
    state.SetWeightImmediate(0.0f, false);
    state.FadeTo(1.0f, 0.5f, false);
    EXPECT_EQ(2.0f, state.GetFadeSpeed());
    state.FadeTo(1.0f, 2.0f, false);
    EXPECT_EQ(2.0f, state.GetFadeSpeed()) << "the running fade is faster";
    state.FadeTo(0.5f, 2.0f, false);
    EXPECT_EQ(0.25f, state.GetFadeSpeed()) << "another target";
    // A length below the 0.001 limit counts as 0.00001, so the distance of 0.5 gives 50000.
    state.FadeTo(0.5f, 0.0005f, false);
    EXPECT_EQ(50000.0f, state.GetFadeSpeed()) << "too short: at once";
    state.FadeTo(1.0f, 0.001f, false);
    EXPECT_FLOAT_EQ(1000.0f, state.GetFadeSpeed()) << "0.001 as a float is longer than 0.001";
    state.SetWeightImmediate(0.5f, false);
    // Here the distance is 0, and dividing it by the length would give a speed of 0. The fade gets
    // 100000 instead.
    state.FadeTo(0.5f, 1.0f, true);
    EXPECT_EQ(100000.0f, state.GetFadeSpeed()) << "no change to make";

    AnimationState& fading = Play(NewClip(0, 1), kWrapLoop);
    fading.FadeTo(0.0f, 0.5f, true);
    EXPECT_FALSE(AdvanceTo(fading, 0.25));
    EXPECT_FLOAT_EQ(0.5f, fading.GetWeight());
    // At a speed of 2 the weight would be 1 - 1.2 at this time; it ends at 0 and does not go
    // below.
    EXPECT_TRUE(AdvanceTo(fading, 0.6)) << "the fade ends in a stop";
    EXPECT_EQ(0.0f, fading.GetWeight());
}

// The clone shares its source's curve array without owning it, so destroying the clone must leave
// the array alone. It joins the clip's state list like any other state and leaves it again when
// destroyed. Its time counts from the moment of cloning, 2.5, not from the source's start.
TEST_F(AnimationStateTest, AQueuedCloneCopiesNameLayerWrapModeAndCurvesOfItsSource)
{
    AnimationClip* clip = NewClip(0, 1);
    AnimationState& walk = Play(clip, kWrapPingPong);
    walk.SetLayer(3);
    walk.AllocateCurves(4);
    m_Clock.now = 2.5;
    std::unique_ptr<AnimationState> clone(AnimationState::CreateQueuedClone(walk));
    EXPECT_EQ("walk - Queued Clone", clone->GetName());
    EXPECT_EQ("walk", clone->GetParentName());
    EXPECT_EQ(clip, clone->GetClip());
    EXPECT_EQ(3, clone->GetLayer());
    EXPECT_EQ(kWrapPingPong, clone->GetWrapMode());
    EXPECT_FALSE(clone->IsEnabled());
    EXPECT_EQ(0.0f, clone->GetWeight());
    EXPECT_TRUE(clone->HasFlag(AnimationState::kQueuedClone));
    EXPECT_FALSE(walk.HasFlag(AnimationState::kQueuedClone));
    EXPECT_EQ(walk.GetCurves(), clone->GetCurves()) << "the source's curves, borrowed";
    EXPECT_EQ(0, clone->GetDirtyMask());
    EXPECT_EQ(2.5, clone->GetLastGlobalTime());
    EXPECT_EQ(2, clip->GetStateList().Count());
    clone.reset();  // the borrowed array stays the source's
    // Reads the last of the four entries, which is still empty since nothing was bound to it.
    EXPECT_EQ(nullptr, walk.GetCurves()[3]);
    EXPECT_EQ(1, clip->GetStateList().Count());
}

TEST_F(AnimationStateTest, StatesFollowTheirClipAndLoseItWhenItIsDestroyed)
{
    AnimationClip* clip = NewClip(0, 1);
    AnimationState& first = Play(clip, kWrapLoop, "first");
    AnimationState& second = Play(clip, kWrapLoop, "second");
    // Cleared so that a bit found later must come from the added event.
    first.SetDirtyMask(0);
    EXPECT_FALSE(first.HasFlag(AnimationState::kClipHasEvents));

    AnimationEvent step;
    step.time = 3.0f;
    step.functionName = "Step";
    // The event at 3.0 lies beyond the curve's end at 1, so the range grows to (0, 3). Both states
    // hear of it through the callback set in SetUp.
    clip->AddEvent(step);
    EXPECT_EQ(std::make_pair(0.0f, 3.0f), first.GetClipRange()) << "the range widened by the event";
    EXPECT_TRUE(first.HasFlag(AnimationState::kClipHasEvents));
    EXPECT_EQ(AnimationState::kDirtyBoundCurves, first.GetDirtyMask());
    EXPECT_EQ(3.0f, second.GetLength());

    // The states outlive the clip, so its destruction has to clear their clip pointers and the
    // events flag, or they would point to a destroyed object.
    DestroySingleObject(clip);
    EXPECT_EQ(nullptr, first.GetClip());
    EXPECT_EQ(nullptr, second.GetClip());
    EXPECT_FALSE(second.HasFlag(AnimationState::kClipHasEvents));
    EXPECT_EQ("second", second.GetName()) << "the state stays, its name unchanged";
    AdvanceTo(second, 0.5);
    EXPECT_FLOAT_EQ(0.5f, second.GetTime()) << "a state without clip still keeps time";
}

TEST_F(AnimationStateTest, StopDisablesAtTimeZeroAndMarksStartedAutoCleanupStates)
{
    AnimationState& state = Play(NewClip(0, 1), kWrapLoop);
    AdvanceTo(state, 0.4);
    // A fade is left running so that Stop has one to cancel.
    state.FadeTo(0.0f, 1.0f, true);
    state.Stop();
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_FALSE(state.IsFading());
    EXPECT_EQ(0.0f, state.GetTime());
    EXPECT_EQ(1.0f, state.GetWeight()) << "the weight is kept";
    EXPECT_FALSE(state.HasFlag(AnimationState::kMarkedForDeletion));

    // Marking needs both the auto-cleanup flag and a start since the last stop. The Stop above
    // ended that start, so the next one marks nothing until the state is enabled again.
    state.SetFlag(AnimationState::kAutoCleanup, true);
    state.Stop();
    EXPECT_FALSE(state.HasFlag(AnimationState::kMarkedForDeletion)) << "never started";
    state.SetEnabled(true);
    state.Stop();
    EXPECT_TRUE(state.HasFlag(AnimationState::kMarkedForDeletion));
}

TEST_F(AnimationStateTest, EventsAddedAtOneTimeGoBeforeThoseAlreadyThere)
{
    AnimationClip* clip = NewClip(0, 1);
    const char* names[] = {"A", "B", "C"};
    const float times[] = {1.0f, 1.0f, 0.5f};
    for (int i = 0; i < 3; ++i)
    {
        AnimationEvent event;
        event.time = times[i];
        event.functionName = names[i];
        clip->AddEvent(event);
    }
    // An assertion, because the lines below index the list.
    ASSERT_EQ(3u, clip->GetEvents().size());
    EXPECT_EQ("C", clip->GetEvents()[0].functionName);
    EXPECT_EQ("B", clip->GetEvents()[1].functionName);
    EXPECT_EQ("A", clip->GetEvents()[2].functionName);
}
