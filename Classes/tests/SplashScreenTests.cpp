// The splash screen: the launch image's name for each device and system, the image loaded
// from the bundle (or none), the iPad following the interface orientation and the phone kept
// upright, and the activity indicator's show and hide rules.
#include "Classes/Orvel/Orientation.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace {
TEST(LaunchImageNameTest, FollowsTheDeviceTheSystemAndTheOrientation)
{
    // The name is built in a fixed order: "-700" from system 7, then "-568h" or the iPad's
    // orientation, then "@2x" at scale 2, then "~ipad". Heights are in points, and only 568 adds a
    // suffix here; 480 and 667 do not. A phone's name ignores orientation, even in 3. On an iPad
    // the supported orientations come first: landscape only gives Landscape in 1, and portrait
    // only gives Portrait in 4. With both supported, 3 gives Landscape, while 1 and 5 give
    // Portrait.
    struct Case {
        bool system7, pad;
        float height, scale;
        bool portrait, landscape;
        int orientation;
        const char* name;
    } cases[] = {
        {true, false, 568, 2, true, false, 1, "LaunchImage-700-568h@2x"},
        {false, true, 1024, 2, true, true, 3, "LaunchImage-Landscape@2x~ipad"},
        {false, true, 1024, 1, false, true, 1, "LaunchImage-Landscape~ipad"},
        {false, true, 1024, 1, true, true, 1, "LaunchImage-Portrait~ipad"},
        {true, true, 1024, 2, true, false, 4, "LaunchImage-700-Portrait@2x~ipad"},
        {true, true, 1024, 2, true, true, 5, "LaunchImage-700-Portrait@2x~ipad"},
        {false, false, 480, 2, true, true, 3, "LaunchImage@2x"},
        {false, false, 480, 1, true, false, 1, "LaunchImage"},
        {true, false, 667, 2, true, false, 1, "LaunchImage-700@2x"},
    };
    for (const Case& c : cases) {
        LaunchImageTraits traits;
        traits.system70OrLater = c.system7;
        traits.isPad = c.pad;
        traits.screenHeight = c.height;
        traits.screenScale = c.scale;
        traits.supportsPortrait = c.portrait;
        traits.supportsLandscape = c.landscape;
        EXPECT_EQ(c.name, LaunchImageName(c.orientation, traits));
    }
}

class SplashScreenTest : public ShellViewTest {
protected:
    // Starting the application applies the device profile to the screen, so it must come before
    // the window, which takes its size from the screen's bounds. Tests write their bundle files
    // before calling this, because the splash looks for its image while it is being shown. The
    // fixture keeps ownership of the returned window.
    UIWindow* ShowOn(const char* profile)
    {
        StartApplication(Profile(profile));
        window.reset(new UIWindow(UIScreen::mainScreen()->bounds()));
        window->makeKeyAndVisible();
        ShowSplashScreen(window.get());
        return window.get();
    }
    // The indicator and the splash go while the window they are attached to still exists, and the
    // window goes before the base class destroys the application. The base class hides and
    // destroys both again, finding nothing left.
    void TearDown() override
    {
        HideActivityIndicator();
        DestroySplashScreen();
        window.reset();
        ShellViewTest::TearDown();
    }
    std::unique_ptr<UIWindow> window;
};

TEST_F(SplashScreenTest, APhoneShowsItsLaunchImageUpright)
{
    bundle.WriteInfo("UISupportedInterfaceOrientations = [UIInterfaceOrientationPortrait, "
                     "UIInterfaceOrientationLandscapeRight]\n");
    bundle.WriteLaunchImage("LaunchImage-700-568h@2x", 640, 1136);
    ShowOn("iphone5");
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(nullptr, splash);
    ASSERT_NE(nullptr, splash->image());
    EXPECT_EQ(bundle.path() + "/LaunchImage-700-568h@2x.png", splash->image()->path());
    EXPECT_EQ(1, splash->splashImageOrient());
    EXPECT_FLOAT_EQ(2.0f, splash->contentScaleFactor());
    EXPECT_EQ(splash, SplashScreenController::Instance()->view());
    EXPECT_EQ(SplashScreenController::Instance(), window->rootViewController());
    // The mask has one bit per orientation, at the orientation's number: portrait is 1 and
    // landscape right is 3, so 2 + 8 = 10.
    EXPECT_EQ(10u, SplashScreenController::Instance()->supportedInterfaceOrientations());
    EXPECT_EQ(0u, splash->autoresizingMask()) << "only an iPad's splash resizes";

    // The system turns the interface; the phone's splash is turned back upright.
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeLeft);
    EXPECT_EQ(3, SplashScreenController::Instance()->interfaceOrientation());
    // 320 is the upright width of the 320 x 568 point screen; a splash that had followed the turn
    // would be 568 wide.
    EXPECT_FLOAT_EQ(320.0f, splash->bounds().size.width);
    EXPECT_TRUE(CGAffineTransformIsIdentity(splash->transform()));
    EXPECT_EQ(1, splash->splashImageOrient());

    // Destroying must also detach the controller and the view from the window, which lives on in
    // the fixture. The splash pointer must not be used after this.
    DestroySplashScreen();
    EXPECT_EQ(nullptr, SplashScreen::Instance());
    EXPECT_EQ(nullptr, window->rootViewController());
    EXPECT_TRUE(window->subviews().empty());
}

TEST_F(SplashScreenTest, AMissingImageLeavesTheSplashEmptyWithoutAReport)
{
    // Capturing starts before the application does, so a message printed while looking for the
    // image would be caught. No bundle file is written, which leaves both the image and the list
    // of orientations missing.
    ConsoleCapture log;
    ShowOn("iphone4");
    ASSERT_NE(nullptr, SplashScreen::Instance());
    EXPECT_EQ(nullptr, SplashScreen::Instance()->image());
    EXPECT_EQ(1, SplashScreen::Instance()->splashImageOrient());
    EXPECT_EQ(0u, SplashScreenController::Instance()->supportedInterfaceOrientations()) << "none listed";
    EXPECT_EQ("", log.Get());
}

TEST_F(SplashScreenTest, AnIPadFollowsTheInterfaceOrientationWithItsImages)
{
    bundle.WriteInfo("UISupportedInterfaceOrientations = [UIInterfaceOrientationLandscapeLeft, "
                     "UIInterfaceOrientationLandscapeRight]\n");
    // Both images exist, so the choice of the landscape one comes from the property list and not
    // from a missing file.
    bundle.WriteLaunchImage("LaunchImage-Landscape~ipad", 1024, 768);
    bundle.WriteLaunchImage("LaunchImage-Portrait~ipad", 768, 1024);
    ShowOn("ipad2");
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(nullptr, splash->image()) << "a landscape-only app started in portrait takes the landscape image";
    EXPECT_EQ(bundle.path() + "/LaunchImage-Landscape~ipad.png", splash->image()->path());
    // Landscape right is bit 3 and landscape left is bit 4, so 8 + 16 = 24.
    EXPECT_EQ(24u, SplashScreenController::Instance()->supportedInterfaceOrientations());
    EXPECT_EQ(static_cast<unsigned>(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight),
              splash->autoresizingMask());
    EXPECT_TRUE(splash->autoresizesSubviews());

    UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeRight);
    // The interface becomes 4, the other landscape. The splash records the new orientation but
    // keeps the same file, since one landscape image serves both 3 and 4.
    EXPECT_EQ(4, SplashScreenController::Instance()->interfaceOrientation());
    EXPECT_EQ(4, splash->splashImageOrient());
    EXPECT_EQ(bundle.path() + "/LaunchImage-Landscape~ipad.png", splash->image()->path());
}

TEST_F(SplashScreenTest, BeforeSystem6TheSplashRotatesToWhatThePropertyListSupports)
{
    bundle.WriteInfo("UISupportedInterfaceOrientations = [UIInterfaceOrientationPortrait, "
                     "UIInterfaceOrientationLandscapeRight]\n");
    ShowOn("iphone4");
    // This must follow ShowOn, because starting the application sets the flags from the device
    // profile and would overwrite the 5.0.
    SetOSVersionFlags("5.0");
    SplashScreenController* controller = SplashScreenController::Instance();
    // 3 is landscape right, which the property list names; 4 is landscape left, which it does not.
    // 9 is no interface orientation at all and is refused too.
    EXPECT_TRUE(controller->shouldAutorotateToInterfaceOrientation(3));
    EXPECT_FALSE(controller->shouldAutorotateToInterfaceOrientation(4));
    EXPECT_FALSE(controller->shouldAutorotateToInterfaceOrientation(9));
    EXPECT_TRUE(controller->shouldAutorotate());
}

TEST_F(SplashScreenTest, OneIndicatorAtATimeAndNoneForANegativeStyle)
{
    ShowOn("iphone5s");
    SplashScreen* splash = SplashScreen::Instance();
    // A negative style means no indicator, so no instance is made.
    ShowActivityIndicator(splash, -1);
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());
    ShowActivityIndicator(splash, 0);
    ActivityIndicator* first = ActivityIndicator::Instance();
    ASSERT_NE(nullptr, first);
    // A second show while one is up changes nothing: the same object stays, with its style still 0
    // rather than 2.
    ShowActivityIndicator(splash, 2);
    EXPECT_EQ(first, ActivityIndicator::Instance());
    EXPECT_EQ(0, first->activityIndicatorViewStyle());
    EXPECT_FLOAT_EQ(2.0f, first->contentScaleFactor());
    // Half of the 568 point height, so the indicator sits at the vertical middle of the splash.
    EXPECT_FLOAT_EQ(284.0f, first->center().y);
    HideActivityIndicator();
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());
    EXPECT_TRUE(splash->subviews().empty());
    // Hiding with no indicator up must do nothing; the fixture's teardown relies on this too.
    HideActivityIndicator();
}
}
