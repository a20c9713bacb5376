// A shader asset: found by name, and the process-wide IDs of property names.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class Shader : Object
    {
        public Shader()
        {
        }

        /// Null when no shader has the name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Shader Find(string name);

        /// The same ID for the same name every time; -1 for null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int PropertyToID(string name);
    }
}
