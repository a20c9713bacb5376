// Yielded from a coroutine: continue after the next fixed step.
namespace OrvelEngine
{
    public sealed class WaitForFixedUpdate : YieldInstruction
    {
    }
}
