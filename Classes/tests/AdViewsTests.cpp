// Ad banner layouts, the per-frame ad events (one call per kind and frame, in order) and the
// interstitial's life: paused while shown, replaced after failures, gone after dismissal
// without auto-reload.
#include "Classes/tests/ShellViewTestSupport.h"
#include "Classes/UI/AdViews.h"

#include <string>
#include <vector>

namespace {
// Stores the names in call order, so comparing the whole vector checks which events fired, how
// often and in what order.
class RecordingAdReceiver : public AdEventReceiver {
public:
    void FireDisplaysUpdated() override { calls.push_back("FireDisplaysUpdated"); }
    void FireBannerWasClicked() override { calls.push_back("FireBannerWasClicked"); }
    void FireBannerWasLoaded() override { calls.push_back("FireBannerWasLoaded"); }
    void FireInterstitialWasLoaded() override { calls.push_back("FireInterstitialWasLoaded"); }
    std::vector<std::string> calls;
};

// Launches the views on an iPhone 4 profile and registers a recording receiver, so each test reads
// the outcome of DispatchAdEvents from receiver.calls. The parent view is 320 by 480 points, the
// size the expected positions are worked out from.
class AdViewsTest : public ShellViewTest {
protected:
    void SetUp() override
    {
        StartApplication(Profile("iphone4"));
        controller->LaunchViews();
        parent.setFrame(CGRectMake(0, 0, 320, 480));
        SetAdEventReceiver(&receiver);
        // Whatever the launch left pending is taken or dispatched now and then cleared from the
        // record; otherwise the exact comparisons in the tests would see extra calls.
        TakeDisplaysChangedFlag();
        DispatchAdEvents();
        receiver.calls.clear();
    }
    void TearDown() override
    {
        // The receiver is a member of this fixture, so it is unregistered before it is destroyed.
        SetAdEventReceiver(nullptr);
        ADBannerView::SetSystemFeatures(true, false);
        ShellViewTest::TearDown();
    }
    UIView parent{CGRectMake(0, 0, 320, 480)};
    RecordingAdReceiver receiver;
};

// One banner type and layout code, the position a script asks for, and the centre expected once
// the banner is shown.
struct LayoutCase {
    int adType;
    int layout;
    CGPoint user;
    float x, y;
};

TEST_F(AdViewsTest, BannerCentresFollowTheLayoutCode)
{
    // Expected centres lie half the ad's size from the edge it touches. A banner is 50 points
    // high, so at the bottom its centre is 480 - 25 = 455; a medium rectangle is 300 by 250, so at
    // the right its centre is 320 - 150 = 170 and at the bottom 480 - 125 = 355.
    const LayoutCase cases[] = {
        {ADAdTypeBanner, 9, {10, 100}, 160, 480 - 25},    // bottom, centred
        {ADAdTypeBanner, 0, {10, 100}, 160, 25},          // top
        {ADAdTypeBanner, -1, {10, 100}, 160, 100},        // script's y, always centred
        {ADAdTypeBanner, 2, {10, 100}, 160, 25},          // centre is not honoured: top
        {ADAdTypeMediumRectangle, 6, {10, 100}, 320 - 150, 240},  // centre vertically, right
        {ADAdTypeMediumRectangle, 1, {10, 100}, 150, 480 - 125},  // bottom left
        {ADAdTypeMediumRectangle, -1, {10, 100}, 10, 100},
        {ADAdTypeMediumRectangle, 15, {30, 200}, 30, 200},        // script's x and y by bits
    };
    for (const LayoutCase& c : cases) {
        OrvelADBanner banner(&parent, c.layout, c.adType);
        // The position is given while the banner is still hidden; it must not bring it on screen,
        // only take effect at showBanner.
        banner.positionForUserLayout(c.user);
        // Hidden means a full ad height past the bottom edge: the centre of a 50 point banner is
        // at 530, so its top is at 505, outside the 480 point parent.
        EXPECT_FLOAT_EQ(480 + banner.view()->bounds().size.height, banner.view()->center().y) << "hidden below";
        banner.showBanner(true);
        EXPECT_FLOAT_EQ(c.x, banner.view()->center().x) << "type " << c.adType << " layout " << c.layout;
        EXPECT_FLOAT_EQ(c.y, banner.view()->center().y) << "type " << c.adType << " layout " << c.layout;
    }
}

TEST_F(AdViewsTest, BannerEventsBecomeOneCallPerKindAndFrame)
{
    OrvelADBanner banner(&parent, 9);
    banner.showBanner(true);
    banner.view()->SimulateAdLoaded();
    banner.view()->SimulateAdLoaded();
    DispatchAdEvents();
    // The second dispatch has nothing new to report; the single expected call shows both that two
    // loads merge into one and that dispatching clears the event.
    DispatchAdEvents();
    EXPECT_EQ(std::vector<std::string>({"FireBannerWasLoaded"}), receiver.calls);

    receiver.calls.clear();
    // The rest of the test needs the tap to be accepted, hence the assertion that stops here.
    ASSERT_TRUE(banner.view()->SimulateTap(false));
    EXPECT_EQ(kPlayerPaused, GetPlayerPause()) << "an action inside the application pauses the engine";
    banner.view()->SimulateActionFinished();
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    // The events are raised as click, interstitial, displays, but expected as displays, click,
    // interstitial: the dispatch has a fixed order by kind, independent of the order they happened
    // in.
    NotifyInterstitialWasLoaded();
    DisplayManager::Instance()->updateDisplayListInOrvel();
    DispatchAdEvents();
    EXPECT_EQ(std::vector<std::string>({"FireDisplaysUpdated", "FireBannerWasClicked", "FireInterstitialWasLoaded"}),
              receiver.calls);

    // The banner is on screen from showBanner above, so the failure has to move it from the
    // visible place to 530 and clear adVisible.
    banner.view()->SimulateAdFailed("no fill");
    EXPECT_FLOAT_EQ(480 + 50, banner.view()->center().y) << "a failed load moves the banner below the screen";
    EXPECT_FALSE(banner.adVisible());
}

TEST_F(AdViewsTest, InterstitialIsReplacedAfterFailuresAndGoneAfterDismissal)
{
    // Counts are compared with this baseline rather than with zero, so ads alive elsewhere do not
    // matter.
    int before = ADInterstitialAd::GetLiveCount();
    {
        OrvelInterstitialAd ad(controller->rootViewController(), false);
        ADInterstitialAd* first = ad.view();
        // The failure releases this ad, so first must not be used after this call; the replacement
        // is read again through ad.view().
        first->SimulateFailed("no fill");
        ASSERT_NE(nullptr, ad.view());
        // A failed ad kept alive beside its replacement would make this before + 2.
        EXPECT_EQ(before + 1, ADInterstitialAd::GetLiveCount()) << "the failed ad was released";

        ad.view()->SimulateLoaded();
        DispatchAdEvents();
        EXPECT_EQ(std::vector<std::string>({"FireInterstitialWasLoaded"}), receiver.calls);
        ad.show();
        EXPECT_EQ(kPlayerPaused, GetPlayerPause());
        EXPECT_EQ(controller->rootViewController(), ad.view()->GetPresenter());
        // Finishing the action dismisses the interstitial, which resumes the player and, with
        // auto-reload off, leaves no ad behind.
        ad.view()->SimulateActionFinished();
        EXPECT_EQ(kPlayerRunning, GetPlayerPause());
        EXPECT_EQ(nullptr, ad.view()) << "no ad without auto-reload";
        // Checked while the wrapper is still in scope, so the ad must have been released by the
        // dismissal and not by the wrapper's destructor.
        EXPECT_EQ(before, ADInterstitialAd::GetLiveCount());
    }
    // With auto-reload on, an ad that loads and then unloads without being shown must still leave
    // the wrapper holding one.
    OrvelInterstitialAd reloading(controller->rootViewController(), true);
    reloading.view()->SimulateLoaded();
    reloading.view()->SimulateUnloaded();
    EXPECT_NE(nullptr, reloading.view()) << "auto-reload makes a new ad";
}
}
