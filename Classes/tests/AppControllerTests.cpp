// The application controller without a launched engine: the display link's frame interval
// from the target frame rate, resigning and resuming, and the notifications it re-posts.
#include "Classes/Orvel/ShellState.h"
#include "Classes/UI/OrvelAppController.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/QuartzCore/CADisplayLink.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Drives an application controller through its delegate methods and reads the results from the
// display link, pause state, frame count, captured trace and a posted notification. SetUp makes a
// new shared application with the fixture's controller as its delegate. The run loop, shell state,
// pause state and target frame rate outlive a test, so the fixture puts them back to keep one test
// from steering the next.
class AppControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::mainRunLoop()->Reset();
        application = UIApplication::CreateSharedApplication(PlatformOptions());
        application->setDelegate(&controller);
        ResetShellState();
        SetPlayerPause(kPlayerRunning);
    }
    void TearDown() override
    {
        application->setDelegate(nullptr);
        UIApplication::DestroySharedApplication();
        NSRunLoop::mainRunLoop()->Reset();
        ResetShellState();
        SetPlayerPause(kPlayerRunning);
        // The frame interval test ends with a rate of 7, which would otherwise carry over to later
        // tests.
        SetTargetFrameRate(-1);
    }
    UIApplication* application = nullptr;
    OrvelAppController controller;
};

TEST_F(AppControllerTest, FrameIntervalFollowsTheTargetFrameRateAtStartAndAfterChanges)
{
    // Positive rates give 60 / fps cut to a whole number, with 1 as the least: 25 gives 2.4, so 2;
    // 7 gives 8.57, so 8; 120 gives 0.5, raised to 1. For 0 and -1 the path matters: 2 when the
    // link is created, 1 when the rate changes later.
    struct Case {
        int fps;
        int atStart;
        int afterChange;
    } cases[] = {{0, 2, 1}, {-1, 2, 1}, {60, 1, 1}, {30, 2, 2}, {20, 3, 3},
                 {25, 2, 2}, {45, 1, 1}, {120, 1, 1}, {7, 8, 8}};
    for (const Case& c : cases) {
        OrvelAppController fresh;
        application->setDelegate(&fresh);
        SetTargetFrameRate(c.fps);
        fresh.createDisplayLink();
        ASSERT_NE(nullptr, fresh.displayLink());
        EXPECT_EQ(c.atStart, fresh.displayLink()->frameInterval()) << "start with " << c.fps;
        // The rate already is c.fps here, so it moves to 60 first to make the second call a real
        // change.
        SetTargetFrameRate(60);
        SetTargetFrameRate(c.fps);
        EXPECT_EQ(c.afterChange, fresh.displayLink()->frameInterval()) << "change to " << c.fps;
        // The local controller is about to go out of scope and must not stay the application's
        // delegate.
        application->setDelegate(&controller);
    }
}

TEST_F(AppControllerTest, ResigningBeforeTheFirstStartOnlyMarksIt)
{
    testing::internal::CaptureStdout();
    controller.applicationWillResignActive(application);
    std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ("-> applicationWillResignActive()\n", trace);
    EXPECT_TRUE(gShellState.didResignActive);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
}

TEST_F(AppControllerTest, ResigningPausesAfterOneFrameAndActivationResumes)
{
    // Selects the path that runs a frame and pauses; with the flag reset, as in the test above,
    // resigning only sets the mark.
    gShellState.appReady = true;
    unsigned frames = GetPlayerLoopFrameCount();
    testing::internal::CaptureStdout();
    controller.applicationWillResignActive(application);
    controller.repaintDisplayLink();
    controller.applicationDidBecomeActive(application);
    std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ("-> applicationWillResignActive()\n-> applicationDidBecomeActive()\n", trace);
    EXPECT_EQ(frames + 1, GetPlayerLoopFrameCount()) << "one frame on resign, none on a tick while resigned";
    EXPECT_FALSE(gShellState.didResignActive);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_FALSE(NSRunLoop::mainRunLoop()->RunOnce(NSDefaultRunLoopMode, false)) << "no second start is scheduled";
}

TEST_F(AppControllerTest, OpenURLPostsOnlyTheValuesGiven)
{
    NSUserInfo posted;
    const void* sender = nullptr;
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [&](const NSNotification& notification) {
            posted = notification.userInfo;
            sender = notification.object;
        },
        kOrvelOnOpenURL, nullptr);
    EXPECT_TRUE(controller.applicationOpenURL(application, "orvel://open", nullptr, "note"));
    // The observer writes to two locals by reference, so it has to go before they do.
    NSNotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ((NSUserInfo{{"url", "orvel://open"}, {"annotation", "note"}}), posted);
    EXPECT_EQ(&controller, sender);
}

TEST_F(AppControllerTest, SupportsAllFourInterfaceOrientations)
{
    // The four orientation bits 1 to 4 of UIKit's mask: 2 + 4 + 8 + 16 = 30.
    EXPECT_EQ(30u, controller.applicationSupportedInterfaceOrientationsForWindow(application, nullptr));
}
}
