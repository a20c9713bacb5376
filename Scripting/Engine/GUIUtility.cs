// Frames every script GUI call: the engine calls BeginGUI before a behaviour's GUI method and
// EndGUI after it. The copy buffer is the engine's own (text copied and pasted inside the game).
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public static class GUIUtility
    {
        static int s_SkinMode;
        static int s_OwnerInstanceID;
        static bool s_UsesLayout;

        /// The skin mode of the running GUI call.
        public static int activeSkinMode { get { return s_SkinMode; } }
        /// The instance ID of the behaviour whose GUI method runs; 0 outside one.
        public static int frameInstanceID { get { return s_OwnerInstanceID; } }

        static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
        {
            s_SkinMode = skinMode;
            s_OwnerInstanceID = instanceID;
            s_UsesLayout = useGUILayout != 0;
        }

        static void EndGUI(int layoutType)
        {
            s_UsesLayout = false;
            s_OwnerInstanceID = 0;
        }

        // A GUI call ended by an exception: true when the exception is the GUI's own way of
        // leaving a call, which is then not reported.
        static bool EndGUIFromException(System.Exception exception)
        {
            s_UsesLayout = false;
            s_OwnerInstanceID = 0;
            return false;
        }

        /// Whether the running GUI call lays its controls out automatically.
        public static bool usesLayout { get { return s_UsesLayout; } }

        /// The text of the engine's copy buffer; null writes an empty one.
        public static extern string systemCopyBuffer
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // The skin object of a built-in skin (0 to 2; only 0 exists), or null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Object Internal_GetBuiltinSkin(int skin);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Object Internal_GetDefaultSkin();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDidGUIWindowsEatLastEvent(bool value);
    }
}
