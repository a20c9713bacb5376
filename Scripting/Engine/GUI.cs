// Immediate-mode GUI controls. The engine runs each window's content function through
// CallWindowDelegate.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public static class GUI
    {
        // The GUI's built-in materials (Material objects).
        internal static extern Object blitMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal static extern Object blendMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InitializeGUIClipTexture();

        // The built-in controls, drawn and handled natively with a style's native record.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, System.IntPtr style);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, System.IntPtr style);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool INTERNAL_CALL_DoToggle(ref Rect position, int id, bool value, GUIContent content,
                                                           System.IntPtr style);

        // Windows: a declaration returns the window's rect (the dragged or moved one).
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_DoWindow(int id, ref Rect clientRect, WindowFunction func,
                                                           GUIContent title, GUIStyle style, Object skin,
                                                           bool forceRectOnLayout, out Rect value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_DoModalWindow(int id, ref Rect clientRect, WindowFunction func,
                                                                GUIContent content, GUIStyle style, Object skin,
                                                                out Rect value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void INTERNAL_CALL_DragWindow(ref Rect position);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void BringWindowToFront(int windowID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void BringWindowToBack(int windowID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void FocusWindow(int windowID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnfocusWindow();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_BeginWindows();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_EndWindows();

        public delegate void WindowFunction(int id);

        // Called by the engine once per window and event with the window's stored function,
        // ID, skin, force-rect flag, size and style.
        static void CallWindowDelegate(WindowFunction func, int id, object skin, int forceRect, float width,
                                       float height, GUIStyle style)
        {
            if (func != null)
                func(id);
        }
    }
}
