// Posting takes a snapshot of the matching observers; one removed by an earlier handler of
// the same post is skipped.
#include "Platform/Foundation/NSNotificationCenter.h"

#include <algorithm>

NSNotificationCenter& NSNotificationCenter::defaultCenter()
{
    // Never deleted, so objects destroyed at process exit can still remove themselves.
    static NSNotificationCenter* s_Center = new NSNotificationCenter();
    return *s_Center;
}

void NSNotificationCenter::addObserver(const void* observer, const Handler& handler, const std::string& name,
                                       const void* object)
{
    // Ids only rise and are not reused on removal, which lets post() recognise an entry after the
    // list has changed. Adding the same observer twice makes two entries, and both are called.
    m_Observers.push_back(Observer{m_NextID++, observer, handler, name, object});
}

void NSNotificationCenter::removeObserver(const void* observer)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(),
                                     [observer](const Observer& entry) { return entry.observer == observer; }),
                      m_Observers.end());
}

void NSNotificationCenter::removeObserver(const void* observer, const std::string& name)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(),
                                     [observer, &name](const Observer& entry) {
                                         // The name must be equal: an entry added for every name
                                         // (empty) stays when a specific name is removed. The
                                         // object plays no part.
                                         return entry.observer == observer && entry.name == name;
                                     }),
                      m_Observers.end());
}

void NSNotificationCenter::postNotification(const std::string& name, const void* object, const NSUserInfo& userInfo)
{
    NSNotification notification;
    notification.name = name;
    notification.object = object;
    notification.userInfo = userInfo;
    post(notification);
}

void NSNotificationCenter::postNotification(const std::string& name, const void* object,
                                            const PropertyListValue& payload)
{
    NSNotification notification;
    notification.name = name;
    notification.object = object;
    // Only top-level strings are copied to the user info; numbers and nested values are reached
    // through the payload.
    for (const auto& entry : payload.dictionaryValue())
        if (entry.second.isString())
            notification.userInfo[entry.first] = entry.second.stringValue();
    notification.payload = payload;
    post(notification);
}

void NSNotificationCenter::post(const NSNotification& notification)
{
    const std::string& name = notification.name;
    const void* object = notification.object;
    // Ids rather than pointers or iterators, since a handler may add or remove observers and so
    // move the vector's elements. An observer added during the post is not in this list and first
    // hears the next one.
    std::vector<unsigned long> matching;
    for (const Observer& entry : m_Observers) {
        if ((entry.name.empty() || entry.name == name) && (entry.object == nullptr || entry.object == object))
            matching.push_back(entry.id);
    }
    for (unsigned long id : matching) {
        // Looked up afresh before each call, because any earlier handler may have changed the
        // list.
        auto found = std::find_if(m_Observers.begin(), m_Observers.end(),
                                  [id](const Observer& entry) { return entry.id == id; });
        if (found == m_Observers.end())
            continue;
        // A copy, because a handler that removes its own entry would otherwise destroy the
        // function object while it runs.
        Handler handler = found->handler;
        handler(notification);
    }
}

size_t NSNotificationCenter::GetObserverCount(const std::string& name) const
{
    // Compares names exactly: entries that listen to every name are counted only when `name` is
    // empty.
    return static_cast<size_t>(std::count_if(m_Observers.begin(), m_Observers.end(),
                                             [&name](const Observer& entry) { return entry.name == name; }));
}
