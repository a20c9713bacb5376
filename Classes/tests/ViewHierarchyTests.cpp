// The main window's hierarchy from launch to the game: the splash screen and indicator until
// the game is shown, rotations by UIKit and by the engine with the surface rebuilt only when
// the layout changed, and the rotation and status-bar answers of the root controller.
#include "Classes/Orvel/Orientation.h"
#include "Classes/Orvel/ShellState.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/OrvelView.h"
#include "Classes/UI/OrvelViewController.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/TestSupport/ConsoleCapture.h"
#include "Runtime/Player/PlayerLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class CountingDelegate : public RenderPluginDelegate {
public:
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams*) override { ++recreates; }
    void onOrientationChange(int orientation) override { orientations.push_back(orientation); }
    int recreates = 0;
    std::vector<int> orientations;
};

class ViewHierarchyTest : public ShellViewTest {
protected:
    void SetUp() override
    {
        for (const char* name : {kOrvelViewWillRotate, kOrvelViewDidRotate})
            NSNotificationCenter::defaultCenter().addObserver(
                this, [this](const NSNotification& notification) { posted.push_back(notification.name); }, name,
                nullptr);
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().removeObserver(this);
        ShellViewTest::TearDown();
    }
    // Launch's views, graphics and the game shown, as the first activation leaves them.
    void StartGame(const char* profile = "iphone5s")
    {
        StartApplication(Profile(profile));
        controller->LaunchViews();
        ASSERT_TRUE(controller->StartGraphics());
        controller->setRenderDelegate(&delegate);
        controller->showGameUI();
        delegate.recreates = 0;
        delegate.orientations.clear();
        posted.clear();
    }
    OrvelView* view() const { return controller->orvelView(); }
    const OrvelRenderingSurface& surface() const { return DisplayManager::Instance()->mainDisplay()->surface; }

    CountingDelegate delegate;
    std::vector<std::string> posted;
};

TEST_F(ViewHierarchyTest, LaunchShowsTheSplashAndTheIndicatorUntilTheGameIsShown)
{
    bundle.WriteInfo("Orvel_LoadingActivityIndicatorStyle = 2\n");
    StartApplication(Profile("iphone5s"));
    controller->LaunchViews();
    UIWindow* window = controller->window();
    ASSERT_NE(nullptr, SplashScreen::Instance());
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(SplashScreenController::Instance(), window->rootViewController());
    EXPECT_EQ(window, SplashScreen::Instance()->superview());
    EXPECT_FALSE(UIView::areAnimationsEnabled());
    ActivityIndicator* indicator = ActivityIndicator::Instance();
    ASSERT_NE(nullptr, indicator);
    EXPECT_EQ(2, indicator->activityIndicatorViewStyle());
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_EQ(SplashScreen::Instance(), indicator->superview());
    EXPECT_FLOAT_EQ(160.0f, indicator->center().x);
    EXPECT_FLOAT_EQ(284.0f, indicator->center().y);
    EXPECT_EQ(nullptr, view()->superview()) << "the engine view joins the window with the game";

    ASSERT_TRUE(controller->StartGraphics());
    unsigned frames = GetPlayerLoopFrameCount();
    controller->showGameUI();
    EXPECT_EQ(nullptr, SplashScreen::Instance());
    EXPECT_EQ(nullptr, SplashScreenController::Instance());
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());
    EXPECT_EQ(controller->rootViewController(), window->rootViewController());
    EXPECT_EQ(window, view()->superview());
    EXPECT_TRUE(gShellState.appReady);
    EXPECT_TRUE(UIView::areAnimationsEnabled());
    EXPECT_EQ(frames + 2, GetPlayerLoopFrameCount()) << "one frame unpresented, then the repaint";
    EXPECT_EQ(640u, surface().systemW);
    EXPECT_EQ(1136u, surface().systemH);
}

TEST_F(ViewHierarchyTest, ABadIndicatorStyleShowsNoIndicator)
{
    for (const char* style : {"-1", "large"}) {
        bundle.WriteInfo(std::string("Orvel_LoadingActivityIndicatorStyle = ") + style + "\n");
        StartApplication(Profile("iphone5s"));
        ConsoleCapture log;
        controller->LaunchViews();
        EXPECT_EQ(nullptr, ActivityIndicator::Instance()) << style;
        EXPECT_EQ(std::string(style) == "large", log.Contains("is not a number")) << log.Get();
        ShellViewTest::TearDown();
    }
}

TEST_F(ViewHierarchyTest, TurningUpsideDownPostsBothNotificationsButKeepsTheSurface)
{
    StartGame();
    GetScreenManagerIPhone().RequestOrientation(5);
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationPortraitUpsideDown);
    EXPECT_EQ(2, view()->contentOrientation());
    EXPECT_EQ((std::vector<std::string>{kOrvelViewWillRotate, kOrvelViewDidRotate}), posted);
    EXPECT_EQ(0, delegate.recreates);
    EXPECT_EQ(640u, surface().systemW);
}

TEST_F(ViewHierarchyTest, UIKitRotationToLandscapeRebuildsTheSurfaceAtTheNewShape)
{
    StartGame();
    GetScreenManagerIPhone().RequestOrientation(5);
    unsigned frames = GetPlayerLoopFrameCount();
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeRight);
    EXPECT_EQ(4, view()->contentOrientation());
    EXPECT_EQ(1, delegate.recreates);
    EXPECT_EQ(1136u, surface().systemW);
    EXPECT_EQ(640u, surface().systemH);
    EXPECT_EQ(1136, GetScreenManagerIPhone().GetWidth());
    EXPECT_EQ(4, GetScreenManagerIPhone().GetScreenOrientation());
    EXPECT_EQ(frames + 2, GetPlayerLoopFrameCount()) << "a frame with the rebuild and one after the rotation";
    EXPECT_FALSE(view()->needsRecreateView());
}

TEST_F(ViewHierarchyTest, DisallowedOrientationsWaitUntilTheEngineAllowsThem)
{
    StartGame();
    GetScreenManagerIPhone().RequestOrientation(5);
    GetScreenManagerIPhone().EnableOrientation(AllowedOrientationBit(3), false);
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeLeft);
    EXPECT_EQ(1, view()->contentOrientation());
    GetScreenManagerIPhone().EnableOrientation(AllowedOrientationBit(3), true);
    EXPECT_EQ(3, view()->contentOrientation()) << "allowing it rotates to the device's orientation";
}

TEST_F(ViewHierarchyTest, AnEngineRequestTurnsTheViewAtTheNextTick)
{
    StartGame();
    GetScreenManagerIPhone().RequestOrientation(3);
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeRight);
    EXPECT_EQ(1, view()->contentOrientation()) << "UIKit may not rotate a fixed orientation";
    EXPECT_TRUE(posted.empty());

    controller->repaint();
    EXPECT_EQ(3, view()->contentOrientation());
    EXPECT_EQ(3, UIApplication::sharedApplication()->statusBarOrientation());
    EXPECT_FLOAT_EQ(568.0f, view()->bounds().size.width);
    EXPECT_EQ(1136u, surface().systemW);
    EXPECT_EQ((std::vector<std::string>{kOrvelViewWillRotate, kOrvelViewDidRotate}), posted);
    EXPECT_EQ((std::vector<int>{3}), delegate.orientations);

    posted.clear();
    controller->repaint();
    EXPECT_TRUE(posted.empty()) << "nothing left to do";
}

TEST_F(ViewHierarchyTest, ARequestedResolutionIsTheEnginesSizeAfterTheNextTick)
{
    StartGame();
    GetScreenManagerIPhone().RequestResolution(320, 568, true, -1);
    controller->repaint();
    EXPECT_EQ(320u, surface().targetW);
    EXPECT_EQ(640u, surface().systemW);
    EXPECT_EQ(320, GetScreenManagerIPhone().GetWidth());
    GetScreenManagerIPhone().RequestResolution(0, 0, true, -1);
    controller->repaint();
    EXPECT_EQ(640u, surface().targetW) << "back to following the surface";
    EXPECT_EQ(640, GetScreenManagerIPhone().GetWidth());
}

TEST_F(ViewHierarchyTest, RebuildingBeforeGraphicsDoesNothingAndForgetsTheLayoutChange)
{
    StartApplication(Profile("iphone5s"));
    controller->LaunchViews();
    controller->setRenderDelegate(&delegate);
    view()->setBounds(CGRectMake(0, 0, 568, 320));
    view()->layoutSubviews();
    EXPECT_TRUE(view()->needsRecreateView());
    unsigned systemW = 0, systemH = 0;
    GetScreenManagerIPhone().GetSystemSurfaceSize(systemW, systemH);
    EXPECT_EQ(1136u, systemW);
    view()->recreateGLESSurface();
    EXPECT_FALSE(view()->needsRecreateView());
    EXPECT_EQ(0, delegate.recreates);
    EXPECT_EQ(nullptr, surface().context);
}

TEST_F(ViewHierarchyTest, TheEngineViewIsATouchAndAccessibilityViewOfTheScreensScale)
{
    StartApplication(Profile("iphone4"));
    controller->LaunchViews();
    EXPECT_TRUE(view()->isMultipleTouchEnabled());
    EXPECT_TRUE(view()->isExclusiveTouch());
    EXPECT_TRUE(view()->isAccessibilityElement());
    EXPECT_EQ(UIAccessibilityTraitAllowsDirectInteraction, view()->accessibilityTraits());
    EXPECT_FLOAT_EQ(2.0f, view()->contentScaleFactor());
    EXPECT_EQ(640, GetScreenManagerIPhone().GetWidth());
    EXPECT_EQ(960, GetScreenManagerIPhone().GetHeight());
    EXPECT_EQ(static_cast<unsigned>(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight),
              view()->autoresizingMask());
}

class RootControllerAnswersTest : public ShellViewTest {
};

TEST_F(RootControllerAnswersTest, SupportedOrientationsFollowTheRequestedOrientation)
{
    StartApplication(Profile("iphone5s"));
    OrvelDefaultViewController root;
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    struct Case {
        int requested;
        int disabledBit;
        unsigned mask;
        bool autorotates;
    } cases[] = {{3, 0, 8, false}, {1, 0, 2, false}, {4, 0, 16, false}, {5, 0, 30, true},
                 {5, 2, 26, true}, {5, 8, 14, true}, {0, 0, 2, false},   {7, 0, 2, false}};
    for (const Case& c : cases) {
        screen = ScreenManagerIPhone();
        screen.RequestOrientation(c.requested);
        if (c.disabledBit != 0)
            screen.EnableOrientation(c.disabledBit, false);
        EXPECT_EQ(c.mask, root.supportedInterfaceOrientations()) << c.requested << " without " << c.disabledBit;
        EXPECT_EQ(c.autorotates, root.shouldAutorotate()) << c.requested;
    }
}

TEST_F(RootControllerAnswersTest, BeforeSystem6TheOldQuestionFollowsTheSameRule)
{
    StartApplication(Profile("iphone5s"));
    SetOSVersionFlags("5.1");
    OrvelDefaultViewController root;
    GetScreenManagerIPhone().RequestOrientation(3);
    EXPECT_TRUE(root.shouldAutorotateToInterfaceOrientation(3));
    EXPECT_FALSE(root.shouldAutorotateToInterfaceOrientation(1));
    GetScreenManagerIPhone().RequestOrientation(5);
    GetScreenManagerIPhone().EnableOrientation(2, false);
    EXPECT_TRUE(root.shouldAutorotateToInterfaceOrientation(4));
    EXPECT_FALSE(root.shouldAutorotateToInterfaceOrientation(2));
    EXPECT_FALSE(root.shouldAutorotateToInterfaceOrientation(0));

    SetOSVersionFlags("6.0");
    GetScreenManagerIPhone().RequestOrientation(3);
    EXPECT_FALSE(root.shouldAutorotateToInterfaceOrientation(3)) << "not added from 6.0 on: the platform's answer";
}

TEST_F(RootControllerAnswersTest, TheStatusBarFollowsThePropertyList)
{
    StartApplication(Profile("iphone5s"));
    OrvelDefaultViewController root;
    struct Case {
        const char* info;
        bool hidden;
        int style;
    } cases[] = {
        {"", true, 0},
        {"UIStatusBarHidden = NO\n", false, 0},
        {"UIStatusBarHidden = YES\nUIStatusBarStyle = UIStatusBarStyleBlackOpaque\n", true, 1},
        {"UIStatusBarStyle = UIStatusBarStyleBlackTranslucent\n", true, 1},
        {"UIStatusBarStyle = UIStatusBarStyleDefault\n", true, 0},
    };
    for (const Case& c : cases) {
        bundle.WriteInfo(c.info);
        EXPECT_EQ(c.hidden, root.prefersStatusBarHidden()) << c.info;
        EXPECT_EQ(c.style, root.preferredStatusBarStyle()) << c.info;
    }
    UIWindow window(UIScreen::mainScreen()->bounds());
    window.setRootViewController(&root);
    EXPECT_TRUE(UIApplication::sharedApplication()->isStatusBarHidden()) << "the system asks the new root";
    window.setRootViewController(nullptr);
}

TEST(OrientationTablesTest, EngineOrientationsMapToBitsMasksAndRotations)
{
    struct Case {
        int orientation;
        int engine;
        int bit;
        unsigned mask;
        float a, b;
    } cases[] = {{0, 1, 0, 0, 1, 0},  {1, 1, 1, 2, 1, 0},   {2, 2, 2, 4, -1, 0},
                 {3, 3, 4, 8, 0, 1},  {4, 4, 8, 16, 0, -1}, {5, 1, 0, 0, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.engine, EngineOrientationFromInterface(c.orientation)) << c.orientation;
        EXPECT_EQ(c.bit, AllowedOrientationBit(c.orientation)) << c.orientation;
        EXPECT_EQ(c.mask, InterfaceOrientationMask(c.orientation)) << c.orientation;
        CGAffineTransform rotation = RotationForOrientation(c.orientation);
        EXPECT_EQ(c.a, rotation.a) << c.orientation;
        EXPECT_EQ(c.b, rotation.b) << c.orientation;
    }
}

TEST_F(RootControllerAnswersTest, OrientViewTurnsTheBoundsRelativeToTheCurrentTransform)
{
    StartApplication(Profile("iphone5s"));
    UIViewController controller;
    UIView view(CGRectMake(0, 0, 320, 568));
    for (const char* version : {"7.1", "8.0"}) {
        SetOSVersionFlags(version);
        view.setTransform(CGAffineTransformIdentity);
        view.setBounds(CGRectMake(0, 0, 320, 568));
        OrientView(&controller, &view, 3);
        EXPECT_FLOAT_EQ(568.0f, view.bounds().size.width) << version;
        OrientView(&controller, &view, 4);
        EXPECT_FLOAT_EQ(568.0f, view.bounds().size.width) << "landscape to landscape keeps the shape, " << version;
        OrientView(&controller, &view, 2);
        EXPECT_FLOAT_EQ(320.0f, view.bounds().size.width) << version;
        EXPECT_EQ(-1.0f, view.transform().a) << version;
    }
    // From 8.0 the window has turned with the controller: the view turns only the rest.
    controller.setInterfaceOrientation(3);
    view.setTransform(CGAffineTransformIdentity);
    view.setBounds(CGRectMake(0, 0, 568, 320));
    OrientView(&controller, &view, 3);
    EXPECT_TRUE(CGAffineTransformIsIdentity(view.transform()));
    EXPECT_FLOAT_EQ(568.0f, view.bounds().size.width);
}
}
