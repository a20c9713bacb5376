// The application delegate: owns the window, the main display, the engine view and the root
// view controller; starts the engine without graphics at launch and with graphics at the
// first activation, drives one engine frame per display refresh (the Rendering part, in
// OrvelAppController+Rendering.cpp) and builds the view hierarchy (the ViewHandling part, in
// OrvelAppController+ViewHandling.cpp). Every delegate method writes a trace line to
// standard output. Main thread only.
#pragma once

#include "Classes/Orvel/AppControllerInterface.h"
#include "Platform/UIKit/UIApplication.h"

class CADisplayLink;
class DisplayConnection;
class OrvelView;
class RenderPluginDelegate;
class UIView;
class UIViewController;
class UIWindow;
struct OrvelFrameStats;

/// The delegate class's name, under which UIApplicationMain finds it.
extern const char* const kOrvelAppControllerClassName;

extern const char* const kOrvelDidReceiveLocalNotification;
extern const char* const kOrvelDidReceiveRemoteNotification;
extern const char* const kOrvelDidRegisterForRemoteNotificationsWithDeviceToken;
extern const char* const kOrvelDidFailToRegisterForRemoteNotificationsWithError;
extern const char* const kOrvelOnOpenURL;

class OrvelAppController : public AppControllerInterface {
public:
    OrvelAppController();
    /// Stops the display link and releases the view hierarchy.
    ~OrvelAppController() override;

    UIWindow* window() const { return _window; }
    void setWindow(UIWindow*) {}
    OrvelView* orvelView() const { return _orvelView; }
    CADisplayLink* orvelDisplayLink() const { return _orvelDisplayLink; }
    CADisplayLink* displayLink() const { return _displayLink; }
    UIView* rootView() const { return _rootView; }
    UIViewController* rootViewController() const override { return _rootController; }
    DisplayConnection* mainDisplay() const { return _mainDisplay; }
    RenderPluginDelegate* renderDelegate() const override { return _renderDelegate; }
    UIView* engineView() const override;
    int engineContentOrientation() const override;
    UIView* createEngineView() override;
    /// Not retained.
    void setRenderDelegate(RenderPluginDelegate* delegate) { _renderDelegate = delegate; }

    bool applicationDidFinishLaunchingWithOptions(UIApplication* application,
                                                  const UIApplicationLaunchOptions& options) override;
    void applicationDidBecomeActive(UIApplication* application) override;
    void applicationWillResignActive(UIApplication* application) override;
    void applicationDidEnterBackground(UIApplication* application) override;
    void applicationWillEnterForeground(UIApplication* application) override;
    void applicationDidReceiveMemoryWarning(UIApplication* application) override;
    void applicationWillTerminate(UIApplication* application) override;
    unsigned applicationSupportedInterfaceOrientationsForWindow(UIApplication* application, UIWindow* window) override;
    void applicationDidReceiveLocalNotification(UIApplication* application,
                                                const UILocalNotification& notification) override;
    void applicationDidReceiveRemoteNotification(UIApplication* application,
                                                 const PropertyListValue& userInfo) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication* application,
                                                                     const std::string& deviceToken) override;
    void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication* application,
                                                                     const std::string& error) override;
    bool applicationOpenURL(UIApplication* application, const char* url, const char* sourceApplication,
                            const char* annotation) override;

    /// Hook for subclasses, called before the engine starts.
    virtual void preStartOrvel() {}
    /// The engine with graphics, the first level, the game view and the display link.
    void startOrvel(UIApplication* application);

    // Rendering
    void createDisplayLink();
    void repaintDisplayLink();
    void repaint();
    void callbackGfxInited() override;
    void callbackPresent(const OrvelFrameStats* stats) override;
    void callbackFramerateChange(int fps) override;
    /// Hook for subclasses that attach a render delegate.
    virtual void shouldAttachRenderDelegate() {}

    // ViewHandling
    OrvelView* initOrvelView();
    virtual OrvelView* initOrvelViewImpl();
    virtual void createViewHierarchyImpl();
    void createViewHierarchy();
    void releaseViewHierarchy();
    void showGameUI();
    void orientOrvel(int orientation);
    void updateOrientationFromController(UIViewController* controller);
    void onForcedOrientation(int orientation);

protected:
    OrvelView* _orvelView = nullptr;
    CADisplayLink* _displayLink = nullptr;
    UIWindow* _window = nullptr;
    UIView* _rootView = nullptr;
    UIViewController* _rootController = nullptr;
    DisplayConnection* _mainDisplay = nullptr;
    RenderPluginDelegate* _renderDelegate = nullptr;
    CADisplayLink* _orvelDisplayLink = nullptr;
};

/// The shared application's delegate, when it is an OrvelAppController.
OrvelAppController* GetAppController();

