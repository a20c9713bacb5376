// A player's profile as the game-service backend writes it; field for field the backend's record.
using System.Runtime.InteropServices;

namespace OrvelEngine.SocialPlatforms.GameCenter
{
    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        const int kFriend = 1;
        const int kUnknownState = 3;

        public string m_UserName;
        public string m_UserID;
        /// Exactly 1 for a friend.
        public int m_IsFriend;
        public Texture2D m_Image;

        public PlayerProfile ToPlayerProfile()
        {
            return new PlayerProfile(m_UserName, m_UserID, m_IsFriend == kFriend, kUnknownState, m_Image);
        }
    }
}
