// A component that can be switched on and off; switching moves it into or out of its update list.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public class Behaviour : Component
    {
        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
