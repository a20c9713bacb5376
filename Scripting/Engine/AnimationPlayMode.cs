// The play modes of the older play call: stop the others, queue behind them, or play beside them.
namespace OrvelEngine
{
    public enum AnimationPlayMode
    {
        Stop = 0,
        Queue = 1,
        Mix = 2
    }
}
