// The main screen follows the device profile; it is portrait, as the device starts.
#include "Platform/UIKit/UIScreen.h"

#include "Platform/UIKit/DeviceProfile.h"

namespace {
std::vector<UIScreen*>& ScreenList()
{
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

UIScreen::UIScreen(const CGRect& bounds, float scale) : m_Bounds(bounds), m_Scale(scale) {}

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
