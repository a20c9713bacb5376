// Local dates go through the C library's time-zone rules (mktime/localtime_r), read again for
// each call so a changed TZ setting takes effect at once.
#include "Platform/Foundation/NSCalendar.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

std::string NSTimeZone::defaultTimeZoneName()
{
    const char* fromEnvironment = std::getenv("TZ");
    // An empty TZ falls through to the file. A leading colon, which POSIX allows, is dropped:
    // ":Europe/Rome" gives "Europe/Rome".
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0')
        return fromEnvironment[0] == ':' ? std::string(fromEnvironment + 1) : std::string(fromEnvironment);
    std::ifstream file("/etc/timezone");
    std::string name;
    if (std::getline(file, name) && !name.empty())
        return name;
    return "UTC";
}

double NSCalendar::dateFromLocalComponents(int year, int month, int day, int hour, int minute)
{
    tzset();
    std::tm components = {};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    components.tm_year = year - 1900;
    components.tm_mon = month - 1;
    components.tm_mday = day;
    components.tm_hour = hour;
    components.tm_min = minute;
    components.tm_sec = 0;
    // Negative lets mktime work out whether summer time holds on that date.
    components.tm_isdst = -1;
    return static_cast<double>(std::mktime(&components));
}

double NSCalendar::dateByAddingUnits(double date, NSCalendarUnit unit, int count)
{
    int days = 0;
    if (unit == NSCalendarUnitDay)
        days = count;
    else if (unit == NSCalendarUnitWeekOfYear)
        days = 7 * count;
    else
        return date;
    // localtime_r need not read TZ again by itself, so this must come first.
    tzset();
    const std::time_t seconds = static_cast<std::time_t>(date);
    std::tm local = {};
    localtime_r(&seconds, &local);
    // May leave the month's range, which mktime normalises: 31 January plus one week is day 38,
    // that is 7 February. A negative count goes back.
    local.tm_mday += days;
    // Clears the flag of the starting date, which would shift the clock time by an hour across a
    // summer time change.
    local.tm_isdst = -1;
    // Adds back the fraction of a second that the cast to time_t cut off.
    return static_cast<double>(std::mktime(&local)) + (date - static_cast<double>(seconds));
}

std::string NSCalendar::formatLocal(double date)
{
    tzset();
    const std::time_t seconds = static_cast<std::time_t>(date);
    std::tm local = {};
    localtime_r(&seconds, &local);
    char text[80];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}
