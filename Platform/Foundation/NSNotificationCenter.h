// Notifications by name: observers are called in the order they were added, on the thread
// that posts (the main thread). The object is any pointer the poster names; user info is a
// dictionary of texts, and a notification that carries a property list (a remote notification's
// payload) has it whole beside them.
#pragma once

#include "Platform/Foundation/PropertyListValue.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

typedef std::map<std::string, std::string> NSUserInfo;

struct NSNotification {
    std::string name;
    const void* object = nullptr;
    NSUserInfo userInfo;
    /// The property list posted with the notification; absent for most.
    PropertyListValue payload;
};

class NSNotificationCenter {
public:
    typedef std::function<void(const NSNotification&)> Handler;

    static NSNotificationCenter& defaultCenter();

    /// Calls `handler` for notifications of `name` (every name when empty) posted with `object`
    /// (any object when null). `observer` is the key for removal.
    void addObserver(const void* observer, const Handler& handler, const std::string& name, const void* object);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);
    void postNotification(const std::string& name, const void* object, const NSUserInfo& userInfo = NSUserInfo());
    /// Posts a notification whose payload is `payload`; its user info holds the payload's
    /// top-level texts.
    void postNotification(const std::string& name, const void* object, const PropertyListValue& payload);

    size_t GetObserverCount(const std::string& name) const;

private:
    void post(const NSNotification& notification);

    struct Observer {
        unsigned long id;
        const void* observer;
        Handler handler;
        std::string name;
        const void* object;
    };
    std::vector<Observer> m_Observers;
    unsigned long m_NextID = 1;
};
