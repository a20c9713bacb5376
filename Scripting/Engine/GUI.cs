// Immediate-mode GUI for scripts: the state the controls share (the active skin, the tint
// colours, the changed and enabled flags, the draw depth, the GUI matrix, the tooltips). The
// controls and windows are in the other parts of the class. Colours, enabled and depth start over
// for every script GUI call and window; a tooltip can be read only in the call that set it.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public static partial class GUI
    {
        /// How far a scroll-bar arrow button moves the value per step.
        internal static float arrowStepSize;
        /// The scroll-bar arrow button whose press started the current repeat.
        internal static int repeatingArrowID;
        /// The text field that has the on-screen keyboard open; -1 for none.
        internal static int activeFieldEditor;
        static GUISkin activeSkin;
        static Rect s_ScratchWindowRect;

        // The control-ID hints of the controls that ask for their IDs by hint.
        internal static readonly int boxControlHint;
        internal static readonly int repeatButtonControlHint;
        internal static readonly int toggleControlHint;
        internal static readonly int buttonGridControlHint;
        internal static readonly int sliderControlHint;
        internal static readonly int groupControlHint;
        internal static readonly int scrollViewControlHint;

        /// The open scroll views, innermost on top.
        internal static readonly Stack scrollViewRecordStack;
        static DateTime s_NextRepeatTime;
        static int s_TrackClickSide;
        static readonly DateTime s_RepeatClockOrigin = new DateTime(2000, 1, 1);

        static GUI()
        {
            arrowStepSize = 10f;
            activeFieldEditor = -1;
            boxControlHint = "Box".GetHashCode();
            repeatButtonControlHint = "repeatButton".GetHashCode();
            toggleControlHint = "Toggle".GetHashCode();
            buttonGridControlHint = "ButtonGrid".GetHashCode();
            sliderControlHint = "Slider".GetHashCode();
            groupControlHint = "BeginGroup".GetHashCode();
            scrollViewControlHint = "scrollView".GetHashCode();
            scrollViewRecordStack = new Stack();
            s_NextRepeatTime = repeatClockNow;
        }

        /// The skin the controls take their styles from; only inside a GUI call (ArgumentException
        /// elsewhere). Null, or a destroyed skin, installs the default skin.
        public static GUISkin skin
        {
            get
            {
                GUIUtility.CheckGUICall();
                return activeSkin;
            }
            set
            {
                GUIUtility.CheckGUICall();
                if (value == null)
                    value = GUIUtility.GetDefaultSkin();
                activeSkin = value;
                if (value != null)
                    value.MakeCurrent();
            }
        }

        /// Whether a control changed its value since the flag was last cleared; false at the start
        /// of every GUI call.
        public static extern bool changed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        /// While false the controls see no input; true at the start of every GUI call.
        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        /// The drawing order of the script's GUI among the others: smaller depths get input first
        /// and draw on top. 1 at the start of every GUI call.
        public static extern int depth
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        /// The tooltip of the control under the pointer, else of the focused control; "" for none.
        /// Setting it replaces what the controls set.
        public static string tooltip
        {
            get
            {
                string text = Internal_GetTooltip();
                return text ?? string.Empty;
            }
            set { Internal_SetTooltip(value); }
        }

        /// The tooltip of the control under the pointer; null for none.
        public static string mouseTooltip
        {
            get { return Internal_GetMouseTooltip(); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Internal_GetTooltip();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetTooltip(string value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Internal_GetMouseTooltip();

        /// The time held presses repeat by: the device's clock (the engine's real time), which a
        /// headless run advances one frame interval per frame, as a date and time.
        internal static DateTime repeatClockNow
        {
            get { return s_RepeatClockOrigin.AddTicks((long)((double)Time.realtimeSinceStartup * TimeSpan.TicksPerSecond)); }
        }

        /// When the held scroll-bar arrow button or the paging slider may step next.
        internal static DateTime nextRepeatTime
        {
            get { return s_NextRepeatTime; }
            set { s_NextRepeatTime = value; }
        }

        /// The side of the thumb (-1, 0 or 1) whose trough the pointer pressed on the dragged slider.
        internal static int trackClickSide
        {
            get { return s_TrackClickSide; }
            set { s_TrackClickSide = value; }
        }

        /// A stored rectangle; nothing here reads it.
        internal static Rect scratchWindowRect
        {
            get { return s_ScratchWindowRect; }
            set { s_ScratchWindowRect = value; }
        }

        /// Presses in a scroll bar's trough page its value (always here).
        internal static extern bool usePageScrollbars
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        /// Asks the host window for another repaint; there is none here.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InternalRepaintEditorWindow();

        /// The material textures are drawn with when they replace what is below (no blending).
        internal static extern Material blitMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// The material textures are drawn with when they are alpha-blended.
        internal static extern Material blendMaterial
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
    }
}
