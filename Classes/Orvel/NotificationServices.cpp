// Process-wide stores, made on first use and never destroyed, as the notifications they keep
// stay for the life of the process.
#include "Classes/Orvel/NotificationServices.h"

namespace {
// Keeps one process-wide record of notification events and hands it out by reference. The queue
// and set functions write into it, and remote user info is parsed into a record before being
// stored. The getters return references into the live store, so later events show through them,
// but growth of a vector may move its elements. No lock guards the store. The constructor fills
// the calendar maps, and the functions below only read them, apart from the test reset, which
// rebuilds the whole store.
struct NotificationStores {
    std::vector<UILocalNotification> local;
    std::vector<RemoteNotificationRecord> remote;
    std::string deviceToken;
    std::string registrationError;
    std::map<int, std::string> calendarsByIndex;
    std::map<std::string, int> calendarsByIdentifier;

    NotificationStores()
    {
        // A name's position here is its calendar index, so reordering rows renumbers both maps:
        // "NSGregorianCalendar" is 0 and "NSISO8601Calendar" is 10.
        static const char* const kCalendars[] = {
            "NSGregorianCalendar", "NSBuddhistCalendar",        "NSChineseCalendar",
            "NSHebrewCalendar",    "NSIslamicCalendar",         "NSIslamicCivilCalendar",
            "NSJapaneseCalendar",  "NSRepublicOfChinaCalendar", "NSPersianCalendar",
            "NSIndianCalendar",    "NSISO8601Calendar",
        };
        // The bound is written out and must equal the number of names above; a larger one would
        // read past the table.
        for (int index = 0; index < 11; ++index) {
            calendarsByIndex[index] = kCalendars[index];
            calendarsByIdentifier[kCalendars[index]] = index;
        }
    }
};

NotificationStores& Stores()
{
    static NotificationStores* s_Stores = new NotificationStores();
    return *s_Stores;
}
}

RemoteNotificationRecord ParseRemoteNotification(const PropertyListValue& userInfo)
{
    RemoteNotificationRecord record;
    for (const auto& entry : userInfo.dictionaryValue()) {
        // Keys outside "aps" are copied without looking into them, and the flag is raised with the
        // first one.
        if (entry.first != "aps") {
            record.otherKeys[entry.first] = entry.second;
            record.hasOtherKeys = true;
            continue;
        }
        const PropertyListValue& aps = entry.second;
        const PropertyListValue& alert = aps.objectForKey("alert");
        // The alert comes in two shapes: the text "Hi", or a dictionary with "body" set to "Hi".
        // Both give alertBody "Hi"; another kind leaves it empty.
        if (alert.isDictionary()) {
            record.alertBody = alert.objectForKey("body").stringValue();
            const PropertyListValue& showView = alert.objectForKey("show-view");
            // Only a key that is present replaces the record's default of true.
            if (!showView.isNone())
                record.showView = showView.boolValue();
        } else if (alert.isString()) {
            record.alertBody = alert.stringValue();
        }
        const PropertyListValue& badge = aps.objectForKey("badge");
        // A badge of 0 and a missing badge both end as 0, so a reader of the record cannot tell
        // them apart.
        if (badge.isNumber())
            record.badgeNumber = badge.intValue();
        record.soundName = aps.objectForKey("sound").stringValue();
    }
    return record;
}

void QueueLocalNotification(const UILocalNotification& notification)
{
    Stores().local.push_back(notification);
}

void QueueRemoteNotification(const PropertyListValue& userInfo)
{
    Stores().remote.push_back(ParseRemoteNotification(userInfo));
}

void SetRemoteNotificationDeviceToken(const std::string& token)
{
    // The registration error is left as it was, so an earlier failure stays readable after a
    // success.
    Stores().deviceToken = token;
}

void SetRemoteNotificationError(const std::string& localizedDescription)
{
    // An empty error means that no registration has failed, so a failure without a description
    // needs some text to be noticed.
    Stores().registrationError = localizedDescription.empty() ? "unknown error" : localizedDescription;
}

const std::vector<UILocalNotification>& GetReceivedLocalNotifications()
{
    return Stores().local;
}

const std::vector<RemoteNotificationRecord>& GetReceivedRemoteNotifications()
{
    return Stores().remote;
}

const std::string& GetRemoteNotificationDeviceToken()
{
    return Stores().deviceToken;
}

const std::string& GetRemoteNotificationError()
{
    return Stores().registrationError;
}

void ResetNotificationRecordsForTests()
{
    // Assigning through the reference keeps the store at its address: references to its vectors
    // and strings stay valid and show the fresh state, but references to single notifications do
    // not survive.
    Stores() = NotificationStores();
}

const std::map<int, std::string>& GetCalendarIdentifiersByIndex()
{
    return Stores().calendarsByIndex;
}

const std::map<std::string, int>& GetCalendarIndicesByIdentifier()
{
    return Stores().calendarsByIdentifier;
}
