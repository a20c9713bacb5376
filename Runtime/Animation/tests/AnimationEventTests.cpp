// Animation events on C# behaviours: the argument each handler signature receives, refused
// signatures, exceptions, inactive objects, destruction from a handler, clips from downloaded
// data; the state's event cursor through loops, ping-pong turns and handlers that set the time
// or reverse the play; unknown wrap modes; and the animator's range-based firing.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvents.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/tests/AnimationTestClock.h"
#include "Runtime/Animation/tests/AnimationTestWorld.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

void DestroyObjectForScriptTests(Object* object);

namespace {
// The state that handlers act on. Play points it at the newest state and TearDown clears it; the
// managed calls below carry no state argument, so this is how they reach it.
AnimationState* s_FiringState = nullptr;

// Called from managed handlers in the middle of a firing. Play must have run first, since the
// pointer is used as it is.
void FiringState_SetTime(float time)
{
    s_FiringState->SetTime(time);
}

void FiringState_SetSpeed(float speed)
{
    s_FiringState->SetSpeed(speed);
}

// The first lookup registers the two native functions, before a fixture class is handed out, so a
// handler that calls them finds them bound. The static flag keeps this to once per process,
// however many tests ask for classes.
ScriptingClassPtr FixtureClass(const char* name)
{
    static bool s_InternalCallsAdded = false;
    if (!s_InternalCallsAdded)
    {
        s_InternalCallsAdded = true;
        mono_add_internal_call("AnimationTestFixtures.FiringState::SetTime", reinterpret_cast<const void*>(&FiringState_SetTime));
        mono_add_internal_call("AnimationTestFixtures.FiringState::SetSpeed", reinterpret_cast<const void*>(&FiringState_SetSpeed));
    }
    return AnimationFixtureClass(name);
}

// The defaults let a case name just the leading fields it needs. objectReference is an instance
// ID, with 0 for no object.
struct EventSpec {
    float time;
    const char* function;
    const char* data = "";
    float floatParameter = 0.0f;
    int intParameter = 0;
    int objectReference = 0;
};

// Fixture that turns event firing into comparable strings. Specs become a clip in NewClip, Play
// wraps the clip in an enabled state, and Advance moves the clock, lets the state fire on
// m_Receiver and returns what the managed handlers wrote to the trace. Tests of the direct firing
// functions skip the state and read the trace themselves.
class AnimationEventTest : public ScriptComponentTest {
protected:
    void SetUp() override
    {
        // Other fixtures of the program leave stand-ins (of the delayed-call manager among them)
        // or no clip class in the table: start it afresh with the real classes.
        ResetClassRegistryForTests();
        AddClassRegistrationHook(Motion::kClassID, RegisterClass_Motion, nullptr, nullptr, nullptr);
        AddClassRegistrationHook(AnimationClip::kClassID, RegisterClass_AnimationClip, nullptr, nullptr, nullptr);
        // Runs after the table is reset and the hooks are added, so the base setup works on the
        // fresh table with the clip classes already announced.
        ScriptComponentTest::SetUp();
        SetTimeManagerInterface(&m_Clock);
        SetAnimationClipChangedCallback(OnAnimationClipChanged);
        m_Receiver = NewReceiver("Receiver", true);
        // Drops whatever is in the trace so far, so the first expectation of a test sees its own
        // events alone.
        TakeEventTrace();
    }
    void TearDown() override
    {
        // States go before the clips they were initialized with, and the firing pointer is cleared
        // because its target has just been freed.
        m_States.clear();
        s_FiringState = nullptr;
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
        m_Clips.clear();
        // Stays installed until the clips are gone, so the callback is still there while they are
        // destroyed.
        SetAnimationClipChangedCallback(nullptr);
        SetTimeManagerInterface(nullptr);
        ScriptComponentTest::TearDown();
    }

    /// An object carrying an EventReceiver (and a SecondReceiver after it when asked); the
    /// EventReceiver is returned.
    MonoBehaviour* NewReceiver(const char* name, bool active, bool withSecond = false)
    {
        GameObject* gameObject = CreateGameObjectWithHideFlags(name, 0, 0, "Transform", nullptr);
        MonoBehaviour* receiver = nullptr;
        for (const char* className : {"EventReceiver", "SecondReceiver"})
        {
            // The first pass makes the EventReceiver; the second is reached only if a
            // SecondReceiver was asked for. The order matters, because the traces list the
            // EventReceiver's entry first.
            if (receiver != nullptr && !withSecond)
                break;
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
                Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            behaviour->SetScriptFromClass(FixtureClass(className));
            EXPECT_NE(nullptr, behaviour->GetInstance()) << className;
            gameObject->AddComponentInternal(behaviour);
            if (receiver == nullptr)
                receiver = behaviour;
        }
        // Activation waits until the behaviours are attached. An inactive receiver is simply left
        // as created.
        if (active)
            gameObject->Activate();
        return receiver;
    }

    AnimationEvent MakeEvent(const EventSpec& spec)
    {
        AnimationEvent event;
        event.time = spec.time;
        event.functionName = spec.function;
        event.data = spec.data;
        event.floatParameter = spec.floatParameter;
        event.intParameter = spec.intParameter;
        event.objectReferenceParameter = PPtr<Object>(spec.objectReference);
        return event;
    }

    /// A clip over [0, 1] with the events.
    AnimationClip* NewClip(std::initializer_list<EventSpec> events)
    {
        AnimationClip* clip = static_cast<AnimationClip*>(
            Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Clips.push_back(clip);
        AnimationCurve curve;
        curve.AddKey(Keyframe(0.0f, 0.0f));
        curve.AddKey(Keyframe(1.0f, 1.0f));
        // The curve's keys at 0 and 1 give the clip its one-second length, even with no events;
        // the expected wraps and turns count on it.
        clip->SetCurve("", 23, 0, "m_Value", &curve);
        for (const EventSpec& spec : events)
            clip->AddEvent(MakeEvent(spec));
        return clip;
    }

    /// An enabled state of the clip in the wrap mode, whose handlers act on it.
    AnimationState& Play(AnimationClip* clip, int wrapMode)
    {
        // Each state has its own heap block, so references returned earlier and s_FiringState stay
        // valid when the vector grows.
        m_States.emplace_back(new AnimationState());
        AnimationState& state = *m_States.back();
        // The state starts at the current clock value, not at 0, so a state played late in a test
        // does not count the time earlier ones used up.
        state.Init("state", clip, m_Clock.now, wrapMode, false);
        state.SetEnabled(true);
        s_FiringState = &state;
        return state;
    }

    /// Advances the state by `seconds` on the receiver and answers what the handlers recorded.
    std::string Advance(AnimationState& state, double seconds)
    {
        m_Clock.now += seconds;
        // The state receives the absolute time and works out the step itself. The clock therefore
        // runs forward only; backward play comes from a negative speed.
        state.AdvanceClock(m_Clock.now, *m_Receiver);
        return TakeEventTrace();
    }

    // Taking the trace also empties it, so each expectation lists just what was fired since the
    // last call.
    std::string TakeEventTrace()
    {
        ScriptingObjectPtr text = CallStaticMethodByName(FixtureClass("EventTrace"), "Take");
        return ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text)).c_str();
    }

    AnimationTestClock m_Clock;
    MonoBehaviour* m_Receiver = nullptr;
    std::vector<AnimationClip*> m_Clips;
    std::vector<std::unique_ptr<AnimationState>> m_States;
};
}

// Most cases fill several parameters with different values, so the trace shows which one the
// handler's parameter type picks: with 1.5 and 7 set, a float handler gets 1.5 and an int handler
// 7. An object of the wrong type or ID 0 arrives as null, and a missing method counts as fired,
// without a log.
TEST_F(AnimationEventTest, EachHandlerSignatureReceivesItsValueOfTheEvent)
{
    GameObject* target = CreateGameObject("Target", "Transform", nullptr);
    AnimationClip* notATransform = NewClip({});
    struct Case {
        EventSpec event;
        const char* received;
    };
    const Case cases[] = {
        {{0, "Nothing"}, "nothing;"},
        {{0, "TakeFloat", "", 1.5f, 7}, "float 1.5;"},
        {{0, "TakeInt", "", 1.5f, 7}, "int 7;"},
        {{0, "TakeSide", "", 1.5f, 2}, "enum Right;"},
        {{0, "TakeString", "hello", 1.5f, 7}, "string hello;"},
        {{0, "TakeTransform", "", 0, 0, target->QueryTransform()->GetInstanceID()}, "transform Target;"},
        {{0, "TakeTransform", "", 0, 0, notATransform->GetInstanceID()}, "transform null;"},
        {{0, "TakeTransform", "", 0, 0, 0}, "transform null;"},
        {{0, "TakeEvent"}, "event True;"},
        {{0, "NoSuchMethod"}, ""},
    };
    for (const Case& c : cases)
    {
        AnimationEvent event = MakeEvent(c.event);
        LogCapture log;
        EXPECT_TRUE(FireAnimationEvent(event, nullptr, *m_Receiver));
        EXPECT_EQ(c.received, TakeEventTrace()) << c.event.function;
        EXPECT_EQ(0u, log.Count()) << c.event.function;
        EXPECT_EQ(nullptr, event.m_FiringState);
    }
}

// Unlike a missing method, which passes silently, a method that exists with a refused signature is
// not called and logs exactly one message naming the method and its class.
TEST_F(AnimationEventTest, HandlersOfOtherSignaturesAreNotCalledAndNamed)
{
    for (const char* function : {"TakeTwo", "TakeDouble"})
    {
        AnimationEvent event = MakeEvent({0, function});
        LogCapture log;
        FireAnimationEvent(event, nullptr, *m_Receiver);
        EXPECT_EQ("", TakeEventTrace()) << function;
        const std::string expected = std::string("Failed to call AnimationEvent ") + function +
                                     " of class EventReceiver.\nThe function must have either 0 or 1 parameters and "
                                     "the parameter can only be: string, float, int, enum, Object and AnimationEvent.";
        EXPECT_EQ(std::vector<std::string>({expected}), log.GetMessages());
    }
}

TEST_F(AnimationEventTest, AnExceptionIsReportedAndTheFiringGoesOn)
{
    // Two behaviours on one object show both ways the firing goes on: after the first throws on
    // event a, the second still gets a, and then both get b.
    m_Receiver = NewReceiver("Both", true, true);
    AnimationState& state = Play(NewClip({{0.1f, "Fail", "a"}, {0.2f, "Mark", "b"}}), kWrapLoop);
    LogCapture log;
    EXPECT_EQ("fail a;second after fail a;b;second b;", Advance(state, 0.3));
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("the handler failed"));
}

TEST_F(AnimationEventTest, AnInactiveObjectGetsNoCallButTheCursorMovesOn)
{
    MonoBehaviour* sleeper = NewReceiver("Sleeper", false, true);
    AnimationEvent event = MakeEvent({0, "Mark", "a"});
    EXPECT_FALSE(FireAnimationEvent(event, nullptr, *sleeper));

    m_Receiver = sleeper;
    AnimationState& state = Play(NewClip({{0.1f, "Mark", "a"}, {0.3f, "Mark", "b"}}), kWrapLoop);
    EXPECT_EQ("", Advance(state, 0.2));
    // The cursor passed the event at 0.1 although nobody received it. After activation the next
    // step runs from 0.2 to 0.4 and fires b alone; a is not made up for.
    EXPECT_EQ(1, state.GetEventIndex());
    sleeper->GetGameObject()->Activate();
    EXPECT_EQ("b;second b;", Advance(state, 0.2));
}

TEST_F(AnimationEventTest, AHandlerDestroysItsOwnObjectOnlyAfterItReturns)
{
    AnimationState& state = Play(NewClip({{0.1f, "DestroyOwnObject"}, {0.2f, "Mark", "b"}}), kWrapLoop);
    const int gameObjectID = m_Receiver->GetGameObject()->GetInstanceID();
    // The event at 0.2 still reaches the object after the handler at 0.1 asked for its
    // destruction, because the request waits for the delayed calls run below.
    EXPECT_EQ("destroy asked True;b;", Advance(state, 0.3));
    EXPECT_NE(nullptr, InstanceIDMap::Lookup(gameObjectID));
    static_cast<DelayedCallManager*>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager))->Update(kRunInFrame);
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(gameObjectID)) << "destroyed with the delayed calls";

    // The first receiver went with the delayed calls, so the immediate case needs a new one.
    m_Receiver = NewReceiver("Again", true);
    AnimationEvent now = MakeEvent({0, "DestroyOwnObjectNow"});
    LogCapture log;
    FireAnimationEvent(now, nullptr, *m_Receiver);
    EXPECT_EQ("still there True;", TakeEventTrace());
    EXPECT_EQ(1u, log.Count()) << "immediate destruction is refused inside a handler";
    EXPECT_FALSE(GetDisableImmediateDestruction()) << "and allowed again after it";
}

TEST_F(AnimationEventTest, EventsOfClipsFromDownloadedDataNeverFire)
{
    AnimationClip* clip = NewClip({{0.0f, "Mark", "a"}, {0.5f, "Mark", "b"}});
    clip->SetFromDownloadedData(true);
    AnimationState& state = Play(clip, kWrapLoop);
    EXPECT_EQ("", Advance(state, 0.7));
    EXPECT_EQ("", Advance(state, 0.7));
    // The refusal holds on both paths: the advances above go through a state's cursor, this call
    // through the range firing.
    FireAnimationEventsBetween(*clip, 0.0f, 0.9f, *m_Receiver);
    EXPECT_EQ("", TakeEventTrace());
    // The same range on the same clip now fires, which shows that the flag alone held the events
    // back.
    clip->SetFromDownloadedData(false);
    FireAnimationEventsBetween(*clip, 0.0f, 0.9f, *m_Receiver);
    EXPECT_EQ("a;b;", TakeEventTrace());
}

// Traced on the one-second clip: 0.8 + 0.3 wraps to 0.1 and passes 0.9 only, while 0.8 + 0.5 wraps
// to 0.3 and passes 0.9, then 0.2. Backward, 0.3 - 0.4 wraps to 0.9, so 0.2 fires first and 0.9 as
// the point where the step lands.
TEST_F(AnimationEventTest, ALoopFiresTheEventsOfTheOldCycleThenOfTheNewOne)
{
    struct Case {
        float from;
        double advance;
        const char* fired;
    };
    const Case cases[] = {
        {0.8f, 0.3, "0.9;"},
        {0.8f, 0.5, "0.9;0.2;"},
        {0.0f, 0.25, "0.2;"},
        {0.3f, -0.4, "0.2;0.9;"},
    };
    AnimationClip* clip = NewClip({{0.2f, "Mark", "0.2"}, {0.9f, "Mark", "0.9"}});
    for (const Case& c : cases)
    {
        AnimationState& state = Play(clip, kWrapLoop);
        state.SetTime(c.from);
        // The sign of the step goes into the speed and its size into the clock below.
        state.SetSpeed(c.advance < 0 ? -1.0f : 1.0f);
        const std::string mine = Advance(state, c.advance < 0 ? -c.advance : c.advance);
        EXPECT_EQ(c.fired, mine) << c.from << " + " << c.advance;
    }
}

// Unwrapped, the time runs 0.9, 1.1, 1.6, 2.1, 2.6, which folds to 0.9, 0.9, 0.4, 0.1, 0.6. The
// first step touches the end on the way up and again on leaving it, yet fires it once; the third
// does the same at the start.
TEST_F(AnimationEventTest, APingPongTurnFiresAnEventAtTheEndOnce)
{
    AnimationClip* clip = NewClip({{0.0f, "Mark", "start"}, {0.5f, "Mark", "mid"}, {1.0f, "Mark", "end"}});
    AnimationState& state = Play(clip, kWrapPingPong);
    state.SetTime(0.9f);
    EXPECT_EQ("end;", Advance(state, 0.2)) << "up to the end, then back to 0.9";
    EXPECT_FLOAT_EQ(0.9f, state.GetWrappedTime());
    EXPECT_EQ("mid;", Advance(state, 0.5));
    EXPECT_EQ("start;", Advance(state, 0.5)) << "the turn at the start";
    EXPECT_EQ("mid;", Advance(state, 0.5));
}

TEST_F(AnimationEventTest, AHandlerThatSetsTheTimeEndsTheFiringOfThatUpdate)
{
    AnimationState& state = Play(NewClip({{0.1f, "JumpTo", "", 0.5f}, {0.2f, "Mark", "skipped"}, {0.6f, "Mark", "after"}}), kWrapLoop);
    // The step would have reached 0.3. The jump at 0.1 drops its remaining 0.2 seconds and the
    // event at 0.2 with them; the next step goes from 0.5 to 0.7 and passes 0.6.
    EXPECT_EQ("jump 0.5;", Advance(state, 0.3));
    EXPECT_FLOAT_EQ(0.5f, state.GetWrappedTime()) << "the handler's time is kept";
    EXPECT_EQ("after;", Advance(state, 0.2)) << "the next update fires from the new time";
}

TEST_F(AnimationEventTest, AHandlerThatReversesThePlayGoesBackFromItsEvent)
{
    AnimationState& state = Play(NewClip({{0.2f, "Mark", "a"}, {0.5f, "Reverse", "b"}, {0.8f, "Mark", "c"}}), kWrapLoop);
    state.SetTime(0.1f);
    // The step aims at 0.6, but b at 0.5 reverses the speed, so the state is put back to 0.5 and
    // the last 0.1 seconds are dropped. The cursor then points at a, and the next 0.4 seconds run
    // down to 0.1, passing a at 0.2.
    EXPECT_EQ("a;reverse b;", Advance(state, 0.5)) << "c is not reached";
    EXPECT_FLOAT_EQ(0.5f, state.GetTime()) << "moved back to the event's moment";
    EXPECT_FLOAT_EQ(0.5f, state.GetWrappedTime());
    EXPECT_EQ(0, state.GetEventIndex()) << "on the event before it";
    EXPECT_EQ("a;", Advance(state, 0.4)) << "backward, without b again";
    EXPECT_FLOAT_EQ(0.1f, state.GetTime());
}

TEST_F(AnimationEventTest, AHandlerThatStopsThePlayParksTheCursorOnItsEventUntilTheSpeedIsSet)
{
    AnimationClip* clip = NewClip({{0.2f, "Mark", "a"}, {0.5f, "Halt", "b"}, {0.8f, "Mark", "c"}});
    // Both directions start from the same parked cursor, because which neighbour comes next is
    // decided only when the speed is set: 0.5 + 0.35 passes c at 0.8, and 0.5 - 0.35 passes a at
    // 0.2.
    for (float resumed : {1.0f, -1.0f})
    {
        AnimationState& state = Play(clip, kWrapLoop);
        EXPECT_EQ("a;halt b;", Advance(state, 0.6));
        EXPECT_EQ(AnimationState::kEventCursorParked, state.GetEventSearch());
        // Index 1 is b itself, the event that stopped the play, not a neighbour as after a
        // reversal.
        EXPECT_EQ(1, state.GetEventIndex());
        EXPECT_FLOAT_EQ(0.5f, state.GetWrappedTime());
        EXPECT_EQ("", Advance(state, 0.3)) << "no play at speed 0";
        // Setting 0 again gives no direction to move on in, so it must not release the cursor.
        state.SetSpeed(0.0f);
        EXPECT_EQ(AnimationState::kEventCursorParked, state.GetEventSearch()) << "still parked";
        state.SetSpeed(resumed);
        EXPECT_EQ(AnimationState::kEventCursorValid, state.GetEventSearch());
        EXPECT_EQ(resumed > 0 ? "c;" : "a;", Advance(state, 0.35)) << "on from the parked event, not again";
    }
}

TEST_F(AnimationEventTest, AnEventAtTheStartFiresFirstAndEventsAddedAtOneTimeFireNewestFirst)
{
    AnimationClip* clip = NewClip({{0.0f, "Mark", "zero"}});
    clip->AddEvent(MakeEvent({0.5f, "Mark", "A"}));
    clip->AddEvent(MakeEvent({0.5f, "Mark", "B"}));
    AnimationState& state = Play(clip, kWrapLoop);
    // An event at the very start fires although the play begins on it rather than crossing it. B
    // was added after A at the same time and comes before it.
    EXPECT_EQ("zero;B;A;", Advance(state, 0.6));
}

TEST_F(AnimationEventTest, AnUnknownWrapModeIsReportedOnEveryAdvanceThatMovesTheTime)
{
    // With a mode it does not know, the state still moves its time but fires nothing, even though
    // the step passes the event at 0.1.
    AnimationState& state = Play(NewClip({{0.1f, "Mark", "a"}}), 3);
    for (int i = 0; i < 2; ++i)
    {
        // A new capture on each pass shows that the message comes again, rather than once for the
        // state.
        LogCapture log;
        EXPECT_EQ("", Advance(state, 0.3));
        EXPECT_EQ(std::vector<std::string>({"Unknown wrapMode"}), log.GetMessages());
    }
    EXPECT_FLOAT_EQ(0.6f, state.GetWrappedTime()) << "not folded";
    LogCapture log;
    Advance(state, 0.0);
    EXPECT_EQ(0u, log.Count()) << "no time passed";
}

// A range leaves out its start and includes its end, except that a start of 0 is included. An end
// below the start means a wrap: 0.9 to 0.5 fires 1, 0 and 0.5. A wrap that ends exactly on 0 fires
// 1 only and leaves 0 to the next range, which starts there, so adjoining ranges do not fire it
// twice.
TEST_F(AnimationEventTest, TheRangeBasedFiringFiresAnEventAtTheEndOfAWrappedRangeOnce)
{
    AnimationClip* clip = NewClip({{0.0f, "Mark", "0"}, {0.5f, "Mark", "0.5"}, {1.0f, "Mark", "1"}});
    struct Case {
        float from, to;
        const char* fired;
    };
    const Case cases[] = {
        {0.0f, 0.5f, "0;0.5;"},
        {0.5f, 0.7f, ""},
        {0.7f, 1.0f, "1;"},
        {0.9f, 0.5f, "1;0;0.5;"},
        {0.5f, 0.6f, ""},
        {0.9f, 0.0f, "1;"},
        {0.0f, 0.3f, "0;"},
        {0.3f, 0.3f, ""},
    };
    for (const Case& c : cases)
    {
        // No state or cursor is involved, so the two times alone decide what fires and the cases
        // do not affect one another.
        FireAnimationEventsBetween(*clip, c.from, c.to, *m_Receiver);
        EXPECT_EQ(c.fired, TakeEventTrace()) << c.from << " to " << c.to;
    }
}
