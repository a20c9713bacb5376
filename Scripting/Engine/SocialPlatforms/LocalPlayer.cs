// The signed-in player: a profile with its friends and its sign-in state.
namespace OrvelEngine.SocialPlatforms
{
    public class LocalPlayer : PlayerProfile, ILocalPlayer
    {
        IUserProfile[] m_Friends = new IUserProfile[0];
        bool m_Authenticated;
        bool m_Underage;

        public IUserProfile[] friends { get { return m_Friends; } }
        public bool authenticated { get { return m_Authenticated; } }
        public bool underage { get { return m_Underage; } }

        public void SetFriends(IUserProfile[] friends)
        {
            m_Friends = friends;
        }

        public void SetAuthenticated(bool value)
        {
            m_Authenticated = value;
        }

        public void SetUnderage(bool value)
        {
            m_Underage = value;
        }
    }
}
