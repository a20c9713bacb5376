// The base of the objects a coroutine yields to tell the engine what to wait for.
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class YieldInstruction
    {
    }
}
