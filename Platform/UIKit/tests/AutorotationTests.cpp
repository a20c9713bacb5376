// Device turns reaching the key window: which controller answers decide by system version,
// the order of the rotation callbacks, and how the root view is laid out before and from 8.0.
#include "Platform/Device/DeviceProfile.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Drives device turns through a real window, controller and view and checks what they were told.
// The recording view and controller append to this one list, so a test can compare the order of
// callbacks and layouts across objects. Start builds the application, the device profile and the
// window, in that order, and empties the list; TearDown puts the shared state back for the next
// test. A last test checks the transform arithmetic the rotations rest on.
std::vector<std::string> s_Calls;

class RecordingView : public UIView {
public:
    using UIView::UIView;
    void layoutSubviews() override
    {
        // Notes the bounds at the moment of the call, which shows that the new size was set before
        // layout.
        s_Calls.push_back("layout " + std::to_string(static_cast<int>(bounds().size.width)) + "x" +
                          std::to_string(static_cast<int>(bounds().size.height)));
    }
};

class RecordingController : public UIViewController {
public:
    bool shouldAutorotateToInterfaceOrientation(int orientation) override
    {
        s_Calls.push_back("should " + std::to_string(orientation));
        // Refuses upside down only, so one controller gives both a refused and an allowed turn
        // before 6.0.
        return orientation != 2;
    }
    unsigned supportedInterfaceOrientations() override { return supported; }
    bool shouldAutorotate() override { return autorotate; }
    void willRotateToInterfaceOrientation(int orientation, double) override
    {
        // The current orientation is written beside the new one: "will 3 from 1" proves it has not
        // changed yet, and "now 3" in didRotate proves that it has.
        s_Calls.push_back("will " + std::to_string(orientation) + " from " + std::to_string(interfaceOrientation()));
    }
    void didRotateFromInterfaceOrientation(int from) override
    {
        s_Calls.push_back("did from " + std::to_string(from) + " now " + std::to_string(interfaceOrientation()));
    }
    unsigned supported = UIInterfaceOrientationMaskAll;
    bool autorotate = true;
};

class MaskDelegate : public UIApplicationDelegate {
public:
    unsigned applicationSupportedInterfaceOrientationsForWindow(UIApplication*, UIWindow*) override { return mask; }
    unsigned mask = UIInterfaceOrientationMaskAll;
};

// Major version 5 selects both old paths: the shouldAutorotateToInterfaceOrientation question and
// the view transform.
const DeviceProfile kSystem5Phone = {"oldphone", "iPhone3,1", "iPhone", "5.1", 320.0f, 480.0f, 2.0f, 2, 512, 2};

class AutorotationTest : public ::testing::Test {
protected:
    // May run several times in one test. The profile is applied before the window is made, because
    // the window and view take their size from the main screen.
    void Start(const DeviceProfile& profile)
    {
        UIApplication::CreateSharedApplication(PlatformOptions())->setDelegate(&delegate);
        SetCurrentDeviceProfile(profile);
        UIScreen::ApplyDeviceProfile();
        UIDevice::currentDevice().ResetOrientation();
        window.reset(new UIWindow(UIScreen::mainScreen()->bounds()));
        view.reset(new RecordingView(UIScreen::mainScreen()->bounds()));
        window->addSubview(view.get());
        controller.setView(view.get());
        window->setRootViewController(&controller);
        // Must follow the window's replacement: on a second Start the old key window is destroyed
        // in reset, which leaves no key window.
        window->makeKeyAndVisible();
        // Emptied last, so that nothing recorded during setup reaches a test's expectations.
        s_Calls.clear();
    }
    void TearDown() override
    {
        window.reset();
        view.reset();
        UIDevice::currentDevice().ResetOrientation();
        SetCurrentDeviceProfile(GetDefaultDeviceProfile());
        UIScreen::ApplyDeviceProfile();
        // The delegate is a member of the fixture, so the application lets go of it before the
        // fixture ends.
        UIApplication::sharedApplication()->setDelegate(nullptr);
        UIApplication::DestroySharedApplication();
        NSRunLoop::mainRunLoop()->Reset();
    }
    MaskDelegate delegate;
    RecordingController controller;
    std::unique_ptr<UIWindow> window;
    std::unique_ptr<RecordingView> view;
};

TEST_F(AutorotationTest, FromSystem8TheWindowTurnsItsBoundsAndTheViewKeepsNoTransform)
{
    Start(GetDefaultDeviceProfile());
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeLeft);
    // No "should" entry appears, as the masks decide here. The layout size is the 320x568 portrait
    // size swapped.
    EXPECT_EQ((std::vector<std::string>{"will 3 from 1", "layout 568x320", "did from 1 now 3"}), s_Calls);
    EXPECT_EQ(3, controller.interfaceOrientation());
    EXPECT_EQ(3, UIApplication::sharedApplication()->statusBarOrientation());
    EXPECT_FLOAT_EQ(568.0f, window->bounds().size.width);
    EXPECT_TRUE(CGAffineTransformIsIdentity(view->transform()));

    s_Calls.clear();
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeLeft);
    EXPECT_TRUE(s_Calls.empty()) << "already there";
}

TEST_F(AutorotationTest, FromSystem6TheControllerAndTheApplicationMustBothAllowTheOrientation)
{
    // For orientation 3 the bit is 8. Row one keeps it (30 & 30); rows two and three lose it (2 &
    // 30 and 30 & 2 both give 2); row four keeps it but shouldAutorotate refuses.
    struct Case {
        unsigned controllerMask;
        unsigned applicationMask;
        bool autorotate;
        bool rotates;
    } cases[] = {
        {UIInterfaceOrientationMaskAll, UIInterfaceOrientationMaskAll, true, true},
        {UIInterfaceOrientationMaskPortrait, UIInterfaceOrientationMaskAll, true, false},
        {UIInterfaceOrientationMaskAll, UIInterfaceOrientationMaskPortrait, true, false},
        {UIInterfaceOrientationMaskLandscapeRight, UIInterfaceOrientationMaskAll, false, false},
    };
    for (const Case& c : cases) {
        Start(GetDefaultDeviceProfile());
        // The controller outlives each Start. The first case leaves it at 3, and without this line
        // the refused cases would not find it at 1.
        controller.setInterfaceOrientation(1);
        controller.supported = c.controllerMask;
        controller.autorotate = c.autorotate;
        delegate.mask = c.applicationMask;
        EXPECT_EQ(c.rotates, window->AutorotateToDeviceOrientation(3)) << c.controllerMask << " " << c.applicationMask;
        EXPECT_EQ(c.rotates ? 3 : 1, controller.interfaceOrientation());
        // The old question would be recorded ahead of willRotate, so looking at the first entry is
        // enough; a refused case records nothing.
        EXPECT_EQ(std::string::npos, (s_Calls.empty() ? std::string() : s_Calls[0]).find("should"))
            << "not asked from 6.0 on";
    }
}

TEST_F(AutorotationTest, BeforeSystem8TheViewTurnsWithATransformInsideAnUprightWindow)
{
    Start(kSystem5Phone);
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationPortraitUpsideDown);
    // The refused turn stops at the question, with no callback or layout, so the next turn still
    // starts from 1.
    EXPECT_EQ((std::vector<std::string>{"should 2"}), s_Calls) << "before 6.0 the old question decides";

    s_Calls.clear();
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeRight);
    EXPECT_EQ((std::vector<std::string>{"should 4", "will 4 from 1", "layout 480x320", "did from 1 now 4"}), s_Calls);
    EXPECT_FLOAT_EQ(320.0f, window->bounds().size.width) << "the window stays upright";
    CGAffineTransform t = view->transform();
    EXPECT_EQ(0.0f, t.a);
    // Orientation 4 turns by minus a quarter: a = cos = 0, b = sin = -1, c = -sin = 1. The
    // comparison is exact, though the cosine of a float quarter turn is not quite zero, so the
    // rotation must give whole values for quarter turns.
    EXPECT_EQ(-1.0f, t.b) << "a quarter turn the other way, exactly";
    EXPECT_EQ(1.0f, t.c);
    EXPECT_EQ(0.0f, t.d);
}

TEST_F(AutorotationTest, AttemptRotationTurnsToTheDeviceOrientationOnceItIsAllowed)
{
    Start(GetDefaultDeviceProfile());
    controller.autorotate = false;
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeLeft);
    EXPECT_EQ(1, controller.interfaceOrientation());
    controller.autorotate = true;
    // The device has not moved since the refused turn; only the controller's answer changed, and
    // asking again is what turns it.
    UIViewController::attemptRotationToDeviceOrientation();
    EXPECT_EQ(3, controller.interfaceOrientation());
}

TEST_F(AutorotationTest, APresentedControllerDecidesAndEveryControllerOnTheWindowTurns)
{
    Start(GetDefaultDeviceProfile());
    std::shared_ptr<RecordingController> presented = std::make_shared<RecordingController>();
    RecordingView presentedView(CGRect{});
    presented->setView(&presentedView);
    ASSERT_TRUE(controller.presentViewController(presented, false));
    s_Calls.clear();
    // The root would refuse, so the turn going through shows that only the presented controller
    // was asked.
    controller.autorotate = false;
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeLeft);
    // The two layouts are the root's view first and then the presented one, which began with an
    // empty frame and now fills the window.
    EXPECT_EQ((std::vector<std::string>{"will 3 from 1", "layout 568x320", "layout 568x320", "did from 1 now 3"}),
              s_Calls)
        << "the presented controller answers and hears the turn; both views are laid out";
    EXPECT_EQ(3, controller.interfaceOrientation());
    EXPECT_EQ(3, presented->interfaceOrientation());
    // Needed before the test ends: presentedView is a local, while the window and controller
    // belong to the fixture and live longer.
    controller.dismissViewControllerAnimated(false);
}

TEST(CGGeometryTest, QuarterTurnsAreExactAndInversionUndoesAConcatenation)
{
    CGAffineTransform quarter = CGAffineTransformMakeRotation(3.14159265358979f / 2.0f);
    EXPECT_EQ(0.0f, quarter.a);
    EXPECT_EQ(1.0f, quarter.b);
    EXPECT_EQ(-1.0f, quarter.c);
    CGAffineTransform moved = quarter;
    moved.tx = 5.0f;
    moved.ty = -3.0f;
    // The transform maps (0, 0) to (5, -3); its inverse has the translation (3, 5) and brings that
    // point back to (0, 0).
    CGAffineTransform both = CGAffineTransformConcat(moved, CGAffineTransformInvert(moved));
    EXPECT_TRUE(CGAffineTransformIsIdentity(both));
    CGAffineTransform half = CGAffineTransformConcat(quarter, quarter);
    // Two quarters make a half: a = 0 * 0 + 1 * -1 = -1.
    EXPECT_EQ(-1.0f, half.a);
    EXPECT_EQ(-1.0f, half.d);
    EXPECT_EQ(0.0f, half.b);
}
}
