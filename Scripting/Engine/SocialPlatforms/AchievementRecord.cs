// An achievement's progress as a plain record.
using System;

namespace OrvelEngine.SocialPlatforms
{
    public class AchievementRecord : IAchievement
    {
        internal const string Placeholder = "unknown";
        internal const string Separator = " - ";

        bool m_Completed;
        bool m_Hidden;
        DateTime m_LastReportedDate;

        public AchievementRecord(string id, double percentCompleted, bool completed, bool hidden, DateTime lastReportedDate)
        {
            this.id = id;
            this.percentCompleted = percentCompleted;
            m_Completed = completed;
            m_Hidden = hidden;
            m_LastReportedDate = lastReportedDate;
        }

        public AchievementRecord(string id, double percent) : this(id, percent, false, false, DateTime.MinValue)
        {
        }

        public AchievementRecord() : this(Placeholder, 0.0)
        {
        }

        public string id { get; set; }
        public double percentCompleted { get; set; }
        public bool completed { get { return m_Completed; } }
        public bool hidden { get { return m_Hidden; } }
        public DateTime lastReportedDate { get { return m_LastReportedDate; } }

        public override string ToString()
        {
            return id + Separator + percentCompleted + Separator + completed + Separator + hidden + Separator +
                   lastReportedDate;
        }
    }
}
