// One score of a leaderboard.
using System;

namespace OrvelEngine.SocialPlatforms
{
    public interface IScore
    {
        string leaderboardID { get; set; }
        long value { get; set; }
        string userID { get; }
        DateTime date { get; }
        string formattedValue { get; }
        int rank { get; }
    }
}
