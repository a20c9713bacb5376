// The current calendar and the device's default time zone, as the platform answers them: the
// Gregorian calendar in the time zone the device is set to (the process's TZ setting, which a
// test or the command line may change). Dates are seconds since 1970 (UTC). Main thread.
#pragma once

#include <string>

/// Calendar units for repeat intervals.
enum NSCalendarUnit { NSCalendarUnitDay = 1 << 4, NSCalendarUnitWeekOfYear = 1 << 13 };

class NSTimeZone {
public:
    /// The device's time zone by name: the TZ setting, else the system's (/etc/timezone), else
    /// "UTC".
    static std::string defaultTimeZoneName();
};

class NSCalendar {
public:
    /// The date of the components in the device's time zone, seconds 0. Values beyond their
    /// range roll over (hour 24 is midnight of the next day, minute 60 the next hour).
    static double dateFromLocalComponents(int year, int month, int day, int hour, int minute);
    /// The date `count` units later that keeps the local clock time (across a change to or from
    /// summer time as well); only days and weeks are known, other units give the date itself.
    static double dateByAddingUnits(double date, NSCalendarUnit unit, int count);
    /// "YYYY-MM-DD hh:mm" of the date in the device's time zone.
    static std::string formatLocal(double date);
};
