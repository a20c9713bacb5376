// The screen's size in pixels, as the screen manager reports it.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class Screen
    {
        public static extern int width
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern int height
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
