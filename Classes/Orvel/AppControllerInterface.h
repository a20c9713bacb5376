// What the shell's services ask of the application controller above them: the engine view,
// the root view controller, the render delegate and the engine's calls back (graphics ready,
// present, frame-rate change). The controller implements it; the services
// find it as the shared application's delegate. Main thread only.
#pragma once

#include "Platform/UIKit/UIApplicationDelegate.h"

class RenderPluginDelegate;
struct OrvelFrameStats;
class UIView;
class UIViewController;

class AppControllerInterface : public UIApplicationDelegate {
public:
    /// The engine view, null until the view hierarchy is made.
    virtual UIView* engineView() const = 0;
    /// The engine view's content orientation (1..4); 1 without an engine view.
    virtual int engineContentOrientation() const = 0;
    /// Makes the engine view of the main display.
    virtual UIView* createEngineView() = 0;
    virtual UIViewController* rootViewController() const = 0;
    virtual RenderPluginDelegate* renderDelegate() const = 0;
    /// Graphics are up; presents the main display (`stats`: the frame's statistics); the
    /// engine's target frame rate changed to `fps` (the raw value).
    virtual void callbackGfxInited() = 0;
    virtual void callbackPresent(const OrvelFrameStats* stats) = 0;
    virtual void callbackFramerateChange(int fps) = 0;
};

/// The shared application's delegate, when it is the shell's application controller.
AppControllerInterface* GetAppControllerInterface();
/// The application controller's root view controller, or null.
UIViewController* GetAppRootViewController();
/// The application controller's render delegate, or null.
RenderPluginDelegate* GetAppRenderDelegate();
/// The engine's calls back, forwarded to the application controller when there is one.
void NotifyShellGfxInited();
/// Keeps a copy of the frame's statistics and presents the main display.
void NotifyShellPresent(const OrvelFrameStats* stats);
/// The copy of the statistics of the last frame presented.
const OrvelFrameStats& GetShellFrameStats();
/// The engine's target frame rate changed to `fps` (the raw value).
void NotifyShellFrameRateChange(int fps);
