// Delayed calls on a driven clock: order among equal times, passes and mode
// bits, frames, repeating calls catching up after a stall, destroyed targets,
// cancellation during a pass.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

namespace {

// Time stands still unless a test moves it, so due times are exact: a delay of 1 scheduled at the
// start is due at 11.0.
class DrivenClock : public TimeManagerInterface {
public:
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return frame; }
    double time = 10.0;
    int frame = 1;
};

/// The userData of a test call: its name, what it does when called, how often
/// it was cleaned up.
struct Probe {
    std::string name;
    std::function<void()> action = nullptr;
    int cleanups = 0;
};

// The log is shared by both callbacks and outlives each test, which is why SetUp and TearDown
// clear it.
std::vector<std::string>& DelayedCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Logs the name before running the action, so whatever the action causes is logged after its own
// call. The userData must point to a living Probe.
void RecordCall(Object*, void* userData)
{
    Probe* probe = static_cast<Probe*>(userData);
    DelayedCalls().push_back(probe->name);
    if (probe->action)
        probe->action();
}

// A second callback with a different address, so that cancelling by callback can tell two entries
// of one object apart. The prefix shows in the log which of the two ran.
void OtherCall(Object*, void* userData)
{
    DelayedCalls().push_back("other " + static_cast<Probe*>(userData)->name);
}

void CleanupProbe(void* userData)
{
    ++static_cast<Probe*>(userData)->cleanups;
}

// A nonzero result selects the entry for cancelling. The filterData is the wanted name as a C
// string.
int AcceptNamed(void* userData, void* filterData)
{
    return static_cast<Probe*>(userData)->name == static_cast<const char*>(filterData) ? 1 : 0;
}

typedef std::vector<std::string> Names;

class DelayedCallTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        SetTimeManagerInterface(&clock);
        manager = ORVEL_NEW(DelayedCallManager, kMemManager)(kMemManager);
        SetManagerInContext(ManagerContext::kDelayedCallManager, manager);
        target = NewGameObject("Target");
        DelayedCalls().clear();
    }
    void TearDown() override
    {
        // The probes live on the test's stack: every test ends with an empty schedule.
        EXPECT_TRUE(manager == nullptr || manager->GetCallCount() == 0u);
        // Deleting the manager cleans up entries that are still scheduled, so it happens while the
        // clock and the game objects are still there. The pointer is null when a test has already
        // deleted the manager.
        ORVEL_DELETE(manager, kMemManager);
        SetTimeManagerInterface(nullptr);
        GameObjectTest::TearDown();
        DelayedCalls().clear();
    }

    // An objectID of 0 stands for the fixture's target, so a call on the null object cannot be
    // scheduled through this helper; the test for that uses CallDelayed directly.
    void Schedule(Probe& probe, float delay, DelayedCallMode mode, float repeatRate = 0.0f, int32_t objectID = 0)
    {
        manager->CallDelayed(RecordCall, objectID != 0 ? objectID : target->GetInstanceID(), delay, &probe, repeatRate,
                             CleanupProbe, mode);
    }
    /// The player loop's passes of one frame with the given number of fixed
    /// steps; the frame count advances first.
    void RunFrame(int fixedSteps)
    {
        // Only the frame count moves here. A test that wants time to pass adds to clock.time
        // itself.
        ++clock.frame;
        manager->Update(kRunAtFrameStart);
        for (int i = 0; i < fixedSteps; ++i)
            manager->Update(kRunInFixedStep);
        manager->Update(kRunInFrame);
        // The frame has two passes of this kind, so a repeating call that is behind can run twice
        // in one RunFrame.
        manager->Update(kRunInFrame);
    }

    DrivenClock clock;
    DelayedCallManager* manager = nullptr;
    GameObject* target = nullptr;
};

TEST_F(DelayedCallTest, EqualTimesRunFirstInFirstOutAndEarlierTimesFirst)
{
    Probe a{"A"}, b{"B"}, c{"C"};
    Schedule(a, 1.0f, kRunInFrame);
    Schedule(b, 1.0f, kRunInFrame);
    Schedule(c, 0.5f, kRunInFrame);
    manager->Update(kRunInFrame);
    EXPECT_TRUE(DelayedCalls().empty()) << "nothing is due yet";
    clock.time += 1.0;
    manager->Update(kRunInFrame);
    // C was due at 10.5, A and B both at 11.0. One pass at 11.0 runs all three, and the tie is
    // settled by the order of scheduling.
    EXPECT_EQ(DelayedCalls(), (Names{"C", "A", "B"}));
    EXPECT_EQ(manager->GetCallCount(), 0u);
    EXPECT_EQ(a.cleanups, 1) << "an entry that ends unrepeated releases its userData";
}

TEST_F(DelayedCallTest, DelayZeroIsDueAtOnceButNotInThePassThatScheduledIt)
{
    Probe later{"later"};
    // The action schedules a call that is due at the very time of the running pass. If that pass
    // took it up, a callback that reschedules itself with no delay would keep the pass from
    // ending.
    Probe first{"first", [&] { Schedule(later, 0.0f, kRunInFrame); }};
    Schedule(first, 0.0f, kRunInFrame);
    manager->Update(kRunInFrame);
    EXPECT_EQ(DelayedCalls(), (Names{"first"}));
    manager->Update(kRunInFrame);
    EXPECT_EQ(DelayedCalls(), (Names{"first", "later"})) << "the clock did not move";
}

TEST_F(DelayedCallTest, ModeBitsChooseThePasses)
{
    Probe fixed{"fixed"}, start{"start"}, script{"script start"};
    Schedule(fixed, 0.0f, kRunInFixedStep);
    Schedule(start, 0.0f, kRunAtFrameStart);
    // The delay of -10 gives a due time of 0.0, ahead of the 10.0 of the others, so this call runs
    // before "start" although it was scheduled later. Any one of its three mode bits is enough,
    // and the frame-start pass comes first.
    Schedule(script, -10.0f, kRunInFixedStep | kRunInFrame | kRunAtFrameStart);
    RunFrame(0);
    EXPECT_EQ(DelayedCalls(), (Names{"script start", "start"})) << "no fixed step in this frame";
    // Only the fixed-step call is left. The first of the two steps runs and removes it, so the
    // second finds nothing.
    RunFrame(2);
    EXPECT_EQ(DelayedCalls(), (Names{"script start", "start", "fixed"}));
}

TEST_F(DelayedCallTest, WaitForNextFrameRunsFirstInTheNextFrame)
{
    Probe probe{"next"};
    Schedule(probe, 0.0f, kRunInFrame | kWaitForNextFrame);
    // Both passes belong to the frame in which the call was scheduled, so it has to wait although
    // its time has come.
    manager->Update(kRunInFrame);
    manager->Update(kRunInFrame);
    EXPECT_TRUE(DelayedCalls().empty());
    RunFrame(0);
    EXPECT_EQ(DelayedCalls(), (Names{"next"}));
}

TEST_F(DelayedCallTest, RepeatingCallCatchesUpOncePerPassAfterAStall)
{
    Probe probe{"tick"};
    // First due at 10.5 and then every 0.5. With the clock at 12.0 four due times have passed, and
    // each run moves the entry on by one interval, not to the present time.
    Schedule(probe, 0.5f, kRunInFrame, 0.5f);
    clock.time += 2.0;
    // Due at +0.5, +1.0, +1.5 and +2.0: one run in each of four passes, two per
    // frame.
    RunFrame(0);
    EXPECT_EQ(DelayedCalls().size(), 2u);
    RunFrame(0);
    EXPECT_EQ(DelayedCalls().size(), 4u);
    RunFrame(0);
    EXPECT_EQ(DelayedCalls().size(), 4u) << "caught up with the clock";
    // At 12.5 one more run is due. The first in-frame pass takes it and the second finds the next
    // due time, 13.0, still ahead.
    clock.time += 0.5;
    RunFrame(0);
    EXPECT_EQ(DelayedCalls().size(), 5u);
    EXPECT_EQ(probe.cleanups, 0) << "a repeating entry keeps its userData";
    EXPECT_EQ(manager->GetCallCount(), 1u);
    // Clearing the schedule ends the repeat, and that is when its userData is released.
    manager->ClearAll();
    EXPECT_EQ(probe.cleanups, 1);
}

TEST_F(DelayedCallTest, NegativeRateWithWaitForNextFrameRunsOncePerFrameUntilCancelled)
{
    Probe poll{"poll"};
    // A negative rate still repeats here. The wait bit holds for each repeat too, so the second
    // in-frame pass of a frame does not run it again: three frames, three runs.
    Schedule(poll, 0.0f, kRunInFrame | kWaitForNextFrame, -1.0f);
    for (int i = 0; i < 3; ++i)
        RunFrame(1);
    EXPECT_EQ(DelayedCalls().size(), 3u);
    // The clean-up happens inside the cancel call, not at the next pass.
    manager->CancelCalls(target->GetInstanceID(), RecordCall);
    EXPECT_EQ(poll.cleanups, 1);
    RunFrame(1);
    EXPECT_EQ(DelayedCalls().size(), 3u);
}

TEST_F(DelayedCallTest, DestroyedTargetDropsTheCallAndCleansUpOnce)
{
    Probe probe{"gone"};
    Schedule(probe, 1.0f, kRunInFrame);
    // The manager was given an instance ID, not a pointer, so after this the due entry finds no
    // object. It is dropped without a call, but its userData is still released.
    DestroyGameObjectAndComponents(target);
    clock.time += 1.0;
    RunFrame(0);
    RunFrame(0);
    EXPECT_TRUE(DelayedCalls().empty());
    EXPECT_EQ(probe.cleanups, 1);
    EXPECT_EQ(manager->GetCallCount(), 0u);
}

TEST_F(DelayedCallTest, ACallbackThatCancelsTheNextEntryDoesNotBreakThePass)
{
    GameObject* other = NewGameObject("Other");
    Probe b{"B"}, c{"C"};
    // B follows A directly at the same due time, so its entry disappears while the pass is still
    // at A. The pass has to go on to C without using the removed entry.
    Probe a{"A", [&] { manager->CancelCalls(other->GetInstanceID(), RecordCall); }};
    Schedule(a, 1.0f, kRunInFrame);
    Schedule(b, 1.0f, kRunInFrame, 0.0f, other->GetInstanceID());
    Schedule(c, 1.0f, kRunInFrame);
    clock.time += 1.0;
    manager->Update(kRunInFrame);
    EXPECT_EQ(DelayedCalls(), (Names{"A", "C"}));
    EXPECT_EQ(b.cleanups, 1);
}

TEST_F(DelayedCallTest, ACallbackThatCancelsItsOwnRepeatStopsIt)
{
    Probe probe{"once"};
    // The entry is cancelled while its own callback runs. The pass must neither put it back for
    // the next interval nor clean it up a second time.
    probe.action = [&] { manager->CancelCalls(target->GetInstanceID(), RecordCall); };
    Schedule(probe, 0.0f, kRunInFrame, 0.25f);
    RunFrame(0);
    RunFrame(0);
    EXPECT_EQ(DelayedCalls(), (Names{"once"}));
    EXPECT_EQ(probe.cleanups, 1);
}

TEST_F(DelayedCallTest, CancellingByFilterByEitherCallbackAndForUnknownObjects)
{
    Probe keep{"keep"}, drop{"drop"}, other{"other"};
    Schedule(keep, 1.0f, kRunInFrame);
    Schedule(drop, 1.0f, kRunInFrame);
    manager->CallDelayed(OtherCall, target->GetInstanceID(), 1.0f, &other, 0.0f, CleanupProbe, kRunInFrame);

    // An ID without any scheduled calls matches nothing, so all three entries stay.
    manager->CancelCalls(-999999, RecordCall);
    manager->CancelCallsOfEither(-999999, RecordCall, OtherCall);
    EXPECT_EQ(manager->GetCallCount(), 3u);

    // Keep and drop share object and callback, so only the filter separates them.
    manager->CancelCalls(target->GetInstanceID(), RecordCall, AcceptNamed, const_cast<char*>("drop"));
    EXPECT_EQ(manager->GetCallCount(), 2u);
    EXPECT_EQ(drop.cleanups, 1);
    EXPECT_EQ(keep.cleanups, 0);

    // A null second callback matches no entry: the RecordCall entry of the same object survives.
    manager->CancelCallsOfEither(target->GetInstanceID(), OtherCall, nullptr);
    EXPECT_EQ(manager->GetCallCount(), 1u);
    EXPECT_EQ(other.cleanups, 1);

    clock.time += 1.0;
    RunFrame(0);
    EXPECT_EQ(DelayedCalls(), (Names{"keep"}));
}

TEST_F(DelayedCallTest, NullObjectAndNullUserDataAreHarmless)
{
    Probe probe{"null object"};
    // ID 0 leads to no object, so the entry ends as it does for a destroyed target: no call, one
    // clean-up.
    manager->CallDelayed(RecordCall, 0, 0.0f, &probe, 0.0f, CleanupProbe, kRunInFrame);
    // CleanupProbe writes through its argument, so ClearAll below must leave out the clean-up when
    // userData is null.
    manager->CallDelayed(OtherCall, target->GetInstanceID(), 5.0f, nullptr, 0.0f, CleanupProbe, kRunInFrame);
    RunFrame(0);
    EXPECT_TRUE(DelayedCalls().empty());
    EXPECT_EQ(probe.cleanups, 1);
    manager->ClearAll();
    EXPECT_EQ(manager->GetCallCount(), 0u);
}

TEST_F(DelayedCallTest, ClearingAndDestroyingTheManagerCleanUpEveryEntry)
{
    Probe a{"A"}, b{"B"};
    Schedule(a, 3.0f, kRunInFrame, 1.0f);
    Schedule(b, 4.0f, kRunInFrame);
    manager->ClearAll();
    EXPECT_EQ(a.cleanups, 1);
    EXPECT_EQ(b.cleanups, 1);

    Schedule(a, 3.0f, kRunInFrame);
    EXPECT_EQ(&GetDelayedCallManager(), manager);
    // The destructor releases what is still scheduled. That is the second clean-up of a, after the
    // one from ClearAll.
    ORVEL_DELETE(manager, kMemManager);
    // Keeps TearDown from asking the deleted manager for its count and from deleting it again.
    manager = nullptr;
    EXPECT_EQ(a.cleanups, 2);
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kDelayedCallManager), nullptr);
}

TEST_F(DelayedCallTest, DestroyObjectDelayedDestroysAfterTheDelayAndIgnoresNull)
{
    GameObject* doomed = NewGameObject("Doomed");
    // The ID is kept because the pointer cannot be used once the object is gone; the lookup then
    // tells whether it still exists.
    const int32_t doomedID = doomed->GetInstanceID();
    DestroyObjectDelayed(doomed, 1.0f);
    DestroyObjectDelayed(nullptr, 0.0f);
    // The clock still stands at 10.0 and the destruction is due at 11.0, so a whole frame of
    // passes leaves the object alone.
    RunFrame(1);
    EXPECT_NE(InstanceIDMap::Lookup(doomedID), nullptr);
    clock.time += 1.0;
    RunFrame(0);
    EXPECT_EQ(InstanceIDMap::Lookup(doomedID), nullptr);
    // The null request left no entry behind either.
    EXPECT_EQ(manager->GetCallCount(), 0u);
}

}  // namespace
