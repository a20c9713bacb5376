// The shell's wrappers of the platform's ads for scripts: a banner laid out over the engine
// view at a layout code or at a position from the script, and a full-screen ad shown from a
// view controller. Ad events only set flags; once a frame, before the fixed steps, the player
// loop turns each set flag into one call of a managed static method (DispatchAdEvents), so
// several events of one kind in a frame give one call. Main thread only; the flags need no lock.
#pragma once

#include "Platform/UIKit/CGGeometry.h"
#include "Platform/iAd/ADBannerView.h"
#include "Platform/iAd/ADInterstitialAd.h"

class UIView;
class UIViewController;
struct NSNotification;

/// Layout codes: bits 0-1 the vertical place (0 top, 1 bottom, 2 centre, 3 the script's y),
/// bits 2-3 the horizontal place (0 left, 1 right, 2 centre, 3 the script's x); -1 the
/// script's position for both. A standard banner only honours top and bottom and is always
/// centred horizontally.
const int kAdBannerUserLayout = -1;

class OrvelADBanner : public ADBannerViewDelegate {
public:
    OrvelADBanner(UIView* parent, int layout, int adType = ADAdTypeBanner);
    /// Stops observing, leaves the touch filter, removes and deletes the banner.
    ~OrvelADBanner() override;
    OrvelADBanner(const OrvelADBanner&) = delete;
    OrvelADBanner& operator=(const OrvelADBanner&) = delete;

    ADBannerView* view() const { return _view; }
    bool adVisible() const { return _showingBanner; }
    int bannerLayout() const { return _bannerLayout; }

    void layoutBanner(int layout);
    void positionForUserLayout(CGPoint center);
    void showBanner(bool show);

    bool bannerViewActionShouldBegin(ADBannerView* banner, bool willLeaveApplication) override;
    void bannerViewActionDidFinish(ADBannerView* banner) override;
    void bannerViewDidLoadAd(ADBannerView* banner) override;
    void bannerViewDidFailToReceiveAd(ADBannerView* banner, const std::string& localizedDescription) override;

    void orientationWillChange(const NSNotification& notification);
    void orientationDidChange(const NSNotification& notification);

private:
    void orientBannerImpl(int orientation);
    void layoutBannerImpl();
    float layoutXImpl(UIView* parent) const;
    float layoutYImpl(UIView* parent) const;
    bool isMediumRectangle() const { return _view->adType() == ADAdTypeMediumRectangle; }

    ADBannerView* _view = nullptr;
    CGPoint _userLayoutCenter = {0, 0};
    int _bannerLayout = 0;
    bool _showingBanner = false;
};

class OrvelInterstitialAd : public ADInterstitialAdDelegate {
public:
    OrvelInterstitialAd(UIViewController* controller, bool autoReload);
    ~OrvelInterstitialAd() override;
    OrvelInterstitialAd(const OrvelInterstitialAd&) = delete;
    OrvelInterstitialAd& operator=(const OrvelInterstitialAd&) = delete;

    /// Null once unloaded.
    ADInterstitialAd* view() const { return _view; }
    /// Pauses the engine and presents the ad from the stored controller.
    void show();
    void unloadAD();
    void reloadAD();

    void interstitialAdDidFailWithError(ADInterstitialAd* ad, const std::string& localizedDescription) override;
    void interstitialAdDidUnload(ADInterstitialAd* ad) override;
    void interstitialAdActionDidFinish(ADInterstitialAd* ad) override;
    void interstitialAdDidLoad(ADInterstitialAd* ad) override;

private:
    void adDismissed();

    ADInterstitialAd* _view = nullptr;
    UIViewController* _presentController = nullptr;
    bool _autoReload = false;
};

void NotifyBannerWasClicked();
void NotifyBannerWasLoaded();
void NotifyInterstitialWasLoaded();

/// What DispatchAdEvents calls; by default the managed static methods ("FireDisplaysUpdated"
/// of Display, "FireBannerWasClicked" and "FireBannerWasLoaded" of ADBannerView,
/// "FireInterstitialWasLoaded" of ADInterstitialAd) resolved by the scripting manager.
class AdEventReceiver {
public:
    virtual ~AdEventReceiver() {}
    virtual void FireDisplaysUpdated() = 0;
    virtual void FireBannerWasClicked() = 0;
    virtual void FireBannerWasLoaded() = 0;
    virtual void FireInterstitialWasLoaded() = 0;
};
/// Null restores the scripting manager's methods. Tests.
void SetAdEventReceiver(AdEventReceiver* receiver);

/// Once a frame: for each flag in the order displays changed, banner clicked, banner loaded,
/// interstitial loaded, calls its method when set and clears it.
void DispatchAdEvents();
