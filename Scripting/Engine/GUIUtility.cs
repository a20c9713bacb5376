// The hub of the immediate-mode GUI: it frames every script GUI call (the engine calls BeginGUI
// before a behaviour's GUI method and EndGUI after it, or EndGUIFromException when it threw),
// hands out control IDs, holds the hot control (the control that owns the pointer) and the
// keyboard control, the built-in skins, the nesting depth of GUI calls and the conversions between
// GUI and screen coordinates. The copy buffer is the engine's own (text copied and pasted inside
// the game).
using System;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public static class GUIUtility
    {
        static int s_SkinMode;
        static int s_OwnerInstanceID;
        const int kLayoutWithinScreen = 1;
        const int kLayoutToScreenWidth = 2;

        /// The skin mode of the running GUI call; it selects the default skin.
        internal static int activeSkinMode { get { return s_SkinMode; } }
        /// The instance ID of the behaviour whose GUI method runs.
        internal static int frameInstanceID { get { return s_OwnerInstanceID; } }

        // Called by the engine before a behaviour's GUI method; a script using automatic layout
        // gets its layout cache, whose tree a layout event starts anew.
        internal static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
        {
            s_SkinMode = skinMode;
            s_OwnerInstanceID = instanceID;
            GUI.skin = null;
            if (useGUILayout != 0)
            {
                GUILayoutUtility.UseLayoutCache(instanceID, false);
                GUILayoutUtility.StartScriptLayout(instanceID);
            }
            GUI.changed = false;
        }

        // Called by the engine after a behaviour's GUI method. In a layout event, layoutType 1 lays
        // the script's controls out and 2 lays them out over the whole screen; any other value lays
        // nothing out.
        internal static void EndGUI(int layoutType)
        {
            try
            {
                if (GUILayoutUtility.IsLayoutEvent())
                {
                    if (layoutType == kLayoutWithinScreen)
                        GUILayoutUtility.Layout();
                    else if (layoutType == kLayoutToScreenWidth)
                        GUILayoutUtility.LayoutToScreenWidth();
                }
                GUILayoutUtility.UseLayoutCache(s_OwnerInstanceID, false);
                GUIContent.ResetLayoutCaches();
            }
            finally
            {
                EndGUICall();
            }
        }

        // A GUI call ended by an exception: true when the exception (or the one inside it) is the
        // GUI's own way of leaving a call, which is then not reported.
        static bool EndGUIFromException(Exception exception)
        {
            EndGUICall();
            if (exception == null)
                return false;
            if (!(exception is GUIExitException) && !(exception.InnerException is GUIExitException))
                return false;
            Internal_ExitGUI();
            return true;
        }

        // A script's event made current during the call is current only until the call ends: the
        // native GUI code goes back to the master event, so a dropped event is never used after its
        // finalizer freed its record.
        static void EndGUICall()
        {
            Event.Internal_MakeMasterEventCurrent();
            Internal_ExitGUI();
        }

        /// An ID for a control that is asked for in the same order in every event of a GUI call, so
        /// that the control gets the same ID in each; -1 in a used event.
        public static int GetControlID(FocusType focus)
        {
            return GetControlID(0, focus);
        }

        /// The same, matched by hint as well: a control inserted or left out between events does
        /// not change the IDs of the controls after it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetControlID(int hint, FocusType focus);

        public static int GetControlID(GUIContent contents, FocusType focus)
        {
            return GetControlID(contents.hash, focus);
        }

        /// The forms with the control's rectangle keep it for keyboard-focusable controls.
        public static int GetControlID(FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(0, focus, position);
        }

        public static int GetControlID(int hint, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(hint, focus, position);
        }

        public static int GetControlID(GUIContent contents, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(contents.hash, focus, position);
        }

        static int Internal_GetNextControlID2(int hint, FocusType focus, Rect rect)
        {
            return INTERNAL_CALL_Internal_GetNextControlID2(hint, focus, ref rect);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_Internal_GetNextControlID2(int hint, FocusType focus, ref Rect rect);

        /// A fresh ID that does not depend on the order of requests.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetPermanentControlID();

        /// The control that owns the pointer (for example a pressed button); 0 for none. Shared by
        /// every script.
        public static int hotControl
        {
            get { return Internal_GetHotControl(); }
            set { Internal_SetHotControl(value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetHotControl();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetHotControl(int value);

        /// The control with keyboard focus; 0 for none.
        public static extern int keyboardControl
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        /// The object a control keeps under its ID, made anew when it is not exactly of type t.
        public static object GetStateObject(Type t, int controlID)
        {
            return GUIControlStateCache.GetStateObject(t, controlID);
        }

        /// The object a control keeps under its ID when it is a t, else null.
        public static object QueryStateObject(Type t, int controlID)
        {
            return GUIControlStateCache.QueryStateObject(t, controlID);
        }

        /// Leaves the rest of the running GUI call at once; the engine ends the call quietly.
        public static void ExitGUI()
        {
            throw new GUIExitException();
        }

        internal static GUISkin GetDefaultSkin()
        {
            // One default skin serves every skin mode here.
            return Internal_GetDefaultSkin();
        }

        /// The built-in skin of the number, or null.
        internal static GUISkin GetBuiltinSkin(int skin)
        {
            return Internal_GetBuiltinSkin(skin);
        }

        /// Throws ArgumentException outside a GUI call.
        internal static void CheckGUICall()
        {
            if (Internal_GetGUIDepth() <= 0)
                throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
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

        /// A rectangle of the innermost clip's coordinates in screen coordinates; the size is kept.
        public static Rect GUIToScreenRect(Rect guiRect)
        {
            Vector2 corner = GUIClip.Unclip(new Vector2(guiRect.x, guiRect.y));
            return new Rect(corner.x, corner.y, guiRect.width, guiRect.height);
        }

        /// A point of screen coordinates in the innermost clip's coordinates.
        public static Vector2 ScreenToGUIPoint(Vector2 screenPoint)
        {
            return GUIClip.Clip(screenPoint);
        }

        /// A rectangle of screen coordinates in the innermost clip's coordinates; the size is kept.
        public static Rect ScreenToGUIRect(Rect screenRect)
        {
            Vector2 corner = GUIClip.Clip(new Vector2(screenRect.x, screenRect.y));
            return new Rect(corner.x, corner.y, screenRect.width, screenRect.height);
        }

        /// The text of the engine's copy buffer; null writes an empty one.
        public static extern string systemCopyBuffer
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        /// Whether GUI took the current pointer press or release (or a control was under the pointer).
        internal static extern bool mouseUsed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        /// Whether a modal window is shown.
        public static extern bool hasModalWindow
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        /// The input manager's note that a text field takes the typed text this frame.
        internal static extern bool textFieldInput
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDidGUIWindowsEatLastEvent(bool value);

        /// Nothing to do here: there is no undo.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void UpdateUndoName();

        /// How many script GUI calls are running, one inside another; 0 outside GUI code.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int Internal_GetGUIDepth();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ExitGUI();

        // The skin object of a built-in skin (0 to 2; only 0 exists), or null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern GUISkin Internal_GetBuiltinSkin(int skin);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern GUISkin Internal_GetDefaultSkin();
    }
}
