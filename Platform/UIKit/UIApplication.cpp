// The application object and UIApplicationMain: launch, activation, the main run loop and
// termination, with the system's life-cycle events sent in the order the platform sends them.
#include "Platform/UIKit/UIApplication.h"

#include "Platform/Device/DeviceClock.h"
#include "Platform/Device/SimulatedClock.h"
#include "Platform/Device/DeviceProfile.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/GL/GLPlatform.h"
#include "Platform/UIKit/NSLog.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Platform/UIKit/X11WindowSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

const char* const UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
const char* const UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
const char* const UIApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
const char* const UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

namespace {
// Null before CreateSharedApplication and again after DestroySharedApplication.
UIApplication* s_SharedApplication = nullptr;

std::map<std::string, UIApplicationDelegateFactory>& DelegateClasses()
{
    // Built on first use and never deleted, so a delegate class can be registered from a static
    // initializer in any order, and the map outlasts static destruction.
    static std::map<std::string, UIApplicationDelegateFactory>* s_Classes =
        new std::map<std::string, UIApplicationDelegateFactory>();
    return *s_Classes;
}

const DeviceProfile& ChooseDeviceProfile(const std::string& requested)
{
    if (const DeviceProfile* profile = ResolveDeviceProfile(requested))
        return *profile;
    // Reached only when the lookup gave no profile. The environment variable is read here just to
    // name the rejected profile in the message.
    const char* fromEnvironment = std::getenv("ORVEL_DEVICE_PROFILE");
    std::string name = !requested.empty() ? requested : (fromEnvironment != nullptr ? fromEnvironment : "");
    ErrorString(FormatString("Unknown device profile \"%s\"; using \"%s\"", name.c_str(),
                             GetDefaultDeviceProfile().name)
                    .c_str());
    return GetDefaultDeviceProfile();
}

void Post(const char* name, UIApplication* application)
{
    NSNotificationCenter::defaultCenter().postNotification(name, application);
}
}

void RegisterApplicationDelegateClass(const char* name, UIApplicationDelegateFactory factory)
{
    // Registering a name again replaces its earlier factory.
    DelegateClasses()[name] = factory;
}

UIApplicationDelegate* CreateApplicationDelegate(const char* name)
{
    auto found = DelegateClasses().find(name != nullptr ? name : "");
    return found == DelegateClasses().end() ? nullptr : found->second();
}

UIApplication::UIApplication(const PlatformOptions& options) : m_Options(options)
{
    // The options keep their own order; only this list of indices is sorted. Events at frames 30,
    // 10 and 30 give the indices 1, 0, 2. The sort must be stable so that events of one frame are
    // sent in the order they were listed.
    m_LifeCycleByFrame.resize(m_Options.lifeCycle.size());
    for (size_t i = 0; i < m_LifeCycleByFrame.size(); ++i)
        m_LifeCycleByFrame[i] = i;
    std::stable_sort(m_LifeCycleByFrame.begin(), m_LifeCycleByFrame.end(), [this](size_t a, size_t b) {
        return m_Options.lifeCycle[a].frame < m_Options.lifeCycle[b].frame;
    });
}

UIApplication* UIApplication::sharedApplication()
{
    return s_SharedApplication;
}

UIApplication* UIApplication::CreateSharedApplication(const PlatformOptions& options)
{
    // A second call replaces the application, so pointers to the previous one become invalid. Its
    // delegate is not deleted with it.
    delete s_SharedApplication;
    s_SharedApplication = new UIApplication(options);

    const DeviceProfile& profile = ChooseDeviceProfile(options.device);
    // ApplyDeviceProfile takes no argument, so the chosen profile has to be made current first.
    SetCurrentDeviceProfile(profile);
    UIScreen::ApplyDeviceProfile();

    GLPlatformConfig gl;
    // A negative maxGles means no override; 0 and above take precedence over the profile's limit.
    gl.maxApi = options.maxGles >= 0 ? options.maxGles : profile.maxGlesApi;
    gl.window = options.window;
    GLPlatform::SetWindowSystem(&GetX11WindowSystem());
    GLPlatform::Configure(gl);

    NSRunLoop::mainRunLoop()->SetClockMode(options.realTime ? NSRunLoop::kClockRealTime : NSRunLoop::kClockSimulated);
    // Game time follows the simulated display, frame by frame; -realtime keeps the real clock.
    if (options.realTime)
        Device::SetClockSource(nullptr);
    else
        Device::StartSimulatedClock();
    return s_SharedApplication;
}

void UIApplication::DestroySharedApplication()
{
    Device::SetClockSource(nullptr);
    delete s_SharedApplication;
    s_SharedApplication = nullptr;
}

const std::vector<UIWindow*>& UIApplication::windows() const
{
    return UIWindow::AllWindows();
}

bool UIApplication::Launch(const UIApplicationLaunchOptions& options)
{
    // The delegate sees the inactive state during launch. The notification is posted even when the
    // delegate returns false, and an application without a delegate counts as launched.
    m_State = UIApplicationStateInactive;
    bool result = m_Delegate == nullptr || m_Delegate->applicationDidFinishLaunchingWithOptions(this, options);
    Post(UIApplicationDidFinishLaunchingNotification, this);
    return result;
}

void UIApplication::BecomeActive()
{
    // A repeated call sends nothing, so delegate and observers get one event for each real change
    // of state.
    if (m_State == UIApplicationStateActive)
        return;
    // The state changes before the delegate runs, so applicationState() already gives the new
    // value inside the callback and a nested BecomeActive returns at the check above. The other
    // transitions follow the same order.
    m_State = UIApplicationStateActive;
    if (m_Delegate != nullptr)
        m_Delegate->applicationDidBecomeActive(this);
    Post(UIApplicationDidBecomeActiveNotification, this);
}

void UIApplication::ResignActive()
{
    // Also leaves a background application alone: it resigned on its way there.
    if (m_State != UIApplicationStateActive)
        return;
    m_State = UIApplicationStateInactive;
    if (m_Delegate != nullptr)
        m_Delegate->applicationWillResignActive(this);
    Post(UIApplicationWillResignActiveNotification, this);
}

void UIApplication::EnterBackground()
{
    if (m_State == UIApplicationStateBackground)
        return;
    // An active application is told that it resigns before it is told of the background; an
    // inactive one gets only the background event, because ResignActive returns at once.
    ResignActive();
    m_State = UIApplicationStateBackground;
    if (m_Delegate != nullptr)
        m_Delegate->applicationDidEnterBackground(this);
    Post(UIApplicationDidEnterBackgroundNotification, this);
}

void UIApplication::EnterForeground()
{
    // Ignored unless the application is in the background, so a merely inactive one has to be
    // activated with BecomeActive.
    if (m_State != UIApplicationStateBackground)
        return;
    // The state is inactive while the foreground event is delivered; the BecomeActive at the end
    // then sends the second event of the pair.
    m_State = UIApplicationStateInactive;
    if (m_Delegate != nullptr)
        m_Delegate->applicationWillEnterForeground(this);
    Post(UIApplicationWillEnterForegroundNotification, this);
    BecomeActive();
}

void UIApplication::ReceiveMemoryWarning()
{
    // Only the delegate hears of this; unlike the state changes above, no notification is posted
    // here.
    if (m_Delegate != nullptr)
        m_Delegate->applicationDidReceiveMemoryWarning(this);
}

void UIApplication::Terminate()
{
    if (m_Terminated)
        return;
    // Set before the delegate is called, so a Terminate from inside the callback does not send the
    // event again.
    m_Terminated = true;
    if (m_Delegate != nullptr)
        m_Delegate->applicationWillTerminate(this);
    Post(UIApplicationWillTerminateNotification, this);
}

void UIApplication::ReceiveLocalNotification(const UILocalNotification& notification)
{
    if (m_Delegate != nullptr)
        m_Delegate->applicationDidReceiveLocalNotification(this, notification);
}

void UIApplication::ReceiveRemoteNotification(const PropertyListValue& userInfo)
{
    if (m_Delegate != nullptr)
        m_Delegate->applicationDidReceiveRemoteNotification(this, userInfo);
}

void UIApplication::RegisterForRemoteNotificationsSucceeded(const std::string& deviceToken)
{
    if (m_Delegate != nullptr)
        m_Delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(this, deviceToken);
}

void UIApplication::RegisterForRemoteNotificationsFailed(const std::string& error)
{
    if (m_Delegate != nullptr)
        m_Delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(this, error);
}

bool UIApplication::OpenURL(const char* url, const char* sourceApplication, const char* annotation)
{
    // Without a delegate the URL counts as not handled.
    return m_Delegate != nullptr && m_Delegate->applicationOpenURL(this, url, sourceApplication, annotation);
}

void UIApplication::SendLifeCycleEvent(PlatformLifeCycleEvent event)
{
    switch (event) {
    case kLifeCycleResign:
        ResignActive();
        break;
    case kLifeCycleActive:
        BecomeActive();
        break;
    case kLifeCycleBackground:
        EnterBackground();
        break;
    case kLifeCycleForeground:
        EnterForeground();
        break;
    case kLifeCycleMemoryWarning:
        ReceiveMemoryWarning();
        break;
    case kLifeCycleTerminate:
        // Only ends the loop. The delegate's applicationWillTerminate comes later, when
        // UIApplicationMain calls Terminate after RunMainLoop has returned.
        RequestTermination();
        break;
    case kLifeCycleScreenConnect:
        UIScreen::ConnectExternalScreen(
            CGRectMake(0.0f, 0.0f, m_Options.externalScreenWidth, m_Options.externalScreenHeight),
            m_Options.externalScreenScale);
        break;
    case kLifeCycleScreenDisconnect:
        // With no external screen connected the event does nothing.
        if (UIScreen* screen = UIScreen::LastExternalScreen())
            UIScreen::DisconnectScreen(screen);
        break;
    case kLifeCycleRotatePortrait:
        UIDevice::currentDevice().RotateTo(UIDeviceOrientationPortrait);
        break;
    case kLifeCycleRotatePortraitUpsideDown:
        UIDevice::currentDevice().RotateTo(UIDeviceOrientationPortraitUpsideDown);
        break;
    case kLifeCycleRotateLandscapeLeft:
        UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeLeft);
        break;
    case kLifeCycleRotateLandscapeRight:
        UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeRight);
        break;
    }
}

void UIApplication::NoteDisplayRefresh()
{
    // Counted before the schedule is read, so the first refresh is frame 1.
    ++m_DisplayRefreshCount;
    const std::vector<ScheduledLifeCycleEvent>& events = m_Options.lifeCycle;
    // Frames already passed (frame 0 among them) never come.
    while (m_NextLifeCycleEvent < m_LifeCycleByFrame.size() &&
           events[m_LifeCycleByFrame[m_NextLifeCycleEvent]].frame < m_DisplayRefreshCount)
        ++m_NextLifeCycleEvent;
    // Sends all events of this frame and stops at the first later one. With frames 5, 5 and 9,
    // refresh 5 takes two events and leaves the index on the third.
    while (m_NextLifeCycleEvent < m_LifeCycleByFrame.size() &&
           events[m_LifeCycleByFrame[m_NextLifeCycleEvent]].frame == m_DisplayRefreshCount) {
        PlatformLifeCycleEvent event = events[m_LifeCycleByFrame[m_NextLifeCycleEvent++]].event;
        // Handed to the run loop with no delay instead of being called here, so the delegate does
        // not run inside the display link's own refresh call. The event is captured by value
        // because the local ends with this pass.
        NSRunLoop::mainRunLoop()->PerformAfterDelay([this, event]() { SendLifeCycleEvent(event); }, 0.0);
    }
    // A limit of 0 means no limit. With 3, the third refresh asks for termination.
    if (m_Options.frames > 0 && m_DisplayRefreshCount >= m_Options.frames)
        RequestTermination();
}

void UIApplication::RequestTermination()
{
    // The flag is needed besides Stop: RunMainLoop tests it before each pass, so a request made
    // during launch, before the loop runs, still keeps it from starting.
    m_TerminationRequested = true;
    NSRunLoop::mainRunLoop()->Stop();
}

void UIApplication::RunMainLoop()
{
    NSRunLoop* loop = NSRunLoop::mainRunLoop();
    while (!m_TerminationRequested && !GLPlatform::IsWindowCloseRequested()) {
        // As long as a pass reports work, the next one follows at once, after the termination and
        // window checks.
        if (loop->RunOnce(NSDefaultRunLoopMode, true))
            continue;
        // An idle loop on the simulated clock ends the run, since waiting in real time would not
        // bring anything due. On the real clock it pauses for 10 ms and tries again, which keeps
        // an idle program from spinning and still notices a closed window.
        if (loop->GetClockMode() == NSRunLoop::kClockSimulated) {
            NSLog("Nothing is scheduled on the main run loop; terminating.");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (GLPlatform::IsWindowDestroyed())
        NSLog("The window is gone (destroyed by the window system); terminating.");
}

int UIApplicationMain(int argc, char* argv[], const char* principalClassName, const char* delegateClassName)
{
    // Tested before anything is created, so this failure leaves no application behind.
    if (principalClassName != nullptr) {
        NSLog("UIApplicationMain: only the default application class exists, not %s", principalClassName);
        return 1;
    }
    // The application has to exist before the delegate, so that the delegate's factory and
    // constructor can already use sharedApplication() and the device profile.
    UIApplication* application = UIApplication::CreateSharedApplication(ParsePlatformOptions(argc, argv));
    UIApplicationDelegate* delegate = CreateApplicationDelegate(delegateClassName);
    if (delegate == nullptr) {
        NSLog("Unable to instantiate the application delegate: no class named %s is loaded.",
              delegateClassName != nullptr ? delegateClassName : "(null)");
        return 1;
    }
    application->setDelegate(delegate);

    application->Launch(UIApplicationLaunchOptions());
    // Launch leaves the state inactive, so this call does send the activation event.
    application->BecomeActive();
    application->RunMainLoop();
    application->Terminate();

    // The shared application outlives this function. Clearing the pointer before the delete keeps
    // later events from reaching a deleted delegate.
    application->setDelegate(nullptr);
    delete delegate;
    return 0;
}
