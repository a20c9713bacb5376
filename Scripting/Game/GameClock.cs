// The one clock the game reads dates and times of day from: the local time, unless a test has
// set a time of its own.
using System;

public static class GameClock
{
    static DateTime? s_SetTime;

    /// The current local date and time.
    public static DateTime Now
    {
        get { return s_SetTime.HasValue ? s_SetTime.Value : DateTime.Now; }
    }

    /// Makes the clock read the given time from now on (tests).
    public static void Set(DateTime now)
    {
        s_SetTime = now;
    }

    /// Back to the local time.
    public static void Reset()
    {
        s_SetTime = null;
    }
}
