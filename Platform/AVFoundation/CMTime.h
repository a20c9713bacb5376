// Media times as rationals (value / timescale) with a valid flag, as the media framework
// gives them. A plain value; any thread.
#pragma once

#include <cstdint>

struct CMTime {
    int64_t value = 0;
    int32_t timescale = 0;
    bool valid = false;
};

/// Value / timescale seconds; a timescale of 0 or less gives an invalid time.
CMTime CMTimeMake(int64_t value, int32_t timescale);
/// The seconds rounded to the nearest tick of the timescale.
CMTime CMTimeMakeWithSeconds(double seconds, int32_t timescale);
/// Zero seconds, valid.
CMTime CMTimeZero();
/// 0 for an invalid time.
double CMTimeGetSeconds(const CMTime& time);
/// -1, 0 or 1 as `a` is earlier than, equal to or later than `b`; invalid times sort first.
int CMTimeCompare(const CMTime& a, const CMTime& b);
