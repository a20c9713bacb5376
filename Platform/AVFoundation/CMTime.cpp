/*
 * Makes, converts and compares rational times; CMTimeMake refuses a timescale of 0 or less, so the
 * valid times it makes can be divided and cross-multiplied.
 */
#include "Platform/AVFoundation/CMTime.h"

#include <cmath>

CMTime CMTimeMake(int64_t value, int32_t timescale)
{
    CMTime time;
    if (timescale <= 0)
        return time;
    time.value = value;
    time.timescale = timescale;
    time.valid = true;
    return time;
}

CMTime CMTimeMakeWithSeconds(double seconds, int32_t timescale)
{
    // Halves round away from zero: 0.5 s at timescale 3 is 1.5 ticks and becomes 2.
    return CMTimeMake(static_cast<int64_t>(std::llround(seconds * timescale)), timescale);
}

CMTime CMTimeZero()
{
    return CMTimeMake(0, 1);
}

double CMTimeGetSeconds(const CMTime& time)
{
    return time.valid ? static_cast<double>(time.value) / time.timescale : 0.0;
}

int CMTimeCompare(const CMTime& a, const CMTime& b)
{
    if (!a.valid || !b.valid)
        return a.valid == b.valid ? 0 : (a.valid ? 1 : -1);
    // The products can exceed 64 bits. 1/2 against 300/600 compares 600 with 600, so they are
    // equal.
    const __int128 left = static_cast<__int128>(a.value) * b.timescale;
    const __int128 right = static_cast<__int128>(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}
