// A full-screen ad shown from a view controller; it loads, fails, unloads and ends its
// action when the test says so, and tells its delegate. Main thread only.
#pragma once

#include <string>

class ADInterstitialAd;
class UIViewController;

class ADInterstitialAdDelegate {
public:
    virtual ~ADInterstitialAdDelegate() {}
    virtual void interstitialAdDidFailWithError(ADInterstitialAd* ad, const std::string& localizedDescription) {}
    virtual void interstitialAdDidUnload(ADInterstitialAd* ad) {}
    virtual void interstitialAdActionDidFinish(ADInterstitialAd* ad) {}
    virtual void interstitialAdDidLoad(ADInterstitialAd* ad) {}
};

class ADInterstitialAd {
public:
    ADInterstitialAd();
    ~ADInterstitialAd();
    ADInterstitialAd(const ADInterstitialAd&) = delete;
    ADInterstitialAd& operator=(const ADInterstitialAd&) = delete;

    ADInterstitialAdDelegate* delegate() const { return m_Delegate; }
    void setDelegate(ADInterstitialAdDelegate* delegate) { m_Delegate = delegate; }
    bool isLoaded() const { return m_Loaded; }
    /// False when the ad is not loaded or already on show.
    bool presentFromViewController(UIViewController* controller);
    UIViewController* GetPresenter() const { return m_Presenter; }

    /// Ads alive in the process (tests).
    static int GetLiveCount();

    // The ad network's side; each tells the delegate.
    void SimulateLoaded();
    void SimulateFailed(const std::string& localizedDescription);
    void SimulateUnloaded();
    /// The user closes the ad on show.
    void SimulateActionFinished();

private:
    ADInterstitialAdDelegate* m_Delegate = nullptr;
    UIViewController* m_Presenter = nullptr;
    bool m_Loaded = false;
};
