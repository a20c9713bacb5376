// Full-screen ads of the stand-in ad network.
#include "Platform/iAd/ADInterstitialAd.h"

namespace {
// Raised by the constructor and lowered by the destructor; copying is deleted, so no ad can be
// counted twice or missed.
int s_LiveCount = 0;
}

ADInterstitialAd::ADInterstitialAd()
{
    ++s_LiveCount;
}

ADInterstitialAd::~ADInterstitialAd()
{
    --s_LiveCount;
}

int ADInterstitialAd::GetLiveCount()
{
    return s_LiveCount;
}

bool ADInterstitialAd::presentFromViewController(UIViewController* controller)
{
    // A set m_Presenter marks the ad as on show, so a second call is refused until the action
    // finishes or the ad unloads. A refused call changes nothing.
    if (!m_Loaded || m_Presenter != nullptr || controller == nullptr)
        return false;
    m_Presenter = controller;
    return true;
}

void ADInterstitialAd::SimulateLoaded()
{
    m_Loaded = true;
    if (m_Delegate != nullptr)
        m_Delegate->interstitialAdDidLoad(this);
}

void ADInterstitialAd::SimulateFailed(const std::string& localizedDescription)
{
    m_Loaded = false;
    if (m_Delegate != nullptr)
        m_Delegate->interstitialAdDidFailWithError(this, localizedDescription);
}

void ADInterstitialAd::SimulateUnloaded()
{
    m_Loaded = false;
    m_Presenter = nullptr;
    if (m_Delegate != nullptr)
        m_Delegate->interstitialAdDidUnload(this);
}

void ADInterstitialAd::SimulateActionFinished()
{
    if (m_Presenter == nullptr)
        return;
    // Cleared before the delegate is told, so the delegate may present the ad again from inside
    // the callback; m_Loaded is left as it was.
    m_Presenter = nullptr;
    if (m_Delegate != nullptr)
        m_Delegate->interstitialAdActionDidFinish(this);
}
