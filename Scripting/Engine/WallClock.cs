// The device's local date and time.
using System;

namespace OrvelEngine
{
    public static class WallClock
    {
        public static DateTime now
        {
            get { return DateTime.Now; }
        }
    }
}
