// Following the application's life cycle: an object implements some of the listener methods,
// names them in GetLifeCycleSelectors, and RegisterLifeCycleListener observes the matching
// application notifications for exactly those. Main thread only.
#pragma once

#include "Platform/Foundation/NSNotificationCenter.h"

enum LifeCycleSelector {
    kDidFinishLaunchingSelector = 1 << 0,
    kDidBecomeActiveSelector = 1 << 1,
    kWillResignActiveSelector = 1 << 2,
    kDidEnterBackgroundSelector = 1 << 3,
    kWillEnterForegroundSelector = 1 << 4,
    kWillTerminateSelector = 1 << 5,
};

class LifeCycleListener {
public:
    /// Stops observing, so no notification reaches a destroyed listener.
    virtual ~LifeCycleListener();

    /// The methods below this listener implements, as LifeCycleSelector bits.
    virtual unsigned GetLifeCycleSelectors() const { return 0; }
    virtual void didFinishLaunching(const NSNotification& notification) {}
    virtual void didBecomeActive(const NSNotification& notification) {}
    virtual void willResignActive(const NSNotification& notification) {}
    virtual void didEnterBackground(const NSNotification& notification) {}
    virtual void willEnterForeground(const NSNotification& notification) {}
    virtual void willTerminate(const NSNotification& notification) {}
};

void RegisterLifeCycleListener(LifeCycleListener* listener);
