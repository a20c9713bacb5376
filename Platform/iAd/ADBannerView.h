// A banner ad: a view of a fixed size per content-size identifier (or the medium rectangle),
// whose ad loads, fails and is tapped when the test says so; the delegate hears each event
// as the platform tells it. Main thread only.
#pragma once

#include "Platform/UIKit/UIView.h"

#include <string>
#include <vector>

extern const char* const ADBannerContentSizeIdentifierPortrait;
extern const char* const ADBannerContentSizeIdentifierLandscape;
extern const char* const ADBannerContentSizeIdentifier320x50;
extern const char* const ADBannerContentSizeIdentifier480x32;

enum ADAdType { ADAdTypeBanner = 0, ADAdTypeMediumRectangle = 1 };

class ADBannerView;

class ADBannerViewDelegate {
public:
    virtual ~ADBannerViewDelegate() {}
    virtual bool bannerViewActionShouldBegin(ADBannerView* banner, bool willLeaveApplication) { return true; }
    virtual void bannerViewActionDidFinish(ADBannerView* banner) {}
    virtual void bannerViewDidLoadAd(ADBannerView* banner) {}
    virtual void bannerViewDidFailToReceiveAd(ADBannerView* banner, const std::string& localizedDescription) {}
};

class ADBannerView : public UIView {
public:
    ADBannerView();
    explicit ADBannerView(int adType);

    /// Whether the running system's banner has initWithAdType: and sizeThatFits: (tests may
    /// turn them off to follow the older system's path).
    static bool SupportsAdType();
    static bool AnswersSizeThatFits();
    static void SetSystemFeatures(bool supportsAdType, bool answersSizeThatFits);

    int adType() const { return m_AdType; }
    ADBannerViewDelegate* delegate() const { return m_Delegate; }
    void setDelegate(ADBannerViewDelegate* delegate) { m_Delegate = delegate; }
    const std::vector<std::string>& requiredContentSizeIdentifiers() const { return m_Required; }
    void setRequiredContentSizeIdentifiers(const std::vector<std::string>& identifiers) { m_Required = identifiers; }
    const std::string& currentContentSizeIdentifier() const { return m_Current; }
    void setCurrentContentSizeIdentifier(const std::string& identifier) { m_Current = identifier; }
    bool isBannerLoaded() const { return m_Loaded; }

    /// The size of a banner of that identifier (the medium rectangle has one size).
    CGSize sizeFromContentSizeIdentifier(const std::string& identifier) const;
    /// The full width of the given size at the banner's height for its identifier.
    CGSize sizeThatFits(const CGSize& size) const;

    // The ad network's side.
    void SimulateAdLoaded();
    void SimulateAdFailed(const std::string& localizedDescription);
    /// The user taps the banner; the action runs when the delegate agrees. True when it runs.
    bool SimulateTap(bool willLeaveApplication);
    /// The ad's full-screen action ends.
    void SimulateActionFinished();
    bool IsActionRunning() const { return m_ActionRunning; }

private:
    int m_AdType = ADAdTypeBanner;
    ADBannerViewDelegate* m_Delegate = nullptr;
    std::vector<std::string> m_Required;
    std::string m_Current;
    bool m_Loaded = false;
    bool m_ActionRunning = false;
};
