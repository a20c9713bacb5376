// An achievement description as the game-service backend writes it; field for field the
// backend's record.
using System.Runtime.InteropServices;

namespace OrvelEngine.SocialPlatforms.GameCenter
{
    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementDescriptionData
    {
        public string m_Identifier;
        public string m_Title;
        public Texture2D m_Image;
        public string m_AchievedDescription;
        public string m_UnachievedDescription;
        public int m_Hidden;
        public int m_Points;

        public AchievementInfo ToAchievementInfo()
        {
            return new AchievementInfo(m_Identifier, m_Title, m_Image, m_AchievedDescription, m_UnachievedDescription,
                                       m_Hidden != 0, m_Points);
        }
    }
}
