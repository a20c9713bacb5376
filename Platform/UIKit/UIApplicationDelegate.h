// The application delegate: what the application object tells the program about its life
// cycle. Every method is optional; the defaults do nothing.
#pragma once

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PropertyListValue.h"
#include "Platform/UIKit/NSObject.h"
#include "Platform/UIKit/UILocalNotification.h"

#include <string>

class UIApplication;
class UIWindow;

/// What the application was launched for; both absent on an ordinary launch.
struct UIApplicationLaunchOptions {
    bool hasLocalNotification = false;
    UILocalNotification localNotification;
    bool hasRemoteNotification = false;
    /// The remote notification's payload: a dictionary whose "aps" entry is itself a dictionary.
    PropertyListValue remoteNotification;
};

class UIApplicationDelegate : public NSObject {
public:
    virtual bool applicationDidFinishLaunchingWithOptions(UIApplication* application,
                                                          const UIApplicationLaunchOptions& options)
    {
        return true;
    }
    virtual void applicationDidBecomeActive(UIApplication* application) {}
    virtual void applicationWillResignActive(UIApplication* application) {}
    virtual void applicationDidEnterBackground(UIApplication* application) {}
    virtual void applicationWillEnterForeground(UIApplication* application) {}
    virtual void applicationDidReceiveMemoryWarning(UIApplication* application) {}
    virtual void applicationWillTerminate(UIApplication* application) {}
    /// The interface orientations allowed in the window, as a mask (bit n for orientation n).
    virtual unsigned applicationSupportedInterfaceOrientationsForWindow(UIApplication* application, UIWindow* window)
    {
        return 30;
    }
    virtual void applicationDidReceiveLocalNotification(UIApplication* application,
                                                        const UILocalNotification& notification)
    {
    }
    /// `userInfo` is the notification's payload dictionary, nested values included.
    virtual void applicationDidReceiveRemoteNotification(UIApplication* application,
                                                         const PropertyListValue& userInfo)
    {
    }
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication* application,
                                                                             const std::string& deviceToken)
    {
    }
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication* application,
                                                                             const std::string& error)
    {
    }
    /// `sourceApplication` and `annotation` may be null.
    virtual bool applicationOpenURL(UIApplication* application, const char* url, const char* sourceApplication,
                                    const char* annotation)
    {
        return false;
    }
};

typedef UIApplicationDelegate* (*UIApplicationDelegateFactory)();

/// Makes a delegate class known by name, as UIApplicationMain looks it up.
void RegisterApplicationDelegateClass(const char* name, UIApplicationDelegateFactory factory);
/// A new delegate of the named class, or null when no class of that name is registered.
UIApplicationDelegate* CreateApplicationDelegate(const char* name);
