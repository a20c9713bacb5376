// The look of a GUI control in one state (its background and text colour): a native record of
// its own, or one of the eight state records inside a style, which the handle then keeps alive.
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
        internal IntPtr nativeStatePtr;
#pragma warning restore 649
        // The style the record lies in; null when the record is this object's own.
        readonly GUIStyle owningStyle;

        public GUIStyleState()
        {
            Init();
        }

        /// A handle on a state record inside the style; nothing is allocated or ever freed by it.
        internal GUIStyleState(GUIStyle sourceStyle, IntPtr source)
        {
            owningStyle = sourceStyle;
            nativeStatePtr = source;
        }

        ~GUIStyleState()
        {
            if (owningStyle == null)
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
