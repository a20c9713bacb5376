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

        /// Turns the GUI matrix by angle degrees (clockwise on the screen, whose y runs down) about
        /// the pivot, given in the coordinates of the innermost clip.
        public static void RotateAroundPivot(float angle, Vector2 pivotPoint)
        {
            AroundPivot(Quaternion.Euler(0f, 0f, angle), Vector3.one, pivotPoint);
        }

        /// Scales the GUI matrix about the pivot, given in the coordinates of the innermost clip.
        public static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint)
        {
            AroundPivot(Quaternion.identity, new Vector3(scale.x, scale.y, 1f), pivotPoint);
        }

        // The pivot is taken to the screen under the identity, so that the new step applies after
        // the matrix in force.
        static void AroundPivot(Quaternion rotation, Vector3 scale, Vector2 pivotPoint)
        {
            Matrix4x4 previous = GUI.matrix;
            GUI.matrix = Matrix4x4.identity;
            Vector2 pivot = GUIClip.Unclip(pivotPoint);
            Vector3 at = new Vector3(pivot.x, pivot.y, 0f);
            Matrix4x4 step = Matrix4x4.TRS(at, rotation, scale) * Matrix4x4.TRS(-at, Quaternion.identity, Vector3.one);
            GUI.matrix = step * previous;
        }

        /// A point of the innermost clip's coordinates in screen coordinates.
        public static Vector2 GUIToScreenPoint(Vector2 guiPoint)
        {
            return GUIClip.Unclip(guiPoint);
        }

        /// A point of screen coordinates in the innermost clip's coordinates.
        public static Vector2 ScreenToGUIPoint(Vector2 screenPoint)
        {
            return GUIClip.Clip(screenPoint);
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
