// A leaderboard score as a plain record.
using System;

namespace OrvelEngine.SocialPlatforms
{
    public class ScoreRecord : IScore
    {
        readonly string m_UserID;
        readonly DateTime m_Date;
        readonly string m_FormattedValue;
        readonly int m_Rank;

        public ScoreRecord(string leaderboardID, long value, string userID, DateTime date, string formattedValue, int rank)
        {
            this.leaderboardID = leaderboardID;
            this.value = value;
            m_UserID = userID;
            m_Date = date;
            m_FormattedValue = formattedValue;
            m_Rank = rank;
        }

        public ScoreRecord(string leaderboardID, long value)
            : this(leaderboardID, value, PlayerProfile.PlaceholderID, DateTime.Now, "", -1)
        {
        }

        public string leaderboardID { get; set; }
        public long value { get; set; }
        public string userID { get { return m_UserID; } }
        public DateTime date { get { return m_Date; } }
        public string formattedValue { get { return m_FormattedValue; } }
        public int rank { get { return m_Rank; } }

        public override string ToString()
        {
            return "Rank: '" + rank + "' Value: '" + value + "' Leaderboard: '" + leaderboardID + "' PlayerID: '" + userID +
                   "' Date: '" + date + "'";
        }
    }
}
