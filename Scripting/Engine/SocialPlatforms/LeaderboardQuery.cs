// A leaderboard request (board, players, ranks, period) and the results a load fills in.
namespace OrvelEngine.SocialPlatforms
{
    public class LeaderboardQuery : ILeaderboardQuery
    {
        bool m_Loading;
        IScore m_LocalUserScore;
        uint m_MaxRange;
        IScore[] m_Scores;
        string m_Title;
        string[] m_UserIDs;

        public LeaderboardQuery()
        {
            id = AchievementRecord.Placeholder;
            range = new Range(1, 10);
            userScope = 0;
            timeScope = 2;
            m_Loading = false;
            m_LocalUserScore = new ScoreRecord(AchievementRecord.Placeholder, 0);
            m_MaxRange = 0;
            m_Scores = new IScore[0];
            m_Title = AchievementRecord.Placeholder;
            m_UserIDs = new string[0];
        }

        public string id { get; set; }
        public int userScope { get; set; }
        public Range range { get; set; }
        public int timeScope { get; set; }
        public bool loading { get { return m_Loading; } }
        public IScore localUserScore { get { return m_LocalUserScore; } }
        public uint maxRange { get { return m_MaxRange; } }
        public IScore[] scores { get { return m_Scores; } }
        public string title { get { return m_Title; } }

        public void SetUserFilter(string[] userIDs)
        {
            m_UserIDs = userIDs ?? new string[0];
        }

        public string[] PlayerFilter()
        {
            return m_UserIDs;
        }

        public void SetLocalUserScore(IScore score)
        {
            m_LocalUserScore = score;
        }

        public void SetMaxRange(uint maxRange)
        {
            m_MaxRange = maxRange;
        }

        public void SetScores(IScore[] scores)
        {
            m_Scores = scores;
        }

        public void SetTitle(string title)
        {
            m_Title = title;
        }

        public override string ToString()
        {
            return "ID: '" + id + "' Title: '" + title + "' Loading: '" + loading + "' Range: [" + range.from + "," +
                   range.count + "] MaxRange: '" + maxRange + "' Scores: '" + scores.Length + "' UserScope: '" +
                   userScope + "' TimeScope: '" + timeScope + "' UserFilter: '" + m_UserIDs.Length + "'";
        }
    }
}
