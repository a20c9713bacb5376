// The view hierarchy of the main window: the engine view and the root view controller, the
// splash screen until the game is shown at the first activation, and orientation changes the
// engine asks for.
#include "Classes/UI/OrvelAppController.h"

#include "Classes/EngineEntryPoints.h"
#include "Classes/Orvel/ActivityIndicator.h"
#include "Classes/Orvel/DisplayManager.h"
#include "Classes/Orvel/GlesHelper.h"
#include "Classes/Orvel/Orientation.h"
#include "Classes/Orvel/ShellState.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellAssert.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrvelView.h"
#include "Classes/UI/OrvelViewController.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/ViewAutoresizing.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/MainBundle.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace {
// Assert text only: it is passed to SHELL_ASSERT together with the method name below to say where
// a check failed.
const char* const kViewHandlingSource = "Classes/UI/OrvelAppController+ViewHandling";
const char* const kCreateViewHierarchy = "-[OrvelAppController(ViewHandling) createViewHierarchy]";
const char* const kLoadingIndicatorStyleKey = "Orvel_LoadingActivityIndicatorStyle";
}

// Virtual step behind initOrvelView. An override supplies a different view and still gets the
// scale and resizing mask, since the caller applies them to whatever comes back.
OrvelView* OrvelAppController::initOrvelViewImpl()
{
    return OrvelView::initFromMainScreen();
}

// Stores the result in _orvelView even when it is null; createViewHierarchy asserts on that later.
OrvelView* OrvelAppController::initOrvelView()
{
    _orvelView = initOrvelViewImpl();
    if (_orvelView != nullptr) {
        _orvelView->setContentScaleFactor(UIScreen::mainScreen()->scale());
        _orvelView->setAutoresizingMask(kAutoresizingFlexibleSize);
    }
    return _orvelView;
}

// By default the engine view is itself the root view. An override must assign both _rootView and
// _rootController, which the caller checks straight afterwards. The controller belongs to this
// object and is deleted in its destructor.
void OrvelAppController::createViewHierarchyImpl()
{
    _rootView = _orvelView;
    _rootController = new OrvelDefaultViewController();
}

// Needs _orvelView and _window to be set already, so launch calls it only after the main display
// has created its view.
void OrvelAppController::createViewHierarchy()
{
    SHELL_ASSERT(_orvelView != nullptr, "_orvelView should be inited at this point", kCreateViewHierarchy,
                 kViewHandlingSource);
    SHELL_ASSERT(_window != nullptr, "_window should be inited at this point", kCreateViewHierarchy,
                 kViewHandlingSource);
    createViewHierarchyImpl();
    SHELL_ASSERT(_rootView != nullptr, "createViewHierarchyImpl must assign _rootView", kCreateViewHierarchy,
                 kViewHandlingSource);
    SHELL_ASSERT(_rootController != nullptr, "createViewHierarchyImpl must assign _rootController",
                 kCreateViewHierarchy, kViewHandlingSource);
    // Covers the case where execution goes on after a failed assert: the members are dereferenced
    // below, so nothing is set up and no splash screen appears.
    if (_rootView == nullptr || _rootController == nullptr || _window == nullptr)
        return;
    _rootView->setContentScaleFactor(UIScreen::mainScreen()->scale());
    _rootView->setAutoresizingMask(kAutoresizingFlexibleSize);
    _rootController->setWantsFullScreenLayout(true);
    _rootController->setView(_rootView);
    // A root controller of another class is accepted too, but it isn't handed the engine view.
    if (OrvelViewControllerBase* base = dynamic_cast<OrvelViewControllerBase*>(_rootController))
        base->assignOrvelView(_orvelView);
    _window->makeKeyAndVisible();
    // Animations stay off until the last line of showGameUI, so view changes during startup happen
    // at once.
    UIView::setAnimationsEnabled(false);

    ShowSplashScreen(_window);
    // A number is used as the indicator's style, an absent value silently means no indicator, and
    // a value of another type is reported as an error.
    const PropertyListValue& style = MainBundle::objectForInfoDictionaryKey(kLoadingIndicatorStyleKey);
    if (style.isNumber())
        ShowActivityIndicator(SplashScreen::Instance(), style.intValue());
    else if (!style.isNone())
        ErrorString(FormatString("%s: \"%s\" is not a number; no activity indicator is shown", kLoadingIndicatorStyleKey,
                                 style.stringValue().c_str())
                        .c_str());
}

// The destructor calls this even after showGameUI has made the same two calls, so they can run a
// second time here. The window and root controller are left to the destructor.
void OrvelAppController::releaseViewHierarchy()
{
    HideActivityIndicator();
    DestroySplashScreen();
}

// Swaps the splash screen for the game. startOrvel calls it once the first level is loaded and
// before the display link exists, so the two frames below are run by hand.
void OrvelAppController::showGameUI()
{
    HideActivityIndicator();
    DestroySplashScreen();
    // appReady is still false here, so this turn doesn't wait for the graphics device.
    updateOrientationFromController(_rootController);
    if (_orvelView != nullptr)
        _orvelView->recreateGLESSurface();
    if (_window != nullptr && _rootView != nullptr) {
        _window->addSubview(_rootView);
        _window->setRootViewController(_rootController);
        _window->bringSubviewToFront(_rootView);
    }
    // From now on an activation counts as a resume instead of scheduling another start.
    gShellState.appReady = true;
    // While this is set, callbackPresent captures the frame for a pending screenshot but doesn't
    // present it. The first frame therefore stays off screen, and the one from repaint below is
    // the first that may be shown.
    gShellState.skipPresent = true;
    SetRenderTargetToMainDisplay();
    RunPlayerFrame();
    gShellState.skipPresent = false;
    repaint();
    UIView::setAnimationsEnabled(true);
}

// Reached from repaint when the engine requests a new orientation, and from
// updateOrientationFromController. The keyboard's start and finish calls must stay on either side
// of the turn.
void OrvelAppController::orientOrvel(int orientation)
{
    // Lets outstanding rendering finish before the views change. Until appReady is set this is
    // skipped.
    if (gShellState.appReady) {
        if (GfxDevice* device = GetGfxDevice())
            device->FinishRendering();
    }
    CATransaction::begin();
    KeyboardDelegate::StartReorientation();
    onForcedOrientation(orientation);
    if (UIApplication* application = UIApplication::sharedApplication())
        application->setStatusBarOrientation(orientation);
    CATransaction::commit();
    // The keyboard is laid out anew for the new orientation once the turn is committed.
    CATransaction::begin();
    KeyboardDelegate::FinishReorientation();
    CATransaction::commit();
}

// Without a controller, interface orientation 1 is converted instead. The render delegate hears
// the new orientation before the views turn; repaint calls orientOrvel directly and so bypasses
// this notice.
void OrvelAppController::updateOrientationFromController(UIViewController* controller)
{
    int orientation = EngineOrientationFromInterface(controller != nullptr ? controller->interfaceOrientation() : 1);
    CallRenderDelegate(&RenderPluginDelegate::onOrientationChange, orientation);
    orientOrvel(orientation);
}

// willRotateTo and didRotate must enclose the change. Layout is run explicitly between them, so it
// is done by the time didRotate is called.
void OrvelAppController::onForcedOrientation(int orientation)
{
    if (_orvelView == nullptr)
        return;
    _orvelView->willRotateTo(orientation);
    OrientView(_rootController, _rootView, orientation);
    if (_rootView != nullptr)
        _rootView->layoutSubviews();
    _orvelView->didRotate();
}
