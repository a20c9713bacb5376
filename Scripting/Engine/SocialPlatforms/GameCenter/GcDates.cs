// The backend's dates: whole seconds since 1970-01-01 00:00:00.
using System;

namespace OrvelEngine.SocialPlatforms.GameCenter
{
    internal static class GcDates
    {
        static readonly DateTime s_Epoch = new DateTime(1970, 1, 1, 0, 0, 0, 0);

        internal static DateTime FromSeconds(int seconds)
        {
            return s_Epoch.AddSeconds(seconds);
        }
    }
}
