// The system's list of the application's scheduled local notifications (what the shared
// application's schedule and cancel calls change), and the notification settings the
// application registered for. The list is mirrored, one JSON line per notification, in
// "<device root>/UIKit/LocalNotifications.jsonl" so that a run can be checked from outside.
// Nothing is ever shown here. Main thread only.
#pragma once

#include "Platform/UIKit/UILocalNotification.h"

#include <vector>

enum UIUserNotificationType {
    UIUserNotificationTypeNone = 0,
    UIUserNotificationTypeBadge = 1 << 0,
    UIUserNotificationTypeSound = 1 << 1,
    UIUserNotificationTypeAlert = 1 << 2,
};

namespace LocalNotificationScheduler {

void ScheduleLocalNotification(const UILocalNotification& notification);
void CancelAllLocalNotifications();
/// In scheduling order.
const std::vector<UILocalNotification>& GetScheduledLocalNotifications();

/// Whether the system asks applications to register their notification settings (system 8
/// and later).
bool SystemAsksForNotificationSettings();
void RegisterUserNotificationSettings(unsigned types);
/// The types last registered; -1 before any registration.
int GetRegisteredUserNotificationTypes();

/// The first time the notification fires after `date` (seconds since 1970), following its
/// repeat interval in its time zone; 0 when it never fires after that date.
double NextFireDate(const UILocalNotification& notification, double date);

/// Tests: nothing scheduled or registered.
void Reset();

}
