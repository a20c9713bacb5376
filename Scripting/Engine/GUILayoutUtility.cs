// Window placement the automatic layout reads and changes.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public static class GUILayoutUtility
    {
        internal static void Internal_MoveWindow(int windowID, Rect r)
        {
            INTERNAL_CALL_Internal_MoveWindow(windowID, ref r);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);

        // (0, 0, 0, 0) for a window that does not exist.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Rect Internal_GetWindowRect(int windowID);
    }
}
