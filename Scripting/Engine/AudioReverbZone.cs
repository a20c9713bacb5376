// A component that places a reverb around its game object.
namespace OrvelEngine
{
    public sealed class AudioReverbZone : Behaviour
    {
    }
}
