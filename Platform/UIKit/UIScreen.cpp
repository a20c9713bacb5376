// The main screen follows the device profile and is portrait, as the device starts; external
// screens come and go through the system side.
#include "Platform/UIKit/UIScreen.h"

#include "Platform/Device/DeviceProfile.h"
#include "Platform/Foundation/NSNotificationCenter.h"

#include <algorithm>

// Keeps one process-wide list of screens, created on first use with the main screen in front.
// External screens are appended behind it, and connecting or disconnecting one changes the list
// before the notification goes out, so observers already see the new state. Modes are derived from
// bounds and scale, and are recomputed whenever either is set.
const char* const UIScreenDidConnectNotification = "UIScreenDidConnectNotification";
const char* const UIScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";

namespace {
std::vector<UIScreen*>& ScreenList()
{
    // Creation waits for the first call, so the device profile is read then and not during static
    // initialisation. The main screen is never removed, which keeps front() valid.
    static std::vector<UIScreen*>* s_Screens = nullptr;
    if (s_Screens == nullptr) {
        const DeviceProfile& profile = GetCurrentDeviceProfile();
        s_Screens = new std::vector<UIScreen*>();
        s_Screens->push_back(
            new UIScreen(CGRectMake(0.0f, 0.0f, profile.screenWidth, profile.screenHeight), profile.screenScale));
    }
    return *s_Screens;
}
}

UIScreen::UIScreen(const CGRect& bounds, float scale) : m_Bounds(bounds), m_Scale(scale)
{
    ResetModes();
}

void UIScreen::ResetModes()
{
    // Points to pixels: 320 x 480 at scale 2 gives 640 x 960. A mode chosen through setCurrentMode
    // is lost here.
    m_PreferredMode.size = CGSizeMake(m_Bounds.size.width * m_Scale, m_Bounds.size.height * m_Scale);
    m_CurrentMode = m_PreferredMode;
}

void UIScreen::SetBounds(const CGRect& bounds)
{
    m_Bounds = bounds;
    ResetModes();
}

void UIScreen::SetScale(float scale)
{
    m_Scale = scale;
    ResetModes();
}

UIScreen* UIScreen::mainScreen()
{
    return ScreenList().front();
}

const std::vector<UIScreen*>& UIScreen::screens()
{
    return ScreenList();
}

void UIScreen::ApplyDeviceProfile()
{
    const DeviceProfile& profile = GetCurrentDeviceProfile();
    UIScreen* screen = mainScreen();
    screen->SetBounds(CGRectMake(0.0f, 0.0f, profile.screenWidth, profile.screenHeight));
    screen->SetScale(profile.screenScale);
}

UIScreen* UIScreen::ConnectExternalScreen(const CGRect& bounds, float scale)
{
    UIScreen* screen = new UIScreen(bounds, scale);
    ScreenList().push_back(screen);
    NSNotificationCenter::defaultCenter().postNotification(UIScreenDidConnectNotification, screen);
    return screen;
}

bool UIScreen::DisconnectScreen(UIScreen* screen)
{
    std::vector<UIScreen*>& list = ScreenList();
    auto found = std::find(list.begin(), list.end(), screen);
    if (screen == mainScreen() || found == list.end())
        return false;
    list.erase(found);
    // The screen is already off the list but still alive, so observers can read it during the
    // post; pointers to it dangle afterwards.
    NSNotificationCenter::defaultCenter().postNotification(UIScreenDidDisconnectNotification, screen);
    delete screen;
    return true;
}

UIScreen* UIScreen::LastExternalScreen()
{
    const std::vector<UIScreen*>& list = ScreenList();
    // A list of one holds just the main screen; otherwise the last entry is the latest one
    // connected.
    return list.size() > 1 ? list.back() : nullptr;
}
