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

        /// The tint of everything the GUI draws after it in the same GUI call.
        public static Color color
        {
            get { Color value; INTERNAL_get_color(out value); return value; }
            set { INTERNAL_set_color(ref value); }
        }

        public static Color backgroundColor
        {
            get { Color value; INTERNAL_get_backgroundColor(out value); return value; }
            set { INTERNAL_set_backgroundColor(ref value); }
        }

        public static Color contentColor
        {
            get { Color value; INTERNAL_get_contentColor(out value); return value; }
            set { INTERNAL_set_contentColor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_color(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_set_color(ref Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_backgroundColor(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_set_backgroundColor(ref Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_contentColor(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_set_contentColor(ref Color value);

        /// The transformation from GUI coordinates to the screen applied to all following drawing;
        /// a matrix without an inverse is refused with an error and the one in force stays.
        public static Matrix4x4 matrix
        {
            get { return GUIClip.GetMatrix(); }
            set { GUIClip.SetMatrix(value); }
        }

        /// Draws the part texCoords (texture coordinates, origin bottom-left) of the image into
        /// position, tinted by color, when the GUI repaints.
        public static void DrawTextureRegion(Rect position, Texture image, Rect texCoords)
        {
            DrawTextureRegion(position, image, texCoords, true);
        }

        public static void DrawTextureRegion(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            Event current = Event.current;
            if (current == null || current.type != EventType.Repaint)
                return;
            Material material = (Material)(alphaBlend ? blendMaterial : blitMaterial);
            Graphics.DrawTexture(position, image, texCoords, 0, 0, 0, 0, color, material);
        }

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
