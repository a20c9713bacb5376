// A player of the game service.
namespace OrvelEngine.SocialPlatforms
{
    public interface IUserProfile
    {
        string userName { get; }
        string id { get; }
        bool isFriend { get; }
        /// 0 online, 1 online and playing, 2 offline, 3 unknown.
        int state { get; }
        Texture2D image { get; }
    }
}
