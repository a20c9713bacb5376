// A leaderboard request and, once loaded, its results.
namespace OrvelEngine.SocialPlatforms
{
    public interface ILeaderboardQuery
    {
        string id { get; set; }
        /// 0 everyone, 1 friends only.
        int userScope { get; set; }
        Range range { get; set; }
        /// 0 today, 1 this week, 2 all time.
        int timeScope { get; set; }
        bool loading { get; }
        IScore localUserScore { get; }
        uint maxRange { get; }
        IScore[] scores { get; }
        string title { get; }
        /// Only these players' scores; none for no filter.
        void SetUserFilter(string[] userIDs);
    }
}
