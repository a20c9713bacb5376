// The application object: one per process, made by UIApplicationMain. It plays the system's
// part too: it launches the program, sends the life-cycle events (from the -lifecycle
// switch or from tests), runs the main run loop and terminates the program after the frame
// limit. Main thread only.
#pragma once

#include <vector>

#include "Platform/UIKit/NSObject.h"
#include "Platform/UIKit/PlatformOptions.h"
#include "Platform/UIKit/UIApplicationDelegate.h"

extern const char* const UIApplicationDidFinishLaunchingNotification;
extern const char* const UIApplicationDidBecomeActiveNotification;
extern const char* const UIApplicationWillResignActiveNotification;
extern const char* const UIApplicationDidEnterBackgroundNotification;
extern const char* const UIApplicationWillEnterForegroundNotification;
extern const char* const UIApplicationWillTerminateNotification;

enum UIApplicationState { UIApplicationStateActive, UIApplicationStateInactive, UIApplicationStateBackground };

class UIWindow;

class UIApplication : public NSObject {
public:
    static UIApplication* sharedApplication();
    /// Makes the shared application for the options (applies the device profile, the GL
    /// configuration and the run loop's clock). Tests may call it directly.
    static UIApplication* CreateSharedApplication(const PlatformOptions& options);
    /// Tests: forgets the shared application (the delegate is not deleted).
    static void DestroySharedApplication();

    UIApplicationDelegate* delegate() const { return m_Delegate; }
    void setDelegate(UIApplicationDelegate* delegate) { m_Delegate = delegate; }
    const PlatformOptions& GetOptions() const { return m_Options; }
    UIApplicationState applicationState() const { return m_State; }
    /// The application's windows, in the order they were made.
    const std::vector<UIWindow*>& windows() const;

    int statusBarOrientation() const { return m_StatusBarOrientation; }
    void setStatusBarOrientation(int orientation) { m_StatusBarOrientation = orientation; }
    bool isStatusBarHidden() const { return m_StatusBarHidden; }
    void setStatusBarHidden(bool hidden) { m_StatusBarHidden = hidden; }
    int statusBarStyle() const { return m_StatusBarStyle; }
    void setStatusBarStyle(int style) { m_StatusBarStyle = style; }
    bool isIdleTimerDisabled() const { return m_IdleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled) { m_IdleTimerDisabled = disabled; }

    // The system's side. Each calls the delegate, then posts the matching notification.
    bool Launch(const UIApplicationLaunchOptions& options);
    void BecomeActive();
    void ResignActive();
    void EnterBackground();
    void EnterForeground();
    void ReceiveMemoryWarning();
    void Terminate();
    void ReceiveLocalNotification(const UILocalNotification& notification);
    void ReceiveRemoteNotification(const PropertyListValue& userInfo);
    void RegisterForRemoteNotificationsSucceeded(const std::string& deviceToken);
    void RegisterForRemoteNotificationsFailed(const std::string& error);
    bool OpenURL(const char* url, const char* sourceApplication, const char* annotation);

    /// Called by display links after each refresh: counts it, sends the life-cycle events
    /// scheduled for it and ends the run once the refreshes reach the frame limit (the
    /// application ends it at its own frames before, unless paused).
    void NoteDisplayRefresh();
    unsigned GetDisplayRefreshCount() const { return m_DisplayRefreshCount; }
    /// Ends the main run loop; UIApplicationMain then terminates the program.
    void RequestTermination();
    bool IsTerminationRequested() const { return m_TerminationRequested; }

    /// Runs the main run loop until termination is requested (or nothing is left to run).
    void RunMainLoop();

private:
    explicit UIApplication(const PlatformOptions& options);
    void SendLifeCycleEvent(PlatformLifeCycleEvent event);

    PlatformOptions m_Options;
    UIApplicationDelegate* m_Delegate = nullptr;
    UIApplicationState m_State = UIApplicationStateInactive;
    int m_StatusBarOrientation = 1;
    bool m_StatusBarHidden = false;
    int m_StatusBarStyle = 0;
    bool m_IdleTimerDisabled = false;
    unsigned m_DisplayRefreshCount = 0;
    /// Indices of m_Options.lifeCycle by frame (list order within a frame), and the first one
    /// not sent yet: each refresh looks only at its own events.
    std::vector<size_t> m_LifeCycleByFrame;
    size_t m_NextLifeCycleEvent = 0;
    bool m_TerminationRequested = false;
    bool m_Terminated = false;
};

/// Makes the application object and the delegate of class `delegateClassName`, launches the
/// program, runs it and terminates it. Returns 0 after termination, 1 when the delegate class
/// is unknown. `principalClassName` must be null (the stand-in has one application class).
int UIApplicationMain(int argc, char* argv[], const char* principalClassName, const char* delegateClassName);
