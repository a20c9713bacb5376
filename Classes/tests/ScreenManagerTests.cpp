// The screen manager between the engine and the shell: the engine's screen size from the view
// and from requests, requested sizes kept along the orientation's long side, the actual
// orientation from the view's shape, and the sleep timeout over the idle timer.
#include "Classes/Orvel/DeviceInfo.h"
#include "Classes/Orvel/ScreenManagerIPhone.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace {
// The screen manager is one object shared by the whole process, so a fresh default is assigned
// before and after each test. Without this, a size or orientation requested in one test would
// still hold in the next.
class ScreenManagerTest : public ::testing::Test {
protected:
    void SetUp() override { GetScreenManagerIPhone() = ScreenManagerIPhone(); }
    void TearDown() override { GetScreenManagerIPhone() = ScreenManagerIPhone(); }
    // Turns the two output parameters into a pair, so that one assertion compares width and height
    // together and prints both when it fails.
    static std::pair<int, int> Wanted()
    {
        int width = 0, height = 0;
        GetScreenManagerIPhone().GetWantedRenderingSize(width, height);
        return {width, height};
    }
};

TEST_F(ScreenManagerTest, WithoutARequestTheScreenIsTheViewsPixelSize)
{
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    // The third argument is the view's orientation. No rendering size has been set here, so the
    // surface's own 640 x 1136 is what the screen reports.
    EXPECT_EQ(640, screen.SetSystemSurfaceSize(640, 1136, 1));
    EXPECT_EQ(1136, screen.GetHeight());
    EXPECT_EQ(std::make_pair(640, 1136), Wanted());
    Resolution current = screen.GetCurrentResolution();
    EXPECT_EQ(640, current.width);
    EXPECT_EQ(60, current.refreshRate);
    EXPECT_FLOAT_EQ(GetDeviceDPI(), screen.GetDPI());
    // Rules out the equality above passing with zero on both sides.
    EXPECT_LT(0.0f, screen.GetDPI());
}

TEST_F(ScreenManagerTest, TheActualOrientationFollowsTheViewsShape)
{
    // A view orientation that agrees with the shape is kept: 1 and 2 when taller than wide, 3 and
    // 4 when wider. Otherwise the result is a quarter turn, always in the same sense: 1 becomes 3,
    // 3 becomes 2, 2 becomes 4 and 4 becomes 1. For example, 960 x 640 in 1 gives 3, while 640 x
    // 960 in 3 gives 2, not 1.
    struct Case {
        unsigned width, height;
        int viewOrientation;
        int actual;
    } cases[] = {{640, 960, 1, 1}, {960, 640, 1, 3}, {960, 640, 2, 4}, {640, 960, 2, 2},
                 {960, 640, 3, 3}, {640, 960, 3, 2}, {640, 960, 4, 1}, {960, 640, 4, 4}};
    for (const Case& c : cases) {
        GetScreenManagerIPhone().SetSystemSurfaceSize(c.width, c.height, c.viewOrientation);
        EXPECT_EQ(c.actual, GetScreenManagerIPhone().GetScreenOrientation())
            << c.width << "x" << c.height << " in " << c.viewOrientation;
    }
}

TEST_F(ScreenManagerTest, RequestsKeepTheirLongSideAlongTheOrientation)
{
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    // No surface size has been given yet, so the swap from 640 x 960 to 960 x 640 comes from the
    // requested orientation alone.
    screen.RequestOrientation(3);
    screen.RequestResolution(640, 960, true, -1);
    EXPECT_EQ(std::make_pair(960, 640), Wanted()) << "landscape: stored 960 x 640";

    screen.RequestOrientation(4);
    EXPECT_EQ(std::make_pair(960, 640), Wanted());
    // Going from landscape to portrait swaps the stored size without a new resolution request;
    // going from 3 to 4 above left it alone.
    screen.RequestOrientation(1);
    EXPECT_EQ(std::make_pair(640, 960), Wanted());

    // Automatic rotation fits the request to the orientation the view shows.
    screen.SetSystemSurfaceSize(1136, 640, 3);
    screen.RequestOrientation(5);
    screen.RequestResolution(320, 480, true, -1);
    EXPECT_EQ(std::make_pair(480, 320), Wanted());
    // The 960 is the long side of the earlier 640 x 960 request, fitted when the surface turned
    // landscape. It is neither the view's 1136 nor the new request's 480.
    EXPECT_EQ(960, screen.GetWidth()) << "the screen keeps its size until the surface follows";

    // A view turned portrait swaps a landscape request.
    screen.SetSystemSurfaceSize(640, 1136, 1);
    EXPECT_EQ(std::make_pair(320, 480), Wanted());
    EXPECT_EQ(320, screen.GetWidth());
}

TEST_F(ScreenManagerTest, ARequestOfZeroReturnsToFollowingTheSurface)
{
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    screen.SetSystemSurfaceSize(640, 1136, 1);
    screen.RequestResolution(320, 568, true, -1);
    // Reports the size as rendered; the screen's width is read only after this.
    screen.SetRenderingSize(320, 568);
    EXPECT_EQ(320, screen.GetWidth());

    screen.RequestResolution(0, 0, true, -1);
    EXPECT_EQ(std::make_pair(640, 1136), Wanted()) << "the next tick rebuilds at the view's size";
    screen.SetRenderingSize(640, 1136);
    EXPECT_EQ(640, screen.GetWidth());
}

TEST_F(ScreenManagerTest, SleepTimeoutDrivesTheIdleTimer)
{
    UIApplication* application = UIApplication::CreateSharedApplication(PlatformOptions());
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    // 15 is the default before any call. A timeout of -1 disables the application's idle timer,
    // and 15 enables it again.
    EXPECT_EQ(15, screen.GetSleepTimeout());
    screen.SetSleepTimeout(-1);
    EXPECT_TRUE(application->isIdleTimerDisabled()) << "the device stays awake";
    EXPECT_EQ(-1, screen.GetSleepTimeout());
    screen.SetSleepTimeout(15);
    EXPECT_FALSE(application->isIdleTimerDisabled());
    EXPECT_EQ(15, screen.GetSleepTimeout());
    UIApplication::DestroySharedApplication();
}

TEST_F(ScreenManagerTest, SettingTheOrientationOnlyPrintsAWarning)
{
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    screen.SetSystemSurfaceSize(640, 1136, 1);
    // Capturing starts after the surface is set, so the exact comparison covers the one call
    // below.
    ConsoleCapture log;
    screen.SetScreenOrientation(3);
    EXPECT_EQ("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n", log.Get());
    EXPECT_EQ(1, screen.GetScreenOrientation());
    EXPECT_EQ(1, screen.GetRequestedOrientation());
}
}
