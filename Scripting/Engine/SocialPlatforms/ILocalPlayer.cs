// The player signed in on this device.
namespace OrvelEngine.SocialPlatforms
{
    public interface ILocalPlayer : IUserProfile
    {
        IUserProfile[] friends { get; }
        bool authenticated { get; }
        bool underage { get; }
    }
}
