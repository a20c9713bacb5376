// A score as the game-service backend writes it; field for field the backend's record, the
// 64-bit value in two 32-bit words.
using System.Runtime.InteropServices;

namespace OrvelEngine.SocialPlatforms.GameCenter
{
    [StructLayout(LayoutKind.Sequential)]
    public struct GcScoreData
    {
        public string m_Category;
        public int m_ValueLow;
        public int m_ValueHigh;
        /// Seconds since 1970-01-01 00:00:00.
        public int m_Date;
        public string m_FormattedValue;
        public string m_PlayerID;
        public int m_Rank;

        /// High word times 2^32 plus the low word read as unsigned.
        public long Value
        {
            get { return ((long)m_ValueHigh << 32) + (uint)m_ValueLow; }
        }

        public ScoreRecord ToScoreRecord()
        {
            return new ScoreRecord(m_Category, Value, m_PlayerID, GcDates.FromSeconds(m_Date), m_FormattedValue, m_Rank);
        }
    }
}
