// A local notification: what the application schedules (fire date, time zone, repeat) and
// what it receives when one fires.
#pragma once

#include "Platform/Foundation/NSNotificationCenter.h"

#include <string>

extern const char* const UILocalNotificationDefaultSoundName;

struct UILocalNotification {
    /// Seconds since 1970; 0 when none was set.
    double fireDate = 0.0;
    /// The time zone the fire date keeps its clock time in; empty: a fixed moment.
    std::string timeZone;
    /// An NSCalendarUnit, 0 for no repeat.
    int repeatInterval = 0;
    std::string alertBody;
    std::string alertAction;
    /// A sound file of the bundle, UILocalNotificationDefaultSoundName or empty for none.
    std::string soundName;
    int applicationIconBadgeNumber = 0;
    NSUserInfo userInfo;
};
