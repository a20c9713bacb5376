// Which other states a play fades out: those of the played state's layer, or all of them.
namespace OrvelEngine
{
    public enum PlayMode
    {
        StopSameLayer = 0,
        StopAll = 4
    }
}
