// Banner ads of the stand-in ad network.
#include "Platform/iAd/ADBannerView.h"

// A banner view whose ad events are triggered by calls instead of a network. The Simulate methods
// move two flags, ad loaded and action running, and pass each event to the delegate if there is
// one. Sizes depend on the ad type first and on the content size identifier second.
const char* const ADBannerContentSizeIdentifierPortrait = "ADBannerContentSizeIdentifierPortrait";
const char* const ADBannerContentSizeIdentifierLandscape = "ADBannerContentSizeIdentifierLandscape";
const char* const ADBannerContentSizeIdentifier320x50 = "ADBannerContentSizeIdentifier320x50";
const char* const ADBannerContentSizeIdentifier480x32 = "ADBannerContentSizeIdentifier480x32";

namespace {
// Shared by all banners in the process; SetSystemFeatures() replaces both at once.
bool s_SupportsAdType = true;
bool s_AnswersSizeThatFits = false;
}

ADBannerView::ADBannerView() : UIView(CGRectMake(0, 0, 320, 50))
{
}

ADBannerView::ADBannerView(int adType) : UIView(CGRectMake(0, 0, 320, 50)), m_AdType(adType)
{
    if (adType == ADAdTypeMediumRectangle)
        setFrame(CGRectMake(0, 0, 300, 250));
}

bool ADBannerView::SupportsAdType()
{
    return s_SupportsAdType;
}

bool ADBannerView::AnswersSizeThatFits()
{
    return s_AnswersSizeThatFits;
}

void ADBannerView::SetSystemFeatures(bool supportsAdType, bool answersSizeThatFits)
{
    s_SupportsAdType = supportsAdType;
    s_AnswersSizeThatFits = answersSizeThatFits;
}

CGSize ADBannerView::sizeFromContentSizeIdentifier(const std::string& identifier) const
{
    if (m_AdType == ADAdTypeMediumRectangle)
        return CGSizeMake(300, 250);
    if (identifier == ADBannerContentSizeIdentifierLandscape || identifier == ADBannerContentSizeIdentifier480x32)
        return CGSizeMake(480, 32);
    // Any identifier that is not one of the landscape ones, even an unknown one, gets the portrait
    // size.
    return CGSizeMake(320, 50);
}

CGSize ADBannerView::sizeThatFits(const CGSize& size) const
{
    if (m_AdType == ADAdTypeMediumRectangle)
        return CGSizeMake(300, 250);
    // The width offered is kept and only the height comes from the current identifier: 1024 wide
    // with a landscape identifier gives 1024x32.
    return CGSizeMake(size.width, sizeFromContentSizeIdentifier(m_Current).height);
}

void ADBannerView::SimulateAdLoaded()
{
    // Set before the delegate is told, so a tap simulated from its callback already finds the ad
    // loaded.
    m_Loaded = true;
    if (m_Delegate != nullptr)
        m_Delegate->bannerViewDidLoadAd(this);
}

void ADBannerView::SimulateAdFailed(const std::string& localizedDescription)
{
    // An action already running is not ended by the failure.
    m_Loaded = false;
    if (m_Delegate != nullptr)
        m_Delegate->bannerViewDidFailToReceiveAd(this, localizedDescription);
}

bool ADBannerView::SimulateTap(bool willLeaveApplication)
{
    if (!m_Loaded || m_ActionRunning)
        return false;
    // Without a delegate the action begins; otherwise the delegate's answer decides, and a refusal
    // leaves the banner ready for another tap.
    m_ActionRunning = m_Delegate == nullptr || m_Delegate->bannerViewActionShouldBegin(this, willLeaveApplication);
    return m_ActionRunning;
}

void ADBannerView::SimulateActionFinished()
{
    if (!m_ActionRunning)
        return;
    // Cleared before the callback, so the delegate may start a new action from it.
    m_ActionRunning = false;
    if (m_Delegate != nullptr)
        m_Delegate->bannerViewActionDidFinish(this);
}
