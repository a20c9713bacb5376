// The application delegate's life cycle: launch, activation (first start or resume),
// resigning, backgrounding, termination and the system's notification callbacks re-posted
// for plugins.
#include "Classes/UI/OrvelAppController.h"

#include "Classes/EngineEntryPoints.h"
#include "Classes/Orvel/DisplayManager.h"
#include "Classes/Orvel/MotionInput.h"
#include "Classes/Orvel/MoviePlayer.h"
#include "Classes/Orvel/NotificationServices.h"
#include "Classes/Orvel/ShellState.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/AdViews.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrvelView.h"
#include "Classes/UI/SplashScreen.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/QuartzCore/CADisplayLink.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Player/PlayerShellInterface.h"

#include <cstdio>

const char* const kOrvelAppControllerClassName = "OrvelAppController";
// These strings are the names the notifications are posted under, so an observer has to register
// with exactly the same text.
const char* const kOrvelDidReceiveLocalNotification = "kOrvelDidReceiveLocalNotification";
const char* const kOrvelDidReceiveRemoteNotification = "kOrvelDidReceiveRemoteNotification";
const char* const kOrvelDidRegisterForRemoteNotificationsWithDeviceToken =
    "kOrvelDidRegisterForRemoteNotificationsWithDeviceToken";
const char* const kOrvelDidFailToRegisterForRemoteNotificationsWithError =
    "kOrvelDidFailToRegisterForRemoteNotificationsWithError";
const char* const kOrvelOnOpenURL = "kOrvelOnOpenURL";

namespace {
// Factory handed to the registration below, which lets the application create its delegate from a
// class name.
UIApplicationDelegate* MakeOrvelAppController()
{
    return new OrvelAppController();
}

// Runs during static initialization, before main, so the class is known when the application looks
// for it. The comma expression discards the call's result and yields true, giving the constant a
// value to hold.
const bool s_Registered = (RegisterApplicationDelegateClass(kOrvelAppControllerClassName, MakeOrvelAppController), true);

void Trace(const char* line)
{
    std::puts(line);
}

// The engine's calls into the view layer: hiding the keyboard and delivering the ad views' events.
void AddViewShellCallbacks()
{
    // Starts from the table already installed and changes only the entries below, so callbacks set
    // elsewhere are kept. Nothing takes effect until the table is set again at the end.
    PlayerShellCallbacks callbacks = GetPlayerShellCallbacks();
    callbacks.hideKeyboard = HideOnScreenKeyboard;
    callbacks.dispatchPlatformEvents = DispatchAdEvents;
    // The engine holds the keyboard as an untyped pointer. The casts in the callbacks below check
    // nothing, so they must be given a pointer that came from here.
    callbacks.createKeyboard = [](int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                                  const char* text, const char* placeholder) -> void* {
        // The values are matched by position to the fields of TouchScreenKeyboardArguments. Since
        // all of them are integers, a swapped pair would still compile.
        const TouchScreenKeyboardArguments arguments = {keyboardType, autocorrection, multiline, secure, alert};
        return TouchScreenKeyboard_InternalConstructorHelper(arguments, text, placeholder);
    };
    // TouchScreenKeyboard_Destroy clears the pointer it is given, but that is the local copy. The
    // engine's own pointer keeps its old value and must not be used again.
    callbacks.destroyKeyboard = [](void* keyboard) {
        OnScreenKeyboard* native = static_cast<OnScreenKeyboard*>(keyboard);
        TouchScreenKeyboard_Destroy(native);
    };
    callbacks.keyboardText = [](const void* keyboard) {
        return EngineString(TouchScreenKeyboard_GetText(static_cast<const OnScreenKeyboard*>(keyboard)));
    };
    callbacks.setKeyboardText = [](void* keyboard, const char* text) {
        TouchScreenKeyboard_SetText(static_cast<OnScreenKeyboard*>(keyboard), text);
    };
    callbacks.setKeyboardActive = [](void* keyboard, bool active) {
        TouchScreenKeyboard_SetActive(static_cast<OnScreenKeyboard*>(keyboard), active);
    };
    callbacks.keyboardDone = [](const void* keyboard) {
        return TouchScreenKeyboard_GetDone(static_cast<const OnScreenKeyboard*>(keyboard));
    };
    callbacks.keyboardCanceled = [](const void* keyboard) {
        return TouchScreenKeyboard_GetCanceled(static_cast<const OnScreenKeyboard*>(keyboard));
    };
    SetPlayerShellCallbacks(callbacks);
}
}

// Gives null when there is no application, no delegate, or a delegate of another class, so callers
// need to check the result.
OrvelAppController* GetAppController()
{
    UIApplication* application = UIApplication::sharedApplication();
    return application != nullptr ? dynamic_cast<OrvelAppController*>(application->delegate()) : nullptr;
}

OrvelAppController::OrvelAppController() {}

UIView* OrvelAppController::engineView() const
{
    return _orvelView;
}

// Reports orientation 1 as long as there is no engine view.
int OrvelAppController::engineContentOrientation() const
{
    return _orvelView != nullptr ? _orvelView->contentOrientation() : 1;
}

// Goes through initOrvelView, not the Impl hook, so that _orvelView is recorded along with the
// view being returned.
UIView* OrvelAppController::createEngineView()
{
    return initOrvelView();
}

// The display link's callback captures this object, so the link is deleted before the root
// controller and no tick can reach a partly destroyed delegate. The window came from the main
// display and is not deleted here.
OrvelAppController::~OrvelAppController()
{
    StopMotionSensors();
    releaseViewHierarchy();
    delete _displayLink;
    _displayLink = nullptr;
    // The window must not keep a pointer to the controller deleted next. If it has a different
    // root controller, that one is left in place.
    if (_window != nullptr && _window->rootViewController() == _rootController)
        _window->setRootViewController(nullptr);
    delete _rootController;
    _rootController = nullptr;
}

// Prepares everything that needs no graphics: display, window, keyboard, view hierarchy,
// callbacks, then the engine. Graphics and the first level wait for the first activation, which
// ends up in startOrvel.
bool OrvelAppController::applicationDidFinishLaunchingWithOptions(UIApplication* application,
                                                                 const UIApplicationLaunchOptions& options)
{
    Trace("-> applicationDidFinishLaunching()");
    // Notifications that caused the launch are only queued. Unlike those arriving later, they are
    // not posted to the notification center.
    if (options.hasLocalNotification)
        QueueLocalNotification(options.localNotification);
    if (options.hasRemoteNotification)
        QueueRemoteNotification(options.remoteNotification);
    if (!UIDevice::currentDevice().isGeneratingDeviceOrientationNotifications())
        UIDevice::currentDevice().beginGeneratingDeviceOrientationNotifications();

    DisplayManager::Initialize();
    _mainDisplay = DisplayManager::Instance()->mainDisplay();
    // Must come before the window is read from the display, and before createViewHierarchy, which
    // asserts on the window and the engine view.
    _mainDisplay->createView(true, false);
    _window = _mainDisplay->window;
    KeyboardDelegate::Initialize();

    createViewHierarchy();
    // Installed before the engine is initialized, so its calls into the view layer already have a
    // target.
    AddViewShellCallbacks();
    preStartOrvel();
    InitPlayerNoGraphics(Device::GetBundlePath().c_str());
    return true;
}

// Either schedules the first start or resumes a paused player. An activation after startup without
// a preceding resign changes nothing.
void OrvelAppController::applicationDidBecomeActive(UIApplication* application)
{
    Trace("-> applicationDidBecomeActive()");
    // The zero delay moves the start to a later pass of the run loop, so this method returns
    // first. More than one start may be queued this way; startOrvel ignores the extra ones.
    if (!gShellState.appReady)
        NSRunLoop::mainRunLoop()->PerformAfterDelay([this, application]() { startOrvel(application); }, 0.0);
    else if (gShellState.didResignActive)
        SetPlayerPauseFromShell(false);
    // Cleared only after the test above has read it. While it is set, repaintDisplayLink runs no
    // frames and callbackPresent shows none.
    gShellState.didResignActive = false;
}

// Before the first start there is no player to pause, so only the flag is set.
void OrvelAppController::applicationWillResignActive(UIApplication* application)
{
    Trace("-> applicationWillResignActive()");
    if (gShellState.appReady) {
        SetPlayerPauseFromShell(true);
        StopCurrentMovie();
        PlayerLoopOnResign();
        // Runs one last frame with the player already paused. The flag below has to be set after
        // this, because repaintDisplayLink returns at once when it is set and the frame would be
        // lost.
        repaintDisplayLink();
    }
    gShellState.didResignActive = true;
}

void OrvelAppController::applicationDidEnterBackground(UIApplication* application)
{
    Trace("-> applicationDidEnterBackground()");
}

// Gives the view a chance to renew its surface before activation resumes the player.
void OrvelAppController::applicationWillEnterForeground(UIApplication* application)
{
    Trace("-> applicationWillEnterForeground()");
    if (_orvelView != nullptr)
        _orvelView->recreateGLESSurfaceIfNeeded();
}

void OrvelAppController::applicationDidReceiveMemoryWarning(UIApplication* application)
{
    Trace("WARNING -> applicationDidReceiveMemoryWarning()");
}

void OrvelAppController::applicationWillTerminate(UIApplication* application)
{
    Trace("-> applicationWillTerminate()");
    TerminatePlayer();
}

// Four separate bits, 30 in total, which in UIKit's orientation mask allow all four interface
// orientations. The answer is the same for every window.
unsigned OrvelAppController::applicationSupportedInterfaceOrientationsForWindow(UIApplication* application,
                                                                                UIWindow* window)
{
    return 2 + 4 + 8 + 16;
}

// Observers in the notification center are told first, then the notification is queued for the
// engine. The remote variant below keeps the same order.
void OrvelAppController::applicationDidReceiveLocalNotification(UIApplication* application,
                                                                const UILocalNotification& notification)
{
    NSNotificationCenter::defaultCenter().postNotification(kOrvelDidReceiveLocalNotification, this,
                                                           notification.userInfo);
    QueueLocalNotification(notification);
}

void OrvelAppController::applicationDidReceiveRemoteNotification(UIApplication* application,
                                                                 const NSUserInfo& userInfo)
{
    NSNotificationCenter::defaultCenter().postNotification(kOrvelDidReceiveRemoteNotification, this, userInfo);
    QueueRemoteNotification(userInfo);
}

// Observers receive the token in a dictionary under "deviceToken", while the engine side stores
// the bare string. A failed registration is handled the same way with the key "error".
void OrvelAppController::applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication* application,
                                                                                     const std::string& deviceToken)
{
    NSNotificationCenter::defaultCenter().postNotification(kOrvelDidRegisterForRemoteNotificationsWithDeviceToken,
                                                           this, {{"deviceToken", deviceToken}});
    SetRemoteNotificationDeviceToken(deviceToken);
}

void OrvelAppController::applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication* application,
                                                                                     const std::string& error)
{
    NSNotificationCenter::defaultCenter().postNotification(kOrvelDidFailToRegisterForRemoteNotificationsWithError,
                                                           this, {{"error", error}});
    SetRemoteNotificationError(error);
}

// A null argument leaves its key out of the dictionary, so observers must test for the key. With
// only a url given, for example, the dictionary has the single entry "url". The result is true
// whether or not anyone observes the notification.
bool OrvelAppController::applicationOpenURL(UIApplication* application, const char* url,
                                            const char* sourceApplication, const char* annotation)
{
    NSUserInfo userInfo;
    if (url != nullptr)
        userInfo["url"] = url;
    if (sourceApplication != nullptr)
        userInfo["sourceApplication"] = sourceApplication;
    if (annotation != nullptr)
        userInfo["annotation"] = annotation;
    NSNotificationCenter::defaultCenter().postNotification(kOrvelOnOpenURL, this, userInfo);
    return true;
}

// Completes the start that launch began. The order matters: graphics, displays, orientation,
// level, game view, and the frame loop last.
void OrvelAppController::startOrvel(UIApplication* application)
{
    // Activations before the first start completed each scheduled a start; one is run.
    if (_displayLink != nullptr || gShellState.appReady)
        return;
    InitPlayerGraphics();
    DisplayManager::Instance()->updateDisplayListInOrvel();
    // Takes the orientation from the splash screen's controller, as that is what is on screen, so
    // it is settled before the level loads. showGameUI repeats the step with the root controller.
    updateOrientationFromController(SplashScreenController::Instance());
    LoadFirstLevelFromShell();
    showGameUI();
    // Created last, so no tick can run a frame before the level is loaded and the game view is in
    // place. From here on, the non-null link also blocks a second start.
    createDisplayLink();
}
