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
