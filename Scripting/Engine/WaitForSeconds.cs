// Yielded from a coroutine: continue after the given number of seconds of game time.
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WaitForSeconds : YieldInstruction
    {
        // Read by the engine as the object's first field.
        internal float m_WaitSeconds;

        public WaitForSeconds(float seconds)
        {
            m_WaitSeconds = seconds;
        }
    }
}
