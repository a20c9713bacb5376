// How one kind of immediate-mode GUI control looks and how big its content is: per interaction
// state a background and a text colour, the border, margin, padding and overflow, font, alignment,
// word wrap, fixed sizes and stretching. The data lives in a native style record owned by the
// instance; the native GUI code draws and measures with it.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
#pragma warning disable 649
        // The native style; written by native code only.
        internal IntPtr nativeStylePtr;
#pragma warning restore 649

        // Handles on the records inside the style, made on first access.
        GUIStyleState m_Normal;
        RectOffset m_Margin;
        RectOffset m_Padding;

        const int kNormalState = 0;
        const int kMarginOffset = 1;
        const int kPaddingOffset = 2;
        const int kImageOnly = 2;

        /// When false, text selections are never drawn as focused.
        internal static bool drawKeyboardFocus = true;
        static GUIStyle noneInstance;

        public GUIStyle()
        {
            Init();
            RegisterObjectForAssetGarbageCollection();
        }

        /// A deep copy of the other style; a null style raises the null-reference error.
        public GUIStyle(GUIStyle other)
        {
            InitCopy(other);
        }

        ~GUIStyle()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitCopy(GUIStyle other);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void RegisterObjectForAssetGarbageCollection();

        // The native state (0 to 7) or offset (0 to 3) of the index inside this style's record; any
        // other index raises IndexOutOfRangeException.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern IntPtr GetStyleStatePtr(int idx);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern IntPtr GetRectOffsetPtr(int idx);

        /// A style with the defaults, shared by every caller.
        public static GUIStyle none
        {
            get
            {
                if (noneInstance == null)
                    noneInstance = new GUIStyle();
                return noneInstance;
            }
        }

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// The look when the control is neither hovered, pressed, focused nor on.
        public GUIStyleState normal
        {
            get
            {
                if (m_Normal == null)
                    m_Normal = new GUIStyleState(this, GetStyleStatePtr(kNormalState));
                return m_Normal;
            }
        }

        /// The space kept around the control by automatic layout.
        public RectOffset margin
        {
            get
            {
                if (m_Margin == null)
                    m_Margin = new RectOffset(this, GetRectOffsetPtr(kMarginOffset));
                return m_Margin;
            }
        }

        /// The space between the control's edges and its content.
        public RectOffset padding
        {
            get
            {
                if (m_Padding == null)
                    m_Padding = new RectOffset(this, GetRectOffsetPtr(kPaddingOffset));
                return m_Padding;
            }
        }

        // 0 image left of the text, 1 above it, 2 image only, 3 text only.
        internal extern int imagePosition
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern TextAnchor alignment
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool wordWrap
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public Vector2 contentOffset
        {
            get
            {
                Vector2 value;
                INTERNAL_get_contentOffset(out value);
                return value;
            }
            set { INTERNAL_set_contentOffset(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_contentOffset(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_contentOffset(ref Vector2 value);

        internal Vector2 Internal_clipOffset
        {
            set { INTERNAL_set_Internal_clipOffset(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_Internal_clipOffset(ref Vector2 value);

        public extern float fixedWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float fixedHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool stretchWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool stretchHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// The height of one line of the style's font, in whole pixels.
        public float lineHeight
        {
            get { return Mathf.Round(Internal_GetLineHeight(nativeStylePtr)); }
        }

        /// Whether the height the content needs depends on the width it is given: word-wrapped
        /// text whose height is not fixed.
        public bool heightDependsOnWidth
        {
            get { return fixedHeight == 0f && wordWrap && imagePosition != kImageOnly; }
        }

        /// Draws the style's background alone with the flags given.
        public void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Draw(position, GUIContent.none, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_DrawArguments arguments = new Internal_DrawArguments();
            arguments.target = nativeStylePtr;
            arguments.position = position;
            arguments.isHover = isHover ? 1 : 0;
            arguments.isActive = isActive ? 1 : 0;
            arguments.on = on ? 1 : 0;
            arguments.hasKeyboardFocus = hasKeyboardFocus ? 1 : 0;
            Internal_Draw(content, ref arguments);
        }

        /// Draws for a control: hover, active and focus follow from the control ID.
        public void Draw(Rect position, GUIContent content, int controlID)
        {
            Draw(position, content, controlID, false);
        }

        public void Draw(Rect position, GUIContent content, int controlID, bool on)
        {
            if (content == null)
            {
                Debug.LogError("Style.Draw may not be called with GUIContent that is null.");
                return;
            }
            INTERNAL_CALL_Internal_Draw2(nativeStylePtr, ref position, content, controlID, on);
        }

        /// Draws the text cursor before the character index, blinking at the skin's flash speed;
        /// only while repainting.
        public void DrawCursor(Rect position, GUIContent content, int controlID, int character)
        {
            Event current = Event.current;
            if (current.type != EventType.Repaint)
                return;
            Color cursorColor = CursorColor();
            INTERNAL_CALL_Internal_DrawCursor(nativeStylePtr, ref position, content, character, ref cursorColor);
        }

        public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                          int lastSelectedCharacter)
        {
            DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
        }

        internal void DrawWithTextSelection(Rect position, GUIContent content, int controlID,
                                            int firstSelectedCharacter, int lastSelectedCharacter,
                                            bool drawSelectionAsComposition)
        {
            GUISettings settings = GUISkin.current.settings;
            Internal_DrawWithTextSelectionArguments arguments = new Internal_DrawWithTextSelectionArguments();
            arguments.target = nativeStylePtr;
            arguments.position = position;
            arguments.firstPos = firstSelectedCharacter;
            arguments.lastPos = lastSelectedCharacter;
            arguments.cursorColor = CursorColor();
            arguments.selectionColor = settings.selectionColor;
            arguments.isHover = position.Contains(Event.current.mousePosition) ? 1 : 0;
            arguments.isActive = controlID == GUIUtility.hotControl ? 1 : 0;
            arguments.on = 0;
            arguments.hasKeyboardFocus = controlID == GUIUtility.keyboardControl && drawKeyboardFocus ? 1 : 0;
            arguments.drawSelectionAsComposition = drawSelectionAsComposition ? 1 : 0;
            Internal_DrawWithTextSelection(content, ref arguments);
        }

        // The current skin's cursor colour while the cursor shows, else transparent: it shows
        // always at a flash speed of 0, else in the first half of each flash period since the last
        // input.
        internal static Color CursorColor()
        {
            GUISettings settings = GUISkin.current.settings;
            float flashSpeed = settings.cursorFlashSpeed;
            if (flashSpeed == 0f)
                return settings.cursorColor;
            double elapsed = (double)Time.realtimeSinceStartup - Internal_GetCursorFlashOffset();
            double phase = (elapsed % flashSpeed) / flashSpeed;
            return phase < 0.5 ? settings.cursorColor : new Color(0f, 0f, 0f, 0f);
        }

        /// The size the content needs in this style, padding included.
        public Vector2 CalcSize(GUIContent content)
        {
            Vector2 size;
            Internal_CalcSize(nativeStylePtr, content, out size);
            return size;
        }

        /// The height the content needs at the width.
        public float CalcHeight(GUIContent content, float width)
        {
            return Internal_CalcHeight(nativeStylePtr, content, width);
        }

        /// The narrowest width the content fits in (word wrap) and the width it takes unwrapped.
        public void CalcMinMaxWidth(GUIContent content, out float minWidth, out float maxWidth)
        {
            Internal_CalcMinMaxWidth(nativeStylePtr, content, out minWidth, out maxWidth);
        }

        /// Where the cursor before the character index stands, in the rectangle's coordinates.
        public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int cursorStringIndex)
        {
            Vector2 value;
            INTERNAL_CALL_Internal_GetCursorPixelPosition(nativeStylePtr, ref position, content, cursorStringIndex, out value);
            return value;
        }

        /// The character index nearest to the point.
        public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 cursorPixelPosition)
        {
            return INTERNAL_CALL_Internal_GetCursorStringIndex(nativeStylePtr, ref position, content, ref cursorPixelPosition);
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("GUIStyle '{0}'", new object[] { name });
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetLineHeight(IntPtr target);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Draw(GUIContent content, ref Internal_DrawArguments arguments);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_Draw2(IntPtr style, ref Rect position, GUIContent content,
                                                        int controlID, bool on);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_DrawWithTextSelection(GUIContent content,
                                                          ref Internal_DrawWithTextSelectionArguments arguments);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_DrawCursor(IntPtr target, ref Rect position, GUIContent content,
                                                             int pos, ref Color cursorColor);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_CalcSize(IntPtr target, GUIContent content, out Vector2 ret);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_CalcHeight(IntPtr target, GUIContent content, float width);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_CalcMinMaxWidth(IntPtr target, GUIContent content, out float minWidth,
                                                             out float maxWidth);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_GetCursorPixelPosition(IntPtr target, ref Rect position,
                                                                         GUIContent content, int cursorStringIndex,
                                                                         out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_Internal_GetCursorStringIndex(IntPtr target, ref Rect position,
                                                                      GUIContent content,
                                                                      ref Vector2 cursorPixelPosition);

        // Seconds since start-up of the last press, release or key press the GUI dispatched.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_GetCursorFlashOffset();

        // Null: the built-in font.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDefaultFont(Font font);
    }
}
