// An achievement as the game-service backend writes it; field for field the backend's record.
using System;
using System.Runtime.InteropServices;

namespace OrvelEngine.SocialPlatforms.GameCenter
{
    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementData
    {
        public string m_Identifier;
        public double m_PercentCompleted;
        public int m_Completed;
        public int m_Hidden;
        /// Seconds since 1970-01-01 00:00:00.
        public int m_LastReportedDate;

        public AchievementRecord ToAchievementRecord()
        {
            return new AchievementRecord(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                                         GcDates.FromSeconds(m_LastReportedDate));
        }
    }
}
