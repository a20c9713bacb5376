// Each implemented listener method observes its application notification on the default
// center, for any object.
#include "Classes/PluginBase/LifeCycleListener.h"

#include "Platform/UIKit/UIApplication.h"

// Ties a listener to the notification center through a table pairing each selector bit with a
// method and a notification. Registration adds one observer per set bit under the listener's
// address, and the destructor removes them by that same address. The callbacks hold the bare
// pointer, so this removal is what keeps them from outliving the listener.
LifeCycleListener::~LifeCycleListener()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void RegisterLifeCycleListener(LifeCycleListener* listener)
{
    typedef void (LifeCycleListener::*Method)(const NSNotification&);
    static const struct {
        unsigned selector;
        Method method;
        // Points at the name variable, so the name is read at each registration, not when the
        // table is set up.
        const char* const* notification;
    } kBindings[] = {
        {kDidFinishLaunchingSelector, &LifeCycleListener::didFinishLaunching, &UIApplicationDidFinishLaunchingNotification},
        {kDidBecomeActiveSelector, &LifeCycleListener::didBecomeActive, &UIApplicationDidBecomeActiveNotification},
        {kWillResignActiveSelector, &LifeCycleListener::willResignActive, &UIApplicationWillResignActiveNotification},
        {kDidEnterBackgroundSelector, &LifeCycleListener::didEnterBackground, &UIApplicationDidEnterBackgroundNotification},
        {kWillEnterForegroundSelector, &LifeCycleListener::willEnterForeground,
         &UIApplicationWillEnterForegroundNotification},
        {kWillTerminateSelector, &LifeCycleListener::willTerminate, &UIApplicationWillTerminateNotification},
    };
    if (listener == nullptr)
        return;
    // A virtual call: registering from a base class constructor would miss the derived override. A
    // result of 10 (2 + 8) selects didBecomeActive and didEnterBackground.
    unsigned selectors = listener->GetLifeCycleSelectors();
    for (const auto& binding : kBindings) {
        if ((selectors & binding.selector) == 0)
            continue;
        Method method = binding.method;
        NSNotificationCenter::defaultCenter().addObserver(
            listener, [listener, method](const NSNotification& notification) { (listener->*method)(notification); },
            *binding.notification, nullptr);
    }
}
