// The application controller found through the shared application.
#include "Classes/Orvel/AppControllerInterface.h"

#include "Classes/PluginBase/OrvelFrameStats.h"
#include "Platform/UIKit/UIApplication.h"

// Looked up afresh at each call, so a changed delegate is noticed. The cast also gives null when
// there is no delegate or when it is of another type, and the functions below then do nothing or
// return null.
AppControllerInterface* GetAppControllerInterface()
{
    UIApplication* application = UIApplication::sharedApplication();
    return application != nullptr ? dynamic_cast<AppControllerInterface*>(application->delegate()) : nullptr;
}

UIViewController* GetAppRootViewController()
{
    AppControllerInterface* controller = GetAppControllerInterface();
    return controller != nullptr ? controller->rootViewController() : nullptr;
}

void NotifyShellGfxInited()
{
    if (AppControllerInterface* controller = GetAppControllerInterface())
        controller->callbackGfxInited();
}

namespace {
// Holds its initial values until the first present that brings statistics.
OrvelFrameStats s_FrameStats;
}

const OrvelFrameStats& GetShellFrameStats()
{
    return s_FrameStats;
}

// With null statistics the display is presented again with the previous frame's copy. The
// controller gets the address of that copy, not of the caller's object, so the pointer stays valid
// after the call.
void NotifyShellPresent(const OrvelFrameStats* stats)
{
    if (stats != nullptr)
        s_FrameStats = *stats;
    if (AppControllerInterface* controller = GetAppControllerInterface())
        controller->callbackPresent(&s_FrameStats);
}

void NotifyShellFrameRateChange(int fps)
{
    if (AppControllerInterface* controller = GetAppControllerInterface())
        controller->callbackFramerateChange(fps);
}

RenderPluginDelegate* GetAppRenderDelegate()
{
    AppControllerInterface* controller = GetAppControllerInterface();
    return controller != nullptr ? controller->renderDelegate() : nullptr;
}
