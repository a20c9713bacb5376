// The one clock the game reads dates and times of day from: the local time, unless a test has
// set a time of its own; and the milliseconds since start-up on the engine's clock, which a
// headless run advances by whole frames, so a run repeats exactly.
using System;
using OrvelEngine;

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

    /// The engine's real time since start-up in whole milliseconds, as a signed 32-bit number.
    public static int TickCount
    {
        get { return unchecked((int)(long)(Time.realtimeSinceStartup * 1000.0)); }
    }

    /// Back to the local time.
    public static void Reset()
    {
        s_SetTime = null;
    }
}
