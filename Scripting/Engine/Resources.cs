// Queries over every loaded object.
using System;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class Resources
    {
        /// Every live object of the type, assets, hidden and inactive objects included.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeAll(Type type);
    }
}
