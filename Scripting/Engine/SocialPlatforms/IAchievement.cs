// An achievement of the local player as the game service reports it.
using System;

namespace OrvelEngine.SocialPlatforms
{
    public interface IAchievement
    {
        string id { get; set; }
        double percentCompleted { get; set; }
        bool completed { get; }
        bool hidden { get; }
        DateTime lastReportedDate { get; }
    }
}
