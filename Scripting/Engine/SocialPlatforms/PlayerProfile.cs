// A player of the game service as a plain record.
namespace OrvelEngine.SocialPlatforms
{
    public class PlayerProfile : IUserProfile
    {
        internal const string PlaceholderName = "Uninitialized";
        internal const string PlaceholderID = "0";
        const int kUnknownState = 3;
        const int kPlaceholderImageSize = 32;

        string m_UserName;
        string m_ID;
        readonly bool m_IsFriend;
        readonly int m_State;
        Texture2D m_Image;

        public PlayerProfile()
            : this(PlaceholderName, PlaceholderID, false, kUnknownState,
                   new Texture2D(kPlaceholderImageSize, kPlaceholderImageSize))
        {
        }

        public PlayerProfile(string name, string id, bool friend, int state, Texture2D image)
        {
            m_UserName = name;
            m_ID = id;
            m_IsFriend = friend;
            m_State = state;
            m_Image = image;
        }

        public string userName { get { return m_UserName; } }
        public string id { get { return m_ID; } }
        public bool isFriend { get { return m_IsFriend; } }
        public int state { get { return m_State; } }
        public Texture2D image { get { return m_Image; } }

        public void SetUserName(string name)
        {
            m_UserName = name;
        }

        public void SetUserID(string id)
        {
            m_ID = id;
        }

        public void SetImage(Texture2D image)
        {
            m_Image = image;
        }

        public override string ToString()
        {
            const string separator = AchievementRecord.Separator;
            return id + separator + userName + separator + isFriend + separator + state;
        }
    }
}
