// How an audio source's volume falls with the distance to the listener.
namespace OrvelEngine
{
    public enum AudioRolloffMode
    {
        Logarithmic = 0,
        Linear = 1,
        Custom = 2
    }
}
