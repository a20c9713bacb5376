// Repeats are computed in the device's calendar, so a weekly notification keeps its local
// clock time when summer time begins or ends.
#include "Platform/UIKit/LocalNotificationScheduler.h"

#include "Platform/Foundation/JSONLineFile.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/UIKit/UIDevice.h"

#include <string>

// Keeps the scheduled notifications in one in-process list and rewrites the whole record file from
// it after each schedule or cancel. The registered settings types live in a separate static and
// are not part of that record. NextFireDate works only from the notification and date it is given,
// so it can be asked about a notification that was not scheduled. Reset empties both statics in
// memory without writing the record.
const char* const UILocalNotificationDefaultSoundName = "UILocalNotificationDefaultSoundName";

namespace {
const char* const kRecordFile = "UIKit/LocalNotifications.jsonl";
const int kNotificationSettingsSystemVersion = 8;
const int kMaxRepeatSteps = 100000;

std::vector<UILocalNotification>& Scheduled()
{
    static std::vector<UILocalNotification> s_Scheduled;
    return s_Scheduled;
}

int& RegisteredTypes()
{
    // Starts at -1 because 0 is itself a set an application can register
    // (UIUserNotificationTypeNone).
    static int s_Types = -1;
    return s_Types;
}

std::string FormatNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.0f", value);
    return text;
}

void WriteRecord()
{
    std::vector<std::string> lines;
    for (const UILocalNotification& notification : Scheduled()) {
        lines.push_back(FormatJSONObject({{"fireDate", FormatNumber(notification.fireDate)},
                                          {"localFireDate", NSCalendar::formatLocal(notification.fireDate)},
                                          {"timeZone", notification.timeZone},
                                          {"repeatInterval", std::to_string(notification.repeatInterval)},
                                          {"alertBody", notification.alertBody},
                                          {"alertAction", notification.alertAction},
                                          {"soundName", notification.soundName}},
                                         {"fireDate", "repeatInterval"}));
    }
    WriteDeviceRecordLines(kRecordFile, lines);
}
}

namespace LocalNotificationScheduler {

void ScheduleLocalNotification(const UILocalNotification& notification)
{
    Scheduled().push_back(notification);
    WriteRecord();
}

void CancelAllLocalNotifications()
{
    Scheduled().clear();
    WriteRecord();
}

const std::vector<UILocalNotification>& GetScheduledLocalNotifications()
{
    return Scheduled();
}

bool SystemAsksForNotificationSettings()
{
    return UIDevice::currentDevice().systemMajorVersion() >= kNotificationSettingsSystemVersion;
}

void RegisterUserNotificationSettings(unsigned types)
{
    RegisteredTypes() = static_cast<int>(types);
}

int GetRegisteredUserNotificationTypes()
{
    return RegisteredTypes();
}

double NextFireDate(const UILocalNotification& notification, double date)
{
    // A fire date still ahead is the answer whatever the repeat interval; a date equal to it
    // counts as already fired.
    if (notification.fireDate > date)
        return notification.fireDate;
    const NSCalendarUnit unit = static_cast<NSCalendarUnit>(notification.repeatInterval);
    // Only daily and weekly intervals repeat; with another value the notification is over once its
    // own date has passed.
    if (unit != NSCalendarUnitDay && unit != NSCalendarUnitWeekOfYear)
        return 0.0;
    for (int step = 1; step <= kMaxRepeatSteps; ++step) {
        // Each step is counted from the original fire date, not from the previous result, so a
        // clock shift at one step is not carried into the next. A daily 9:00 Monday notification
        // asked on Wednesday at 10:00 tries Tuesday and Wednesday, then returns Thursday 9:00.
        double next = NSCalendar::dateByAddingUnits(notification.fireDate, unit, step);
        if (next > date)
            return next;
    }
    return 0.0;
}

void Reset()
{
    Scheduled().clear();
    RegisteredTypes() = -1;
}

}
