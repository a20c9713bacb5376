// Yielded from a coroutine: continue at the end of the frame, after rendering.
namespace OrvelEngine
{
    public sealed class WaitForEndOfFrame : YieldInstruction
    {
    }
}
