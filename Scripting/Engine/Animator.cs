// The animator component; its playback members arrive with the animation bindings.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class Animator : Behaviour
    {
        /// The CRC-32 of the name, the key animator states and parameters are found by.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int StringToHash(string name);
    }
}
