// How one kind of immediate-mode GUI control looks, held in a native style record owned by the
// instance.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
#pragma warning disable 649
        // The native style; written by native code only.
        internal IntPtr m_Ptr;
#pragma warning restore 649

        public GUIStyle()
        {
            Init();
        }

        ~GUIStyle()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
