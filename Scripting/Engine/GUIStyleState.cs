// The look of a GUI control in one state (its text colour), held in a native record owned by the
// instance.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyleState
    {
#pragma warning disable 649
        // The native record; written by native code only.
        internal IntPtr m_Ptr;
#pragma warning restore 649

        public GUIStyleState()
        {
            Init();
        }

        ~GUIStyleState()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        public Color textColor
        {
            set { INTERNAL_set_textColor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_textColor(ref Color value);
    }
}
