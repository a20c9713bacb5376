// A colour ramp whose keys live in a native gradient owned by the instance.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Gradient
    {
#pragma warning disable 649
        // The native gradient; written by native code only.
        internal IntPtr m_Ptr;
#pragma warning restore 649

        public Gradient()
        {
            Init();
        }

        ~Gradient()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();
    }
}
