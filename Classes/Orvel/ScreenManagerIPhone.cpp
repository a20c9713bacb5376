// Orientation-aware bookkeeping of the screen size between the engine and the shell.
#include "Classes/Orvel/ScreenManagerIPhone.h"

#include "Classes/Orvel/DeviceInfo.h"
#include "Classes/Orvel/Orientation.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace {
bool IsPortrait(int orientation)
{
    return orientation == 1 || orientation == 2;
}

bool IsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}
}

ScreenManagerIPhone& GetScreenManagerIPhone()
{
    SetScreenManagerFactory([]() -> ScreenManager* { return ORVEL_NEW(ScreenManagerIPhone, kMemManager)(); });
    ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(&GetScreenManager());
    if (screen == nullptr) {
        // A base screen manager was made before the shell installed its factory.
        ScreenManager::CleanupClass();
        screen = static_cast<ScreenManagerIPhone*>(&GetScreenManager());
    }
    return *screen;
}

ScreenManagerIPhone::ScreenManagerIPhone()
{
    m_AllowedOrientations = AllowedOrientationBit(kPortrait) | AllowedOrientationBit(kPortraitUpsideDown) |
                            AllowedOrientationBit(kLandscapeLeft) | AllowedOrientationBit(kLandscapeRight);
}

void ScreenManagerIPhone::FitRequestToOrientation(int orientation)
{
    if (m_RequestedWidth <= 0 || m_RequestedHeight <= 0)
        return;
    bool swap = (IsPortrait(orientation) && m_RequestedHeight < m_RequestedWidth) ||
                (IsLandscape(orientation) && m_RequestedWidth < m_RequestedHeight);
    if (swap) {
        int width = m_RequestedWidth;
        m_RequestedWidth = m_RequestedHeight;
        m_RequestedHeight = width;
    }
}

void ScreenManagerIPhone::RequestResolution(int width, int height, bool fullScreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    FitRequestToOrientation(m_RequestedOrientation == 5 ? m_ActualOrientation : m_RequestedOrientation);
}

void ScreenManagerIPhone::RequestOrientation(int orientation)
{
    m_RequestedOrientation = orientation;
    FitRequestToOrientation(orientation == 5 ? m_ActualOrientation : orientation);
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    PrintToConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void ScreenManagerIPhone::AllowedOrientationsChanged()
{
    AttemptRotationToDeviceOrientation();
}

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = m_ScreenWidth;
    resolution.height = m_ScreenHeight;
    resolution.refreshRate = 60;
    return resolution;
}

float ScreenManagerIPhone::GetDPI() const
{
    return GetDeviceDPI();
}

int ScreenManagerIPhone::GetSleepTimeout() const
{
    return IsIdleTimerEnabled() ? 15 : -1;
}

void ScreenManagerIPhone::SetSleepTimeout(int seconds)
{
    SetIdleTimerEnabled(seconds != -1);
}

int ScreenManagerIPhone::SetSystemSurfaceSize(unsigned width, unsigned height, int viewOrientation)
{
    m_SystemWidth = width;
    m_SystemHeight = height;
    int actual = viewOrientation;
    if (IsPortrait(viewOrientation) && width > height)
        actual = viewOrientation == 1 ? 3 : 4;
    else if (IsLandscape(viewOrientation) && height > width)
        actual = viewOrientation == 3 ? 2 : 1;
    m_ActualOrientation = actual;
    if (m_RequestedWidth > 0 && m_RequestedHeight > 0) {
        bool disagrees = (IsPortrait(actual) && m_RequestedWidth > m_RequestedHeight) ||
                         (IsLandscape(actual) && m_RequestedWidth < m_RequestedHeight);
        if (disagrees) {
            int requestedWidth = m_RequestedWidth;
            m_RequestedWidth = m_RequestedHeight;
            m_RequestedHeight = requestedWidth;
        }
    }
    m_ScreenWidth = m_RequestedWidth > 0 ? m_RequestedWidth : static_cast<int>(width);
    m_ScreenHeight = m_RequestedHeight > 0 ? m_RequestedHeight : static_cast<int>(height);
    return m_ScreenWidth;
}

void ScreenManagerIPhone::SetRenderingSize(int width, int height)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (GetGfxDevice() != nullptr)
        if (RenderManager* manager = GetRenderManagerOrNull())
            manager->SetWindowRect(Rectf(0.0f, 0.0f, float(width), float(height)));
}

// Without a request the view's size is wanted, not the last rendering size: after a request
// is withdrawn (0 x 0) the surface returns to the view's size at the next tick.
void ScreenManagerIPhone::GetWantedRenderingSize(int& width, int& height) const
{
    width = m_RequestedWidth > 0 ? m_RequestedWidth : static_cast<int>(m_SystemWidth);
    height = m_RequestedHeight > 0 ? m_RequestedHeight : static_cast<int>(m_SystemHeight);
}

void ScreenManagerIPhone::GetSystemSurfaceSize(unsigned& width, unsigned& height) const
{
    width = m_SystemWidth;
    height = m_SystemHeight;
}

void SetIdleTimerEnabled(bool enabled)
{
    if (UIApplication* application = UIApplication::sharedApplication())
        application->setIdleTimerDisabled(!enabled);
}

bool IsIdleTimerEnabled()
{
    UIApplication* application = UIApplication::sharedApplication();
    return application == nullptr || !application->isIdleTimerDisabled();
}
