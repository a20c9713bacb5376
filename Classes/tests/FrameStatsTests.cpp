// The frame statistics the shell keeps from each present, over 100 frames of the player loop on
// the OpenGL ES device: the loop's timings arrive, and a report's timings fit in the time its
// frames took (each report carries the render time of the frame before it).
#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/PluginBase/OrvelFrameStats.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerShellInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {
// Work that takes a measurable time.
void Spin()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    while (std::chrono::steady_clock::now() < end) {
    }
}

uint64_t TimingSum(const OrvelFrameStats& stats)
{
    return stats.fixedBehaviourUpdateTime + stats.physicsTime + stats.behaviourUpdateTime + stats.delayedCallTime +
           stats.skinningTime + stats.animationTime + stats.renderTime;
}

class FrameStatsTest : public ShellViewTest {
protected:
    void SetUp() override
    {
        StartApplication(Profile("iphone5s"));
        controller->LaunchViews();
        ASSERT_TRUE(controller->StartGraphics());
        PlayerLoopEngineHooks& hooks = GetPlayerLoopEngineHooks();
        hooks.BehaviourUpdate = Spin;
        hooks.LateBehaviourUpdate = Spin;
        hooks.DelayedCalls = [](DelayedCallMode) { Spin(); };
        hooks.SkinnedMeshUpdate = Spin;
        hooks.RenderCameras = Spin;
        // Earlier frames of the process leave their render time for the next report.
        GetFrameProfileStats() = FrameProfileStats();
    }
    void TearDown() override
    {
        GetPlayerLoopEngineHooks() = PlayerLoopEngineHooks();
        ShellViewTest::TearDown();
    }
};

TEST_F(FrameStatsTest, EachPresentHandsTheShellTheFramesTimings)
{
    const int kFrames = 100;
    std::vector<uint64_t> starts, ends;
    std::vector<OrvelFrameStats> reports;
    for (int frame = 0; frame < kFrames; ++frame) {
        starts.push_back(GetProfileTicks());
        PlayerLoop();
        ends.push_back(GetProfileTicks());
        reports.push_back(GetShellFrameStats());
    }
    const OrvelFrameStats& last = reports.back();
    EXPECT_LT(0u, last.behaviourUpdateTime);
    EXPECT_LT(0u, last.delayedCallTime);
    EXPECT_LT(0u, last.skinningTime);
    EXPECT_LT(0u, last.renderTime);
    // The first report has no render time of a frame before it.
    EXPECT_EQ(0u, reports[0].renderTime);
    for (int frame = 1; frame < kFrames; ++frame) {
        const OrvelFrameStats& report = reports[size_t(frame)];
        EXPECT_LE(TimingSum(report), ends[size_t(frame)] - starts[size_t(frame - 1)]) << "frame " << frame;
        // The frame's own passes ran within the frame.
        EXPECT_LE(TimingSum(report) - report.renderTime, ends[size_t(frame)] - starts[size_t(frame)])
            << "frame " << frame;
        EXPECT_LE(report.renderTime, ends[size_t(frame - 1)] - starts[size_t(frame - 1)]) << "frame " << frame;
    }
}
}
