// A component that places the ears of the game at its game object.
namespace OrvelEngine
{
    public sealed class AudioListener : Behaviour
    {
    }
}
