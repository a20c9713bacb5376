// Display-link ticks on the simulated clock: refresh boundaries, the frame interval, pausing,
// the device's simulated clock following the ticks, and the application's frame limit counting
// ticks.
#include "Platform/Device/DeviceClock.h"
#include "Platform/QuartzCore/CADisplayLink.h"
#include "Platform/QuartzCore/CAEAGLLayer.h"
#include "Platform/UIKit/UIApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Runs display links on the main run loop in simulated time, so that tick times can be compared
// with exact refresh times. The tests share that loop, hence the reset before and after each one,
// and the shared application is destroyed because some tests create it. Run makes a number of loop
// turns, and the expected counts rely on one timer firing per turn. The layer test at the end uses
// none of this.
class CADisplayLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop = NSRunLoop::mainRunLoop();
        loop->Reset();
        loop->SetClockMode(NSRunLoop::kClockSimulated);
    }
    void TearDown() override
    {
        UIApplication::DestroySharedApplication();
        loop->Reset();
    }
    void Run(int turns)
    {
        for (int i = 0; i < turns; ++i)
            loop->RunOnce(NSDefaultRunLoopMode, true);
    }
    NSRunLoop* loop = nullptr;
};

TEST_F(CADisplayLinkTest, TicksEveryFrameIntervalRefreshesFromTheNextRefresh)
{
    std::vector<double> ticks;
    // Declared after the vector it captures, so the link is destroyed first and takes its timer
    // off the loop.
    std::unique_ptr<CADisplayLink> link(CADisplayLink::displayLinkWithTarget([&]() { ticks.push_back(loop->GetTime()); }));
    link->setFrameInterval(2);
    // An empty timer brings the loop's clock to 5 ms, so the link is added between two refreshes.
    loop->PerformAfterDelay([]() {}, 0.005);
    Run(1);
    link->addToRunLoop(loop, NSRunLoopCommonModes);
    Run(3);
    ASSERT_EQ(3u, ticks.size());
    EXPECT_NEAR(1.0 / 60, ticks[0], 1e-9) << "the first refresh after 5 ms";
    EXPECT_NEAR(3.0 / 60, ticks[1], 1e-9);
    EXPECT_NEAR(5.0 / 60, ticks[2], 1e-9);
    EXPECT_DOUBLE_EQ(ticks[2], link->timestamp());

    // The interval becomes 1, but the tick at refresh 7 was scheduled with the old interval of 2;
    // the new one counts from there, giving refresh 8.
    link->setFrameInterval(0);
    EXPECT_EQ(1, link->frameInterval());
    Run(2);
    EXPECT_NEAR(7.0 / 60, ticks[3], 1e-9) << "the tick already due keeps its time";
    EXPECT_NEAR(8.0 / 60, ticks[4], 1e-9);
}

TEST_F(CADisplayLinkTest, PausedAndInvalidatedLinksDoNotCallTheTarget)
{
    int calls = 0;
    std::unique_ptr<CADisplayLink> link(CADisplayLink::displayLinkWithTarget([&]() { ++calls; }));
    link->addToRunLoop(loop, NSDefaultRunLoopMode);
    Run(2);
    link->setPaused(true);
    // The link's timer stays on the loop while paused, so it is Fire that drops these ticks.
    Run(2);
    EXPECT_EQ(2, calls);
    link->setPaused(false);
    link->invalidate();
    // Adding an invalidated link does nothing, which leaves the loop without a timer to run.
    link->addToRunLoop(loop, NSDefaultRunLoopMode);
    EXPECT_FALSE(loop->RunOnce(NSDefaultRunLoopMode, true));
    EXPECT_EQ(2, calls);
}

TEST_F(CADisplayLinkTest, TicksMoveTheSimulatedDeviceClockToTheirRefreshAndItStandsStillBetween)
{
    PlatformOptions options;
    UIApplication::CreateSharedApplication(options);
    std::vector<uint64_t> seen;
    std::unique_ptr<CADisplayLink> link(
        CADisplayLink::displayLinkWithTarget([&]() { seen.push_back(Device::GetAbsoluteTime()); }));
    link->setFrameInterval(2);
    link->addToRunLoop(loop, NSRunLoopCommonModes);
    bool timerFired = false;
    uint64_t atTimer = 0;
    // 0.07 s lies between refresh 4 (0.0667 s) and refresh 5 (0.0833 s), so this timer runs after
    // the tick at refresh 3 and before the one at 5.
    loop->PerformAfterDelay([&]() { timerFired = true; atTimer = Device::GetAbsoluteTime(); }, 0.07);
    Run(3);
    ASSERT_TRUE(timerFired);
    EXPECT_EQ(3u, Device::GetSimulatedClockRefresh()) << "ticks at refreshes 1 and 3, then the timer";
    EXPECT_EQ(50000000ull, atTimer) << "the timer between ticks sees the last tick's time";
    Run(1);
    // Refreshes 1, 3 and 5 in nanoseconds, rounded down: 5 * 1000000000 / 60 gives 83333333.
    const std::vector<uint64_t> expected = {16666666ull, 50000000ull, 83333333ull};
    EXPECT_EQ(expected, seen) << "each frame sees exactly its frame interval pass after the first";

    UIApplication::DestroySharedApplication();
    options.realTime = true;
    UIApplication::CreateSharedApplication(options);
    EXPECT_GT(Device::GetAbsoluteTime(), 83333333ull) << "-realtime: the real clock";
}

TEST_F(CADisplayLinkTest, EachTickCountsTowardsTheApplicationsFrameLimit)
{
    PlatformOptions options;
    options.frames = 4;
    UIApplication* application = UIApplication::CreateSharedApplication(options);
    int calls = 0;
    std::unique_ptr<CADisplayLink> link(CADisplayLink::displayLinkWithTarget([&]() { ++calls; }));
    link->addToRunLoop(loop, NSRunLoopCommonModes);
    // Returns once the limit of four refreshes is reached. A tick calls the target before it is
    // counted, so the fourth call still happens.
    application->RunMainLoop();
    EXPECT_EQ(4, calls);
    EXPECT_EQ(4u, application->GetDisplayRefreshCount());
}

TEST(CAEAGLLayerTest, PixelSizeIsRoundedPointsTimesScale)
{
    CAEAGLLayer layer;
    // Rounding comes before scaling: 567.6 becomes 568 and then 1136, while scaling first would
    // give 1135.2 and a height of 1135.
    layer.setBounds(CGRectMake(0, 0, 320.4f, 567.6f));
    layer.setContentsScale(2.0f);
    EXPECT_EQ(640u, layer.GetDrawableWidth());
    EXPECT_EQ(1136u, layer.GetDrawableHeight());
}
}
