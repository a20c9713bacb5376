// The run loop on the simulated clock: fire order, repeats, next-turn delayed calls and modes.
#include "Platform/Foundation/NSRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Schedules callbacks on the main run loop, turns it by hand and compares what was fired and when.
// The simulated clock makes the times exact and spares real waiting. The loop is shared by the
// whole process, so the fixture resets it before and after each of its tests; that also drops
// callbacks which hold a pointer to the fixture.
class NSRunLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop = NSRunLoop::mainRunLoop();
        loop->Reset();
        loop->SetClockMode(NSRunLoop::kClockSimulated);
    }
    void TearDown() override { loop->Reset(); }
    NSRunLoop* loop = nullptr;
    std::vector<std::string> fired;
};

TEST_F(NSRunLoopTest, TimersFireByTimeThenByOrderOfScheduling)
{
    loop->AddTimer([this]() { fired.push_back("late"); }, 0.5, 0.0, NSDefaultRunLoopMode);
    loop->AddTimer([this]() { fired.push_back("tie-first"); }, 0.25, 0.0, NSDefaultRunLoopMode);
    loop->AddTimer([this]() { fired.push_back("tie-second"); }, 0.25, 0.0, NSDefaultRunLoopMode);

    // Both timers due at 0.25 fire in this single turn; the one at 0.5 is left for the next.
    EXPECT_TRUE(loop->RunOnce(NSDefaultRunLoopMode, true));
    EXPECT_DOUBLE_EQ(0.25, loop->GetTime()) << "the simulated clock jumps to the next fire time";
    EXPECT_EQ((std::vector<std::string>{"tie-first", "tie-second"}), fired);
    EXPECT_TRUE(loop->RunOnce(NSDefaultRunLoopMode, true));
    EXPECT_EQ(3u, fired.size());
    EXPECT_FALSE(loop->RunOnce(NSDefaultRunLoopMode, true)) << "nothing left";
}

TEST_F(NSRunLoopTest, RepeatingTimerFollowsItsIntervalAndCanBeRemovedFromItsCallback)
{
    std::vector<double> times;
    // Captured by reference, because the ID is known only after AddTimer has returned, while the
    // callback needs it later.
    NSRunLoop::TimerID timer = 0;
    timer = loop->AddTimer(
        [&]() {
            times.push_back(loop->GetTime());
            if (times.size() == 2)
                loop->SetTimerInterval(timer, 0.5);
            if (times.size() == 4)
                loop->RemoveTimer(timer);
        },
        0.1, 0.1, NSRunLoopCommonModes);
    // Ends once the callback has removed the timer, as RunOnce returns false with nothing left to
    // fire.
    while (loop->RunOnce(NSDefaultRunLoopMode, true)) {
    }
    ASSERT_EQ(4u, times.size());
    EXPECT_NEAR(0.1, times[0], 1e-9);
    EXPECT_NEAR(0.2, times[1], 1e-9);
    EXPECT_NEAR(0.3, times[2], 1e-9) << "the fire time already scheduled stays";
    // The interval changes during the fire at 0.2, when 0.3 is already set; the new 0.5 counts
    // from there, giving 0.8.
    EXPECT_NEAR(0.8, times[3], 1e-9);
    EXPECT_FALSE(loop->HasTimer(timer));
}

TEST_F(NSRunLoopTest, DelayedCallOfZeroRunsOnTheNextTurnNotTheCurrentOne)
{
    loop->PerformAfterDelay(
        [this]() {
            fired.push_back("first");
            // Due at the same simulated instant as the call that schedules it, so only the rule of
            // the next turn holds it back.
            loop->PerformAfterDelay([this]() { fired.push_back("next turn"); }, 0.0);
        },
        0.0);
    loop->RunOnce(NSDefaultRunLoopMode, false);
    EXPECT_EQ((std::vector<std::string>{"first"}), fired);
    loop->RunOnce(NSDefaultRunLoopMode, false);
    EXPECT_EQ((std::vector<std::string>{"first", "next turn"}), fired);
}

TEST_F(NSRunLoopTest, TimersFireOnlyInTheirModes)
{
    loop->AddTimer([this]() { fired.push_back("common"); }, 0.0, 0.0, NSRunLoopCommonModes);
    loop->AddTimer([this]() { fired.push_back("default"); }, 0.0, 0.0, NSDefaultRunLoopMode);
    loop->AddTimer([this]() { fired.push_back("tracking"); }, 0.0, 0.0, UITrackingRunLoopMode);

    loop->RunOnce(UITrackingRunLoopMode, false);
    // The default-mode timer is due as well but stays pending; the turn in default mode below
    // fires it, and the one-shot common timer does not fire again.
    EXPECT_EQ((std::vector<std::string>{"common", "tracking"}), fired);
    loop->RunOnce(NSDefaultRunLoopMode, false);
    EXPECT_EQ((std::vector<std::string>{"common", "tracking", "default"}), fired);
}

TEST_F(NSRunLoopTest, StopEndsRunBetweenTimers)
{
    // Both timers are due at 1.0, so the stop must take effect between two timers of the same
    // instant.
    loop->AddTimer([this]() { fired.push_back("a"); loop->Stop(); }, 1.0, 0.0, NSDefaultRunLoopMode);
    loop->AddTimer([this]() { fired.push_back("b"); }, 1.0, 0.0, NSDefaultRunLoopMode);
    loop->Run();
    EXPECT_EQ((std::vector<std::string>{"a"}), fired);
    EXPECT_TRUE(loop->IsStopRequested());
}

TEST(NSRunLoopRealClock, WaitsForTheNextTimer)
{
    NSRunLoop* loop = NSRunLoop::mainRunLoop();
    loop->Reset();
    loop->SetClockMode(NSRunLoop::kClockRealTime);
    bool fired = false;
    double start = loop->GetTime();
    loop->PerformAfterDelay([&]() { fired = true; }, 0.02);
    EXPECT_TRUE(loop->RunOnce(NSDefaultRunLoopMode, true));
    EXPECT_TRUE(fired);
    // Only the lower bound is checked, since a busy machine may wake later.
    EXPECT_GE(loop->GetTime() - start, 0.02);
    // No fixture cleans up here, so the test resets the shared loop itself.
    loop->Reset();
}
}
