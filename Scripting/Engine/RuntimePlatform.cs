// The platform codes Application.platform answers; this player reports IPhonePlayer.
namespace OrvelEngine
{
    public enum RuntimePlatform
    {
        WindowsWebPlayer = 3,
        OSXWebPlayer = 5,
        IPhonePlayer = 8
    }
}
