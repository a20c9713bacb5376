// The time manager on an injected clock: the first frames after a reset, the clamps of slow and
// instant frames, time scale, fixed steps against the frame clock, level loads and the checks.
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

namespace {

// The reading, in seconds, that ManualClock returns. It outlives a single test, so SetUp puts it
// back to 100 before the next one.
double s_ManualNow = 0;
double ManualClock() { return s_ManualNow; }

// Gives each test a new manager whose time moves only when the test advances s_ManualNow.
class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_ManualNow = 100.0;
        SetTimeManagerClock(ManualClock);
        // Built after the clock is installed, because construction already takes the real-time
        // origin from it: 100 here.
        time = new TimeManager(kMemBaseObject);
    }
    void TearDown() override
    {
        delete time;
        SetTimeManagerClock(nullptr);
    }
    // One frame `seconds` after the previous one.
    void Frame(double seconds)
    {
        s_ManualNow += seconds;
        time->Update();
    }
    // Runs the fixed steps due after a Frame and returns their number. The loop has to go on until
    // StepFixedTime returns false, as that call also hands the current time back to the frame
    // clock. It expects the 0.02 step, so it does not suit a test that sets another.
    int FixedSteps()
    {
        int steps = 0;
        while (time->StepFixedTime())
        {
            EXPECT_TRUE(time->IsInFixedStep());
            EXPECT_FLOAT_EQ(0.02f, time->GetDeltaTime());
            EXPECT_DOUBLE_EQ(time->GetFixedTime().curTime, time->GetCurTime());
            ++steps;
        }
        EXPECT_FALSE(time->IsInFixedStep());
        EXPECT_DOUBLE_EQ(time->GetDynamicTime().curTime, time->GetCurTime());
        return steps;
    }
    TimeManager* time = nullptr;
};

} // namespace

TEST_F(TimeManagerTest, TheFirstFramesAfterAResetKeepTimeThenStepThenMeasure)
{
    time->SetTimeScale(2.0f);
    Frame(0.5);
    EXPECT_DOUBLE_EQ(0.0, time->GetCurTime());
    EXPECT_FLOAT_EQ(0.02f, time->GetDeltaTime());
    // Half a second passes, but this frame advances by the 0.02 step times the scale of 2, giving
    // 0.04.
    Frame(0.5);
    EXPECT_NEAR(0.04, time->GetCurTime(), 1e-6);
    // Measured from the sync step, at twice the real rate.
    Frame(0.1);
    EXPECT_NEAR(0.24, time->GetCurTime(), 1e-5);
    EXPECT_NEAR(0.2, time->GetDeltaTime(), 1e-5);
    EXPECT_EQ(3, time->GetFrameCount());
    EXPECT_EQ(3, time->GetRenderedFrameCount());
}

TEST_F(TimeManagerTest, SlowFramesAreClampedAndInstantFramesStillAdvance)
{
    // Two frames use up the held one and the fixed 0.02 one, so the next is the first to be
    // measured.
    Frame(0);
    Frame(0);
    double start = time->GetCurTime();
    Frame(2.0);
    EXPECT_NEAR(start + 1.0 / 3.0, time->GetCurTime(), 1e-6);
    // The next frame measures from the end of the slow one: no catching up.
    Frame(0.05);
    EXPECT_NEAR(start + 1.0 / 3.0 + 0.05, time->GetCurTime(), 1e-6);
    EXPECT_NEAR(0.05, time->GetRealtimeDelta(), 1e-9);
    // With no time passed the delta is still a tiny positive number, so dividing by it stays
    // possible.
    Frame(0.0);
    EXPECT_NEAR(0.00001, time->GetDeltaTime(), 1e-9);
    EXPECT_GT(time->GetDeltaTime(), 0.0f);
}

TEST_F(TimeManagerTest, SmoothedDeltaStartsAtTheFirstMeasuredDelta)
{
    Frame(0);
    Frame(0);
    Frame(0.1);
    EXPECT_NEAR(0.1, time->GetSmoothDeltaTime(), 1e-6);
    Frame(0.2);
    float smoothed = time->GetSmoothDeltaTime();
    EXPECT_GT(smoothed, 0.1f);
    EXPECT_LT(smoothed, 0.2f);
}

TEST_F(TimeManagerTest, SteadyFramesRunTwoOrThreeFixedStepsAveragingTwoAndAHalf)
{
    Frame(0.05);
    EXPECT_EQ(1, FixedSteps()); // the step right after the reset
    // This frame's steps are run but not counted, as it advances by 0.02 and not by the steady
    // 0.05.
    Frame(0.05);
    FixedSteps();
    int total = 0;
    const int frames = 40;
    for (int i = 0; i < frames; ++i)
    {
        Frame(0.05);
        int steps = FixedSteps();
        EXPECT_TRUE(steps == 2 || steps == 3) << steps;
        total += steps;
    }
    // 0.05 / 0.02 is 2.5 steps a frame; the tolerance allows a total of 98 to 102 over 40 frames.
    EXPECT_NEAR(2.5, double(total) / frames, 0.05);
    EXPECT_LE(time->GetDynamicTime().curTime - time->GetFixedTime().curTime, 0.02 + 1e-9);
}

TEST_F(TimeManagerTest, TimeScaleZeroStopsTimeAndFixedSteps)
{
    time->SetTimeScale(0.0f);
    Frame(0.1);
    // The step after a reset runs even at scale zero; later frames add no time and so no steps.
    EXPECT_EQ(1, FixedSteps());
    for (int i = 0; i < 5; ++i)
    {
        Frame(0.1);
        EXPECT_EQ(0, FixedSteps());
    }
    EXPECT_DOUBLE_EQ(0.0, time->GetCurTime());
    EXPECT_FLOAT_EQ(0.0f, time->GetDeltaTime());
    // A zero delta gives an inverse of 1 instead of a division by zero.
    EXPECT_FLOAT_EQ(1.0f, time->GetInverseDeltaTime());
}

TEST_F(TimeManagerTest, ALevelLoadKeepsOneFrameThenStepsAndCountsFromTheLoad)
{
    for (int i = 0; i < 5; ++i)
        Frame(0.1);
    double atLoad = time->GetCurTime();
    time->DidLoadLevel();
    Frame(0.1);
    EXPECT_DOUBLE_EQ(atLoad, time->GetCurTime());
    EXPECT_DOUBLE_EQ(0.0, time->GetTimeSinceLevelLoad());
    Frame(0.1);
    EXPECT_NEAR(atLoad + 0.02, time->GetCurTime(), 1e-6);
    EXPECT_NEAR(0.02, time->GetTimeSinceLevelLoad(), 1e-6);
    // A sync makes the next frame advance by 0.02 whatever the clock says, so the 5 seconds take
    // the time since the load from 0.02 to 0.04.
    time->RequestSync();
    Frame(5.0);
    EXPECT_NEAR(0.04, time->GetTimeSinceLevelLoad(), 1e-6);
}

TEST_F(TimeManagerTest, ConsistencyClampsTheFixedStepAndRaisesTheMaximum)
{
    // A step of 0 or below rises to 0.0001 and one of 20 drops to 10. The maximum is then raised
    // to at least the clamped step: 0.33 becomes 10, and 0.01 becomes 0.02.
    struct Case {
        float fixed, maximum, expectedFixed, expectedMaximum;
    } cases[] = {
        {0.0f, 0.33f, 0.0001f, 0.33f},
        {-1.0f, 0.33f, 0.0001f, 0.33f},
        {20.0f, 0.33f, 10.0f, 10.0f},
        {0.02f, 0.01f, 0.02f, 0.02f},
        {0.02f, 0.5f, 0.02f, 0.5f},
    };
    for (const Case& c : cases)
    {
        time->SetFixedDeltaTime(c.fixed);
        time->SetMaximumAllowedTimestep(c.maximum);
        time->CheckConsistency();
        EXPECT_FLOAT_EQ(c.expectedFixed, time->GetFixedDeltaTime()) << c.fixed;
        EXPECT_FLOAT_EQ(c.expectedMaximum, time->GetMaximumAllowedTimestep()) << c.fixed;
    }
}

TEST_F(TimeManagerTest, RealTimeCountsFromTheReset)
{
    s_ManualNow += 3.0;
    // Real time follows the clock without an Update in between.
    EXPECT_DOUBLE_EQ(3.0, time->GetRealtime());
    time->ResetTime();
    EXPECT_DOUBLE_EQ(0.0, time->GetRealtime());
}
