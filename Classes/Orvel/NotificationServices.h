// What the system tells the application about notifications: the local and remote notifications
// received (those the application was launched from included), the device token of a
// successful remote-notification registration and the text of a failed one, and the maps
// between the system's calendar identifiers and the index numbers of notification repeat
// calendars. Fed by the application delegate; kept for the life of the process. Main thread.
#pragma once

#include "Platform/Foundation/PropertyListValue.h"
#include "Platform/UIKit/UILocalNotification.h"

#include <map>
#include <string>
#include <vector>

struct RemoteNotificationRecord {
    std::string alertBody;
    bool showView = true;
    int badgeNumber = 0;
    std::string soundName;
    /// Every top-level key other than "aps" with its value; none when there is none.
    bool hasOtherKeys = false;
    PropertyListValue::Dictionary otherKeys;
};

void QueueLocalNotification(const UILocalNotification& notification);
/// Appends the record parsed from the user info dictionary.
void QueueRemoteNotification(const PropertyListValue& userInfo);
void SetRemoteNotificationDeviceToken(const std::string& token);
/// An empty description is kept as "unknown error".
void SetRemoteNotificationError(const std::string& localizedDescription);

/// The record of one remote notification's user info: "aps" gives the alert (a dictionary with
/// "body" and "show-view", or a text), "badge" and "sound"; every other key is kept as it is.
RemoteNotificationRecord ParseRemoteNotification(const PropertyListValue& userInfo);

const std::vector<UILocalNotification>& GetReceivedLocalNotifications();
const std::vector<RemoteNotificationRecord>& GetReceivedRemoteNotifications();
const std::string& GetRemoteNotificationDeviceToken();
/// Empty until a registration fails.
const std::string& GetRemoteNotificationError();

/// Tests only: forgets every received notification, the device token and the registration error.
void ResetNotificationRecordsForTests();

/// The eleven repeat calendars: index 0..10 to the calendar identifier and back.
const std::map<int, std::string>& GetCalendarIdentifiersByIndex();
const std::map<std::string, int>& GetCalendarIndicesByIdentifier();
