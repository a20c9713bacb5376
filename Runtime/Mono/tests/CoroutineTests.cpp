// Coroutines frame by frame: when each yield instruction continues, nested coroutines, stopping
// by name and in full, deactivation and destruction, the start errors, waits on asynchronous
// operations, and the release of records held by managed Coroutine objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptComponentLookup.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/TimeManagerInterface.h"

namespace {

// The clock the delayed calls read: the tests move it one frame at a time.
class TestClock : public TimeManagerInterface {
public:
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return frame; }
    double time = 0.0;
    int frame = 0;
};

// A stand-in for an asynchronous operation: done flag, one completion callback, a count.
struct FakeOperation {
    bool done = false;
    // Starts at the test's own reference. A coroutine waiting on the operation adds one, so the
    // tests expect 2 during a wait and 1 after it.
    int refCount = 1;
    void (*callback)(Object*, void*) = nullptr;
    void (*cleanup)(void*) = nullptr;
    void* userData = nullptr;
    Object* target = nullptr;

    // What the player does when the main thread takes the finished operation in.
    void Complete()
    {
        done = true;
        // The callback is cleared before it runs, so code reached from it sees a done operation
        // with no waiter. Cleanup comes after the callback because both are given the same
        // userData.
        auto completed = callback;
        callback = nullptr;
        if (completed != nullptr)
            completed(target, userData);
        if (cleanup != nullptr)
            cleanup(userData);
        cleanup = nullptr;
    }
};

// A FakeOperation is not an AsyncOperation. The pointer is only carried around under that type,
// and the functions in the table below cast it back before touching it.
FakeOperation* Fake(AsyncOperation* operation)
{
    return reinterpret_cast<FakeOperation*>(operation);
}

// The entries are matched by position: is it done, has it a callback, set the callback, clear the
// callback, add a reference, drop a reference. Changing their order would silently swap functions
// of the same signature.
const CoroutineOperationFunctions kFakeOperationFunctions = {
    [](AsyncOperation* operation) { return Fake(operation)->done; },
    [](AsyncOperation* operation) { return Fake(operation)->callback != nullptr; },
    [](AsyncOperation* operation, Object* target, void (*callback)(Object*, void*), void (*cleanup)(void*), void* userData) {
        FakeOperation* fake = Fake(operation);
        fake->target = target;
        fake->callback = callback;
        fake->cleanup = cleanup;
        fake->userData = userData;
    },
    [](AsyncOperation* operation) {
        // Both functions are dropped, so a later Complete calls nothing; target and userData may
        // stay because they are used only through these two.
        Fake(operation)->callback = nullptr;
        Fake(operation)->cleanup = nullptr;
    },
    [](AsyncOperation* operation) { ++Fake(operation)->refCount; },
    [](AsyncOperation* operation) { --Fake(operation)->refCount; },
};

// A power of two, so the clock adds up without rounding: three frames give exactly 0.375.
const float kFrameTime = 0.125f;

}  // namespace

class CoroutineTest : public ScriptComponentTest {
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        m_PreviousClock = GetTimeManagerInterface();
        SetTimeManagerInterface(&m_Clock);
        SetCoroutineOperationFunctions(&kFakeOperationFunctions);
    }

    void TearDown() override
    {
        // The base fixture is torn down while the fake clock and operation functions are still
        // installed, the reverse of SetUp, so whatever it destroys still finds them.
        ScriptComponentTest::TearDown();
        SetCoroutineOperationFunctions(nullptr);
        SetTimeManagerInterface(m_PreviousClock);
    }

    MonoBehaviour* NewCoroutineScript(bool active = true) { return NewScriptedObject("CoroutineScript", active); }

    // Calls a method of the script with string arguments; returns what it returns.
    ScriptingObjectPtr Call(MonoBehaviour* behaviour, const char* method, const char* first = nullptr,
                            const char* second = nullptr)
    {
        ScriptingInvocation invocation(behaviour->GetClass(), method);
        invocation.object = behaviour->GetInstance();
        invocation.logException = true;
        // Null means that the argument is left out, not that a null string is passed. A second
        // string given without a first would become the method's first argument.
        if (first != nullptr)
            invocation.arguments.AddString(first);
        if (second != nullptr)
            invocation.arguments.AddString(second);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = invocation.Invoke(&exception);
        // An exception that leaves the script method fails the test without ending it. Scripts
        // that are meant to raise one have to catch it themselves and write it to the trace.
        EXPECT_EQ(nullptr, exception) << method;
        return result;
    }

    ScriptingObjectPtr CallWithObject(MonoBehaviour* behaviour, const char* method, ScriptingObjectPtr argument)
    {
        ScriptingInvocation invocation(behaviour->GetClass(), method);
        invocation.object = behaviour->GetInstance();
        invocation.logException = true;
        invocation.arguments.AddObject(argument);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = invocation.Invoke(&exception);
        EXPECT_EQ(nullptr, exception) << method;
        return result;
    }

    // One frame in the player loop's order: start-of-frame calls, the fixed steps with their
    // calls, Update and LateUpdate each followed by the frame calls, then the end of the frame.
    void RunCoroutineFrame(int fixedSteps = 1)
    {
        DelayedCallManager& calls = GetDelayedCallManager();
        // The clock moves before anything else runs, so every call in the frame sees the new time.
        // With a time scale of 0 the frame number still advances while the time stays put.
        ++m_Clock.frame;
        m_Clock.time += kFrameTime * m_TimeScale;
        calls.Update(kRunAtFrameStart);
        // The number of fixed steps comes from the caller and not from the clock, so a fixed step
        // runs even while time stands still.
        for (int step = 0; step < fixedSteps; ++step)
        {
            GetFixedBehaviourManager().Update();
            calls.Update(kRunInFixedStep);
        }
        GetBehaviourManager().Update();
        calls.Update(kRunInFrame);
        GetLateBehaviourManager().Update();
        // The frame calls get a second pass here, yet a coroutine that yields null advances once
        // per frame: YieldNullTwice is expected to trace n1 and n2 in separate frames.
        calls.Update(kRunInFrame);
        calls.Update(kRunAtFrameEnd);
    }

    // The trace so far, then each frame's trace: "start|frame 1|frame 2|...".
    std::string TraceFrames(int frames)
    {
        // What was traced before the first frame comes first. For YieldNullTwice over 3 frames the
        // result is "n0;|n1;|n2;|": n0 at the start, n1 and n2 in frames 1 and 2, and nothing in
        // frame 3, which leaves the closing bar.
        std::string text = TakeTrace();
        for (int frame = 0; frame < frames; ++frame)
        {
            RunCoroutineFrame();
            text += "|" + TakeTrace();
        }
        return text;
    }

    TestClock m_Clock;
    TimeManagerInterface* m_PreviousClock = nullptr;
    // Scales the step of each frame; 0 stops the time but not the frames.
    float m_TimeScale = 1.0f;
};

TEST_F(CoroutineTest, EachYieldContinuesInTheFrameItWaitsFor)
{
    // Each row has at least one frame more than the coroutine needs or ends exactly with it, so
    // the checks after the trace can require that nothing is still running.
    const struct {
        const char* method;
        int frames;
        const char* expected;
    } cases[] = {
        {"YieldNullTwice", 3, "n0;|n1;|n2;|"},
        {"WaitZeroSeconds", 2, "z0;|z1;|"},
        // Due at 0.3 s: frames end at 0.125, 0.25, 0.375.
        {"WaitSeconds", 4, "s0;|||s1;|"},
        // After a frame's Update the next fixed step is in the following frame.
        {"FixedStep", 3, "f0;|f1;|f2;|"},
        // The end of the frame comes after the frame's Update-pass continuation.
        {"EndOfFrame", 2, "e0;|e1;e2;|"},
        {"YieldOther", 2, "o0;|o1;|"},
        // The outer coroutine continues as soon as the inner one ends, in the same frame.
        {"Nested", 3, "outer0;inner0;|inner1;|inner2;outer1;|"},
        // A coroutine that already ended is waited for not at all.
        {"YieldFinished", 3, "one0;|one1;|before;after;|"},
        // A coroutine that stops all coroutines finishes the step it is in, and only that.
        {"StopsItself", 3, "self0;|self1;||"},
    };
    for (const auto& row : cases)
    {
        MonoBehaviour* behaviour = NewCoroutineScript();
        // Throws away anything traced while the script was created, so the expected text begins
        // with the coroutine's first step.
        TakeTrace();
        Call(behaviour, "Begin", row.method);
        EXPECT_EQ(row.expected, TraceFrames(row.frames)) << row.method;
        EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty()) << row.method;
        // An empty coroutine list alone would not show a continuation left behind in the delayed
        // calls, which would then run during the next row.
        EXPECT_EQ(0u, GetDelayedCallManager().GetCallCount()) << row.method;
        Destroy(behaviour->GetGameObject());
    }
}

TEST_F(CoroutineTest, MessagesAndCallsByReflectionThatReturnAnEnumeratorRunAsCoroutines)
{
    MonoBehaviour* behaviour = NewScriptedObject("CoroutineMessageScript");
    TakeTrace();
    MessageData level(kMessageParameterInt, 3);
    // The body up to the first yield runs inside the send itself, which is why "level3;" and
    // "greet;" stand before the first bar.
    behaviour->GetGameObject()->SendEngineMessage(kOnLevelWasLoaded, level);
    EXPECT_TRUE(SendMessageToGameObject(*behaviour->GetGameObject(), "Greet", nullptr));
    EXPECT_EQ("level3;greet;|level3 later;greet later;|", TraceFrames(2));
    EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty());

    // Here the script starts the coroutine by its own method; the countdown from 2 traces one
    // number at the start and one in each of the next two frames.
    MonoBehaviour* counting = NewCoroutineScript();
    Call(counting, "BeginCountdown");
    EXPECT_EQ("count2;|count1;|count0;|", TraceFrames(3));
}

TEST_F(CoroutineTest, WithTimeStandingStillSecondsNeverPassButFramesDo)
{
    m_TimeScale = 0.0f;
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    Call(behaviour, "Begin", "WaitSeconds");
    Call(behaviour, "Begin", "YieldNullTwice");
    // The null waits end in frame 2 as usual, and frames 3 and 4 are empty. The coroutine counted
    // below is the one waiting for seconds, whose due time is not reached.
    EXPECT_EQ("s0;n0;|n1;|n2;||", TraceFrames(4));
    EXPECT_EQ(1, behaviour->GetActiveCoroutines().Count());
}

TEST_F(CoroutineTest, ANaNWaitIsReportedAndNeverContinues)
{
    ConsoleCapture capture;
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    Call(behaviour, "Begin", "WaitNaNSeconds");
    // The second coroutine shows that a NaN wait does not hold up the other delayed calls: it
    // still ends in frame 2, and the one left at the end is the NaN wait.
    Call(behaviour, "Begin", "YieldNullTwice");
    EXPECT_EQ("nan0;n0;|n1;|n2;|", TraceFrames(3));
    EXPECT_TRUE(capture.Contains("WaitForSeconds was given NaN seconds")) << capture.Get();
    EXPECT_EQ(1, behaviour->GetActiveCoroutines().Count());
}

TEST_F(CoroutineTest, ACoroutineThatEndsInItsFirstStepGivesNull)
{
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    Call(behaviour, "ReportImmediateStart");
    // No frame is run, so all of this happens inside the call: twice the coroutine runs to its end
    // and the start gives the script null.
    EXPECT_EQ("imm;null;imm;null;", TakeTrace());
    EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty());
}

TEST_F(CoroutineTest, ASecondWaiterIsReportedAndEnds)
{
    ConsoleCapture capture;
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    Call(behaviour, "Begin", "TwoWaiters");
    // The first waiter goes on in frame 2, as soon as the inner coroutine ends. The second never
    // traces another step, and the empty list below shows that it was ended rather than left
    // waiting.
    EXPECT_EQ("inner0;first0;second0;|inner1;|inner2;first1;|", TraceFrames(3));
    EXPECT_EQ(1, capture.Count("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                               "wait for another coroutine!"))
        << capture.Get();
    EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty());
}

TEST_F(CoroutineTest, AnExceptionEndsTheCoroutineAndReleasesItsWaiter)
{
    const struct {
        const char* method;
        const char* expected;
        const char* message;
    } cases[] = {
        {"WaitsForThrowing", "w0;t0;||", "step failed"},
        {"CurrentThrows", "c0;moved;||", "current failed"},
    };
    for (const auto& row : cases)
    {
        // A new capture for each row keeps the message of one row from satisfying the check of the
        // next.
        ConsoleCapture capture;
        MonoBehaviour* behaviour = NewCoroutineScript();
        TakeTrace();
        Call(behaviour, "Begin", row.method);
        // Both rows fail during the start, before any frame. In the first, the waiter does not
        // trace a further step once the inner coroutine throws, but it must still leave the active
        // list.
        EXPECT_EQ(row.expected, TraceFrames(2)) << row.method;
        EXPECT_TRUE(capture.Contains(row.message)) << capture.Get();
        EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty()) << row.method;
        Destroy(behaviour->GetGameObject());
    }
}

TEST_F(CoroutineTest, StartsAreRefusedWithTheirExceptionsAndErrors)
{
    ConsoleCapture capture;
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    Call(behaviour, "StartWithNullEnumerator");
    Call(behaviour, "StartWithNullName");
    CallStaticMethodByName(behaviour->GetClass(), "StartOnUnboundBehaviour");
    CallStaticMethodByName(behaviour->GetClass(), "StopOnUnboundBehaviour");
    // The script catches these exceptions and traces each as type and message, so the exception
    // check in Call does not fail.
    EXPECT_EQ("NullReferenceException:(null);NullReferenceException:(null);"
              "ArgumentException:Coroutines can only be started from a MonoBehaviour;"
              "NullReferenceException:;NullReferenceException:;",
              TakeTrace());

    // An unknown method name is reported to the console and not thrown, so Call sees no exception
    // here.
    Call(behaviour, "Begin", "Missing");
    EXPECT_TRUE(capture.Contains("Coroutine 'Missing' couldn't be started!")) << capture.Get();

    MonoBehaviour* inactive = NewCoroutineScript(false);
    EXPECT_EQ(nullptr, inactive->StartCoroutineByName("YieldNullTwice", nullptr));
    EXPECT_TRUE(capture.Contains("Coroutine 'YieldNullTwice' couldn't be started because the the game object "
                                 "'CoroutineScript' is inactive!"))
        << capture.Get();
    // The argument is the script instance itself; the message expected is the one about the
    // inactive object, without a method name because none was given.
    EXPECT_EQ(nullptr, inactive->StartCoroutineManaged(behaviour->GetInstance()));
    EXPECT_TRUE(capture.Contains("Coroutine couldn't be started because the the game object 'CoroutineScript' is inactive!"))
        << capture.Get();
    EXPECT_EQ("|", TraceFrames(1));
    EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty());
}

TEST_F(CoroutineTest, StopByNameEndsTheDelayedWaitsOfTheMethodAndTheFirstOtherOne)
{
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    Call(behaviour, "BeginTagged", "Loop", "a");
    Call(behaviour, "BeginTagged", "LoopSeconds", "s");
    Call(behaviour, "BeginTagged", "Loop", "b");
    Call(behaviour, "BeginLoopEnumerator", "enum");
    Call(behaviour, "BeginTagged", "WaitsForInner", "x");
    Call(behaviour, "BeginTagged", "WaitsForInner", "y");
    // Six coroutines are started, but eight steps are traced, since x and y each start an inner
    // coroutine of their own.
    EXPECT_EQ("a;s;b;enum;x0;inner0;y0;inner0;", TakeTrace());

    // Started with an enumerator, "enum" has no method and keeps running.
    Call(behaviour, "StopByName", "Loop");
    Call(behaviour, "StopByName", "LoopSeconds");
    // Neither waits for a delayed call: only the first in the list, x, is stopped.
    Call(behaviour, "StopByName", "WaitsForInner");
    // Both inner coroutines run on, as stopping x does not stop the one it waited for. Only y1
    // follows when they end in frame 2, and in frame 3 only "enum" is left, the one counted below.
    EXPECT_EQ("|enum;inner1;inner1;|enum;inner2;inner2;y1;|enum;", TraceFrames(3));
    EXPECT_EQ(1, behaviour->GetActiveCoroutines().Count());
}

TEST_F(CoroutineTest, DeactivationStopsCoroutinesAndDisablingDoesNot)
{
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    Call(behaviour, "BeginTagged", "Loop", "L");
    Call(behaviour, "BeginTagged", "WaitsForInner", "w");
    // With the script disabled, both the frame loop and the inner coroutine still advance in the
    // next frame.
    behaviour->SetEnabled(false);
    EXPECT_EQ("L;w0;inner0;|L;inner1;", TraceFrames(1));

    behaviour->SetEnabled(true);
    behaviour->GetGameObject()->SetActive(false);
    EXPECT_EQ("|", TraceFrames(1));
    EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty());
    EXPECT_EQ(0u, GetDelayedCallManager().GetCallCount());

    // Activating the object again does not bring the stopped coroutines back: two frames pass
    // without a trace.
    behaviour->GetGameObject()->SetActive(true);
    EXPECT_EQ("||", TraceFrames(2));
}

TEST_F(CoroutineTest, DeactivationInModeOneLeavesCoroutinesRunning)
{
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    Call(behaviour, "BeginTagged", "Loop", "L");
    // The loop goes on for both frames after this call, so it has to be stopped explicitly below.
    behaviour->Deactivate(1);
    EXPECT_EQ("L;|L;|L;", TraceFrames(2));
    behaviour->StopAllCoroutines();
    EXPECT_EQ("|", TraceFrames(1));
}

TEST_F(CoroutineTest, ScriptStopAllEndsEveryKindOfWait)
{
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    Call(behaviour, "BeginTagged", "Loop", "L");
    Call(behaviour, "BeginTagged", "LoopSeconds", "S");
    Call(behaviour, "Begin", "Nested");
    Call(behaviour, "Begin", "EndOfFrame");
    Call(behaviour, "Begin", "FixedStep");
    // One coroutine for each wait: next frame, seconds, another coroutine, end of frame and fixed
    // step. The outer one of "Nested" waits for a coroutine, so the list and the delayed calls are
    // both checked after the stop.
    EXPECT_EQ("L;S;outer0;inner0;e0;f0;", TakeTrace());
    Call(behaviour, "StopAll");
    EXPECT_EQ("||", TraceFrames(2));
    EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty());
    EXPECT_EQ(0u, GetDelayedCallManager().GetCallCount());
}

TEST_F(CoroutineTest, AManagedCoroutineReleasedWhileRunningLeavesItRunning)
{
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    ScriptingObjectPtr managed = Call(behaviour, "BeginKept", "YieldNullTwice");
    Coroutine* record = GetCoroutineOfScriptingObject(managed);
    ASSERT_NE(nullptr, record);
    // The managed holder is tracked by m_WrapperAlive, apart from m_RefCount, which is 1 while the
    // coroutine waits.
    EXPECT_EQ(1, record->m_WrapperAlive);
    EXPECT_EQ(1, record->m_RefCount);
    EXPECT_TRUE(record->IsInList());

    // The finalizer reaches the record through the internal call; the record is freed when the
    // coroutine ends.
    void* arguments[] = {managed};
    CallStaticMethodByName(behaviour->GetClass(), "FinalizeNow", arguments);
    // The record may still be read here because the coroutine is running. After the frames below
    // it is freed, so only the behaviour's list is checked then.
    EXPECT_EQ(0, record->m_WrapperAlive);
    EXPECT_EQ("n0;|n1;|n2;|", TraceFrames(3));
    EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty());
}

TEST_F(CoroutineTest, AFinishedCoroutineHeldByAManagedObjectIsFreedByItsFinalizer)
{
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    ScriptingObjectPtr managed = Call(behaviour, "BeginKept", "OneFrame");
    Coroutine* record = GetCoroutineOfScriptingObject(managed);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ("one0;|one1;|", TraceFrames(2));
    // The coroutine has ended, but the managed object still holds the record, which is why its
    // fields can be read until FinalizeNow.
    EXPECT_TRUE(record->m_Finished);
    EXPECT_FALSE(record->IsInList());
    // The handle on the enumerator is given up at the end of the coroutine and does not wait for
    // the managed object to be finalized.
    EXPECT_EQ(0, record->m_EnumeratorHandle);
    void* arguments[] = {managed};
    CallStaticMethodByName(behaviour->GetClass(), "FinalizeNow", arguments);
    // Releasing a null record must do nothing.
    Coroutine::ReleaseFromManaged(nullptr);
}

TEST_F(CoroutineTest, DestructionStopsTheCoroutinesOfADisabledBehaviour)
{
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    ScriptingObjectPtr managed = Call(behaviour, "BeginKept", "YieldNullTwice");
    Coroutine* record = GetCoroutineOfScriptingObject(managed);
    ASSERT_NE(nullptr, record);
    // Disabling does not stop the coroutine, so the one destroyed with the object below is still
    // waiting.
    behaviour->SetEnabled(false);
    Destroy(behaviour->GetGameObject());
    // The managed object keeps the record readable after its behaviour is gone; the record must no
    // longer point to that behaviour.
    EXPECT_FALSE(record->IsInList());
    EXPECT_EQ(nullptr, record->m_Behaviour);
    // The pending continuation finds no object: it only releases the record.
    EXPECT_EQ("n0;||", TraceFrames(2));
    EXPECT_TRUE(record->m_Finished);
    EXPECT_EQ(0u, GetDelayedCallManager().GetCallCount());
    void* arguments[] = {managed};
    // The class is looked up by name because the behaviour that could give it has been destroyed.
    CallStaticMethodByName(GetFixtureClass("CoroutineScript"), "FinalizeNow", arguments);
}

class CoroutineOperationTest : public CoroutineTest {
protected:
    ScriptingObjectPtr Wrap(FakeOperation& operation)
    {
        // Arguments passed by value are given by address, so the array holds the address of the
        // pointer variable and not the pointer itself. Managed objects, as in the FinalizeNow
        // calls, go in directly.
        void* pointer = &operation;
        void* arguments[] = {&pointer};
        return CallStaticMethodByName(GetFixtureClass("OperationFixtures"), "Wrap", arguments);
    }
};

TEST_F(CoroutineOperationTest, AnOperationContinuesTheCoroutineWhenItCompletes)
{
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    // The operation lives on the test's stack, so the wait on it has to end before the test
    // returns.
    FakeOperation operation;
    CallWithObject(behaviour, "BeginOperation", Wrap(operation));
    EXPECT_EQ("op0;||", TraceFrames(2));
    EXPECT_EQ(2, operation.refCount);
    ASSERT_NE(nullptr, operation.callback);
    EXPECT_EQ(behaviour, operation.target);
    operation.Complete();
    // The coroutine continues inside Complete: "op1;" is there without another frame having run.
    EXPECT_EQ("op1;", TakeTrace());
    EXPECT_EQ(1, operation.refCount);
    EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty());
}

TEST_F(CoroutineOperationTest, ADoneOperationWaitsOneFrame)
{
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    FakeOperation operation;
    operation.done = true;
    CallWithObject(behaviour, "BeginOperation", Wrap(operation));
    EXPECT_EQ("op0;|op1;|", TraceFrames(2));
    // The count is back at the test's own reference, and the operation was never completed through
    // Complete: the coroutine went on in the next frame by itself.
    EXPECT_EQ(1, operation.refCount);
}

TEST_F(CoroutineOperationTest, AnOperationYieldedTwiceIsReportedAndTheSecondWaitsOneFrame)
{
    ConsoleCapture capture;
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    FakeOperation operation;
    ScriptingObjectPtr wrapper = Wrap(operation);
    CallWithObject(behaviour, "BeginOperation", wrapper);
    CallWithObject(behaviour, "BeginOperation", wrapper);
    // The single "op1;" in frame 1 is from the second coroutine, which falls back to a one-frame
    // wait. The first keeps the operation's callback and continues only at Complete, below.
    EXPECT_EQ("op0;op0;|op1;|", TraceFrames(2));
    EXPECT_EQ(1, capture.Count("This asynchronous operation is already being yielded from another coroutine. An "
                               "asynchronous operation can only be yielded once."))
        << capture.Get();
    operation.Complete();
    EXPECT_EQ("op1;", TakeTrace());
    EXPECT_EQ(1, operation.refCount);
}

TEST_F(CoroutineOperationTest, StoppingAWaitOnAnOperationClearsItsCallbackAndReference)
{
    MonoBehaviour* behaviour = NewCoroutineScript();
    TakeTrace();
    FakeOperation operation;
    CallWithObject(behaviour, "BeginOperation", Wrap(operation));
    EXPECT_EQ(2, operation.refCount);
    behaviour->StopAllCoroutines();
    EXPECT_EQ(nullptr, operation.callback);
    EXPECT_EQ(nullptr, operation.cleanup);
    EXPECT_EQ(1, operation.refCount);
    EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty());
    // Completing after the stop must reach nobody, since the callback was cleared: the trace still
    // holds only the first step.
    operation.Complete();
    EXPECT_EQ("op0;", TakeTrace());
}
