// What scripts may ask of the device's graphics.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class SystemInfo
    {
        /// The shader level of the graphics device's capabilities.
        public static extern int graphicsShaderLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
