// An achievement's description as a plain record; its image comes later, once loaded.
namespace OrvelEngine.SocialPlatforms
{
    public class AchievementInfo : IAchievementDescription
    {
        readonly string m_Title;
        Texture2D m_Image;
        readonly string m_AchievedDescription;
        readonly string m_UnachievedDescription;
        readonly bool m_Hidden;
        readonly int m_Points;

        public AchievementInfo(string id, string title, Texture2D image, string achievedDescription,
                               string unachievedDescription, bool hidden, int points)
        {
            this.id = id;
            m_Title = title;
            m_Image = image;
            m_AchievedDescription = achievedDescription;
            m_UnachievedDescription = unachievedDescription;
            m_Hidden = hidden;
            m_Points = points;
        }

        public string id { get; set; }
        public string title { get { return m_Title; } }
        public Texture2D image { get { return m_Image; } }
        public string achievedDescription { get { return m_AchievedDescription; } }
        public string unachievedDescription { get { return m_UnachievedDescription; } }
        public bool hidden { get { return m_Hidden; } }
        public int points { get { return m_Points; } }

        public void AssignImage(Texture2D image)
        {
            m_Image = image;
        }

        public override string ToString()
        {
            const string separator = AchievementRecord.Separator;
            return id + separator + title + separator + achievedDescription + separator + unachievedDescription +
                   separator + points + separator + hidden;
        }
    }
}
