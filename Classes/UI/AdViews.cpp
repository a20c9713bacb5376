// Ad banner and interstitial wrappers and the per-frame ad events.
#include "Classes/UI/AdViews.h"

#include "Classes/EngineEntryPoints.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/Orvel/DisplayManager.h"
#include "Classes/Orvel/ScreenManagerIPhone.h"
#include "Classes/Orvel/TouchInput.h"
#include "Classes/UI/OrvelAppController.h"
#include "Classes/UI/OrvelView.h"
#include "Classes/UI/ViewAutoresizing.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIScreen.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"

namespace {
// Three pending ad events, set by the Notify functions below and cleared by DispatchAdEvents after
// the matching call. The displays-changed event has no flag here; it is fetched through
// TakeDisplaysChangedFlag.
bool s_BannerClicked = false;
bool s_BannerLoaded = false;
bool s_InterstitialLoaded = false;
// Borrowed pointer: nothing here deletes it, so a receiver has to be reset with
// SetAdEventReceiver(nullptr) before it is destroyed.
AdEventReceiver* s_AdReceiver = nullptr;

const char* PortraitIdentifier()
{
    return gIOS42OrLater ? ADBannerContentSizeIdentifierPortrait : ADBannerContentSizeIdentifier320x50;
}

const char* LandscapeIdentifier()
{
    return gIOS42OrLater ? ADBannerContentSizeIdentifierLandscape : ADBannerContentSizeIdentifier480x32;
}

// Common end of a banner action and of a full-screen ad. The orientation is taken from the root
// view controller before the pause is lifted, so the player does not resume with the orientation
// it had before the ad.
void ResumeFromAd()
{
    OrvelAppController* controller = GetAppController();
    if (controller != nullptr)
        controller->updateOrientationFromController(controller->rootViewController());
    SetPlayerPauseFromShell(false);
}

// The pointer to member lets one function serve all four events: the caller names a field of
// CommonScriptingClasses and the method is read from it here. With no scripting manager or an
// unresolved method the call is skipped silently, and DispatchAdEvents still clears its flag, so
// that event is dropped and not retried.
void InvokeCommonMethod(ScriptingMethodPtr CommonScriptingClasses::*entry)
{
    ScriptingManager* manager = FindScriptingManager();
    ScriptingMethodPtr method = manager != nullptr ? manager->GetCommonClasses().*entry : nullptr;
    if (method == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.InvokeSimple();
}
}

OrvelADBanner::OrvelADBanner(UIView* parent, int layout, int adType)
{
    // Where the platform has no ad types the adType argument is ignored; isMediumRectangle asks
    // the view itself, so the layout follows what was really created.
    _view = ADBannerView::SupportsAdType() ? new ADBannerView(adType) : new ADBannerView();
    UIScreen* screen = UIScreen::mainScreen();
    if (screen != nullptr)
        _view->setContentScaleFactor(screen->scale());
    if (parent != nullptr)
        _view->setBounds(parent->bounds());
    _view->setAutoresizingMask(kAutoresizingFlexibleSize);
    _view->setDelegate(this);

    std::vector<std::string> required;
    ScreenManagerIPhone& screens = GetScreenManagerIPhone();
    // Orientations are passed as bits here: 1 and 2 call for the portrait size, 4 and 8 for the
    // landscape one. The list is set before orientBannerImpl selects the current size from the
    // same identifiers.
    if (screens.IsOrientationEnabled(1) || screens.IsOrientationEnabled(2))
        required.push_back(PortraitIdentifier());
    if (screens.IsOrientationEnabled(4) || screens.IsOrientationEnabled(8))
        required.push_back(LandscapeIdentifier());
    _view->setRequiredContentSizeIdentifiers(required);

    _bannerLayout = layout;
    // Has to be false before the first layout: layoutYImpl then places the new banner below the
    // parent's bottom edge until showBanner(true).
    _showingBanner = false;
    if (parent != nullptr)
        parent->addSubview(_view);
    UIApplication* application = UIApplication::sharedApplication();
    // Without an application object orientation 1, portrait, is assumed.
    orientBannerImpl(application != nullptr ? application->statusBarOrientation() : 1);
    layoutBannerImpl();

    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    // Both lambdas capture this, so the destructor must remove the observer before the object goes
    // away.
    center.addObserver(this, [this](const NSNotification& n) { orientationWillChange(n); }, kOrvelViewWillRotate, nullptr);
    center.addObserver(this, [this](const NSNotification& n) { orientationDidChange(n); }, kOrvelViewDidRotate, nullptr);
    SetViewTouchMode(_view, 1);
}

OrvelADBanner::~OrvelADBanner()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    ForgetViewTouchMode(_view);
    // The delegate is this object, so it is detached before the view is removed and deleted;
    // otherwise a late callback would reach a half-destroyed banner.
    _view->setDelegate(nullptr);
    _view->removeFromSuperview();
    delete _view;
}

void OrvelADBanner::layoutBanner(int layout)
{
    _bannerLayout = layout;
    layoutBannerImpl();
}

void OrvelADBanner::positionForUserLayout(CGPoint center)
{
    _userLayoutCenter = center;
    layoutBannerImpl();
}

// Hiding is done by position, not by the hidden property: with show false the banner is unhidden
// but laid out below the parent. Clearing the property in both cases also undoes what
// orientationWillChange left on a banner that was not showing.
void OrvelADBanner::showBanner(bool show)
{
    _view->setHidden(false);
    _showingBanner = show;
    layoutBannerImpl();
}

// Orientations 1 and 2 select the portrait size and every other value the landscape one. This
// changes just the identifier; callers follow it with layoutBannerImpl to apply the new size.
void OrvelADBanner::orientBannerImpl(int orientation)
{
    bool portrait = orientation == 1 || orientation == 2;
    _view->setCurrentContentSizeIdentifier(portrait ? PortraitIdentifier() : LandscapeIdentifier());
}

void OrvelADBanner::layoutBannerImpl()
{
    // A banner without a parent keeps its stored layout and centre, which take effect at the next
    // layout after it has one.
    UIView* parent = _view->superview();
    if (parent == nullptr)
        return;
    // The size first: the banner's own size is what the centre is computed from.
    CGSize size = ADBannerView::AnswersSizeThatFits()
                      ? _view->sizeThatFits(parent->bounds().size)
                      : _view->sizeFromContentSizeIdentifier(_view->currentContentSizeIdentifier());
    CGRect bounds = _view->bounds();
    _view->setBounds(CGRectMake(bounds.origin.x, bounds.origin.y, size.width, size.height));
    CGPoint center;
    center.x = layoutXImpl(parent);
    center.y = layoutYImpl(parent);
    _view->setCenter(center);
    parent->layoutSubviews();
}

// Returns the x of the banner's centre, not of its left edge. Example for a medium rectangle:
// layout 6 is binary 0110, so the horizontal bits are 1 (right), and with W = 1024 and w = 300 the
// centre is 1024 - 150 = 874.
float OrvelADBanner::layoutXImpl(UIView* parent) const
{
    float W = parent->bounds().size.width;
    float w = _view->bounds().size.width;
    if (_bannerLayout == kAdBannerUserLayout)
        return isMediumRectangle() ? _userLayoutCenter.x : W / 2;
    if (!isMediumRectangle())
        return W / 2;
    switch ((_bannerLayout >> 2) & 3) {
        case 0: return w / 2;
        case 1: return W - w / 2;
        case 2: return W / 2;
        default: return _userLayoutCenter.x;
    }
}

float OrvelADBanner::layoutYImpl(UIView* parent) const
{
    float H = parent->bounds().size.height;
    float h = _view->bounds().size.height;
    // The centre lies a full banner height below the parent's bottom: with H = 480 and h = 50 it
    // is 530, so the banner's top is at 505 and none of it shows. This test precedes the layout
    // codes so that they cannot bring a hidden banner back.
    if (!_showingBanner)
        return H + h;
    // Must be tested before the mask below: for a standard banner -1 & 1 is 1, which would put it
    // at the bottom instead of at the script's y.
    if (_bannerLayout == kAdBannerUserLayout)
        return _userLayoutCenter.y;
    // A standard banner keeps just bit 0, so code 2 (centre) falls back to top and code 3 to
    // bottom.
    switch (_bannerLayout & (isMediumRectangle() ? 3 : 1)) {
        case 0: return h / 2;
        case 1: return H - h / 2;
        case 2: return H / 2;
        default: return _userLayoutCenter.y;
    }
}

void OrvelADBanner::orientationWillChange(const NSNotification& notification)
{
    _view->setHidden(true);
}

void OrvelADBanner::orientationDidChange(const NSNotification& notification)
{
    // A banner that is not showing stays hidden here; showBanner clears the property later.
    if (_showingBanner)
        _view->setHidden(false);
    // The cast is unchecked: kOrvelViewDidRotate has to be posted with an OrvelView or null as its
    // object. With null the size identifier stays as it was and the banner is just laid out again.
    const OrvelView* engineView = static_cast<const OrvelView*>(notification.object);
    if (engineView != nullptr)
        orientBannerImpl(engineView->contentOrientation());
    layoutBannerImpl();
}

// The player is paused when the ad opens over the application, and bannerViewActionDidFinish
// resumes it. When the tap leaves the application no pause is set here. Returning true lets the
// action go ahead.
bool OrvelADBanner::bannerViewActionShouldBegin(ADBannerView* banner, bool willLeaveApplication)
{
    if (!willLeaveApplication)
        SetPlayerPauseFromShell(true);
    return true;
}

void OrvelADBanner::bannerViewActionDidFinish(ADBannerView* banner)
{
    ResumeFromAd();
    NotifyBannerWasClicked();
}

void OrvelADBanner::bannerViewDidLoadAd(ADBannerView* banner)
{
    NotifyBannerWasLoaded();
}

// Moves the banner off screen and makes adVisible() false. A later successful load just raises the
// event flag, so the script has to call showBanner(true) to see the banner again.
void OrvelADBanner::bannerViewDidFailToReceiveAd(ADBannerView* banner, const std::string& localizedDescription)
{
    PrintToConsole("ADBannerView error: %s\n", localizedDescription.c_str());
    _showingBanner = false;
    layoutBannerImpl();
}

// The controller is borrowed: it is stored for show() and not deleted here, so it must outlive
// this object. The ad begins to exist with the wrapper, and its delegate is set at once so that
// the load event is received.
OrvelInterstitialAd::OrvelInterstitialAd(UIViewController* controller, bool autoReload)
    : _view(new ADInterstitialAd()), _presentController(controller), _autoReload(autoReload)
{
    _view->setDelegate(this);
}

OrvelInterstitialAd::~OrvelInterstitialAd()
{
    unloadAD();
}

void OrvelInterstitialAd::show()
{
    SetPlayerPauseFromShell(true);
    if (_view != nullptr)
        _view->presentFromViewController(_presentController);
}

// May be called repeatedly: a null view returns at once. The delegate is cleared before the delete
// so that the dying ad cannot call back into this object.
void OrvelInterstitialAd::unloadAD()
{
    if (_view == nullptr)
        return;
    _view->setDelegate(nullptr);
    delete _view;
    _view = nullptr;
}

void OrvelInterstitialAd::reloadAD()
{
    unloadAD();
    _view = new ADInterstitialAd();
    _view->setDelegate(this);
}

// Undoes the pause set by show(), then either prepares a fresh ad for the next show() or leaves
// view() null until reloadAD is called.
void OrvelInterstitialAd::adDismissed()
{
    ResumeFromAd();
    if (_autoReload)
        reloadAD();
    else
        unloadAD();
}

// A failed ad is replaced even when _autoReload is false; that setting is consulted just after a
// dismissal.
void OrvelInterstitialAd::interstitialAdDidFailWithError(ADInterstitialAd* ad, const std::string& localizedDescription)
{
    PrintToConsole("ADInterstitialAd error: %s\n", localizedDescription.c_str());
    reloadAD();
}

void OrvelInterstitialAd::interstitialAdDidUnload(ADInterstitialAd* ad)
{
    adDismissed();
}

void OrvelInterstitialAd::interstitialAdActionDidFinish(ADInterstitialAd* ad)
{
    adDismissed();
}

void OrvelInterstitialAd::interstitialAdDidLoad(ADInterstitialAd* ad)
{
    NotifyInterstitialWasLoaded();
}

void NotifyBannerWasClicked()
{
    s_BannerClicked = true;
}

void NotifyBannerWasLoaded()
{
    s_BannerLoaded = true;
}

void NotifyInterstitialWasLoaded()
{
    s_InterstitialLoaded = true;
}

void SetAdEventReceiver(AdEventReceiver* receiver)
{
    s_AdReceiver = receiver;
}

// A receiver takes precedence over the managed methods, chosen anew for each event.
void DispatchAdEvents()
{
    if (TakeDisplaysChangedFlag()) {
        if (s_AdReceiver != nullptr)
            s_AdReceiver->FireDisplaysUpdated();
        else
            InvokeCommonMethod(&CommonScriptingClasses::fireDisplaysUpdated);
    }
    if (s_BannerClicked) {
        if (s_AdReceiver != nullptr)
            s_AdReceiver->FireBannerWasClicked();
        else
            InvokeCommonMethod(&CommonScriptingClasses::fireBannerWasClicked);
        // Cleared after the call, so a click noted while the handler runs counts as part of this
        // one. The two flags below work the same way.
        s_BannerClicked = false;
    }
    if (s_BannerLoaded) {
        if (s_AdReceiver != nullptr)
            s_AdReceiver->FireBannerWasLoaded();
        else
            InvokeCommonMethod(&CommonScriptingClasses::fireBannerWasLoaded);
        s_BannerLoaded = false;
    }
    if (s_InterstitialLoaded) {
        if (s_AdReceiver != nullptr)
            s_AdReceiver->FireInterstitialWasLoaded();
        else
            InvokeCommonMethod(&CommonScriptingClasses::fireInterstitialWasLoaded);
        s_InterstitialLoaded = false;
    }
}
