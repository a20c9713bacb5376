// Toolbars and selection grids: a row or a grid of buttons of which one is selected. Both run the
// button grid, which lays the buttons out in the rectangle with their styles' margins, takes a
// press anywhere in the grid (the nearest button while dragging or released outside) and draws
// every button, the selected one last. A toolbar's first, middle and last buttons take the styles
// named after its style with the suffixes "left", "mid" and "right" where the skin has them.
namespace OrvelEngine
{
    public static partial class GUI
    {
        const string kFirstButtonSuffix = "left";
        const string kMiddleButtonSuffix = "mid";
        const string kLastButtonSuffix = "right";
        /// Squared distance beyond which no button counts as the nearest.
        const float kNearestButtonLimit = 10000000f;

        /// The index of the selected button after the event.
        public static int Toolbar(Rect position, int selected, string[] texts) { return Toolbar(position, selected, GUIContent.Scratch(texts), activeSkin.button); }
        public static int Toolbar(Rect position, int selected, Texture[] images) { return Toolbar(position, selected, GUIContent.Scratch(images), activeSkin.button); }
        public static int Toolbar(Rect position, int selected, GUIContent[] contents) { return Toolbar(position, selected, contents, activeSkin.button); }
        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style) { return Toolbar(position, selected, GUIContent.Scratch(texts), style); }
        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style) { return Toolbar(position, selected, GUIContent.Scratch(images), style); }

        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle leadingStyle, middleStyle, trailingStyle;
            ResolveGridStyles(ref style, out leadingStyle, out middleStyle, out trailingStyle, kFirstButtonSuffix,
                              kMiddleButtonSuffix, kLastButtonSuffix);
            return RunButtonGrid(position, selected, contents, contents.Length, style, leadingStyle, middleStyle,
                                 trailingStyle);
        }

        /// The index of the selected button after the event, in rows of columnCount buttons.
        public static int SelectionGrid(Rect position, int selected, string[] texts, int columnCount) { return SelectionGrid(position, selected, GUIContent.Scratch(texts), columnCount, null); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int columnCount) { return SelectionGrid(position, selected, GUIContent.Scratch(images), columnCount, null); }
        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int columnCount) { return SelectionGrid(position, selected, contents, columnCount, null); }
        public static int SelectionGrid(Rect position, int selected, string[] texts, int columnCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Scratch(texts), columnCount, style); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int columnCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Scratch(images), columnCount, style); }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int columnCount, GUIStyle style)
        {
            if (style == null)
                style = activeSkin.button;
            return RunButtonGrid(position, selected, contents, columnCount, style, style, style, style);
        }

        /// The styles of a toolbar's first, middle and last buttons: the skin's styles named after the
        /// style with the suffixes, else the middle one, else the style itself.
        internal static void ResolveGridStyles(ref GUIStyle style, out GUIStyle leadingStyle, out GUIStyle middleStyle,
                                               out GUIStyle trailingStyle, string first, string mid, string last)
        {
            GUISkin current = skin;
            if (style == null)
                style = current.button;
            string baseName = style.name;
            middleStyle = current.FindStyle(baseName + mid) ?? style;
            leadingStyle = current.FindStyle(baseName + first) ?? middleStyle;
            trailingStyle = current.FindStyle(baseName + last) ?? middleStyle;
        }

        /// The width the margins between a row's buttons take.
        internal static int GridHorizontalSpacing(int columnCount, GUIStyle style, GUIStyle leadingStyle,
                                                  GUIStyle middleStyle, GUIStyle trailingStyle)
        {
            if (columnCount < 2)
                return 0;
            if (columnCount == 2)
                return Mathf.Max(leadingStyle.margin.right, trailingStyle.margin.left);
            int between = Mathf.Max(middleStyle.margin.left, middleStyle.margin.right);
            return Mathf.Max(leadingStyle.margin.right, middleStyle.margin.left) +
                   Mathf.Max(middleStyle.margin.right, trailingStyle.margin.left) + between * (columnCount - 3);
        }

        internal static int RunButtonGrid(Rect position, int selected, GUIContent[] contents, int columnCount, GUIStyle style,
                                          GUIStyle leadingStyle, GUIStyle middleStyle, GUIStyle trailingStyle)
        {
            GUIUtility.CheckGUICall();
            int count = contents.Length;
            if (count == 0)
                return selected;
            if (columnCount <= 0)
            {
                Debug.LogWarning("A selection grid needs at least one column, not " + columnCount + ".");
                return selected;
            }
            int id = GUIUtility.GetControlID(buttonGridControlHint, FocusType.Native, position);
            int rows = count / columnCount + (count % columnCount != 0 ? 1 : 0);
            float totalHorizSpacing = GridHorizontalSpacing(columnCount, style, leadingStyle, middleStyle, trailingStyle);
            float totalVertSpacing = Mathf.Max(style.margin.top, style.margin.bottom) * (rows - 1);
            float elemWidth = (position.width - totalHorizSpacing) / columnCount;
            float elemHeight = (position.height - totalVertSpacing) / rows;
            if (style.fixedWidth != 0f)
                elemWidth = style.fixedWidth;
            if (style.fixedHeight != 0f)
                elemHeight = style.fixedHeight;
            Event current = Event.current;
            switch (current.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(current.mousePosition))
                    {
                        Rect[] rects = ComputeButtonRects(position, count, columnCount, elemWidth, elemHeight, style,
                                                          leadingStyle, middleStyle, trailingStyle, false);
                        if (ButtonIndexUnderPointer(rects, current.mousePosition, true) != -1)
                        {
                            GUIUtility.hotControl = id;
                            current.Use();
                        }
                    }
                    return selected;
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                        current.Use();
                    return selected;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return selected;
                    GUIUtility.hotControl = 0;
                    current.Use();
                    Rect[] released = ComputeButtonRects(position, count, columnCount, elemWidth, elemHeight, style,
                                                         leadingStyle, middleStyle, trailingStyle, false);
                    changed = true;
                    return ButtonIndexUnderPointer(released, current.mousePosition, true);
                case EventType.Repaint:
                    DrawButtonGrid(position, id, selected, contents, columnCount, elemWidth, elemHeight, style,
                                   leadingStyle, middleStyle, trailingStyle);
                    return selected;
                default:
                    return selected;
            }
        }

        // Every button but the selected one, then the selected one on top, in the grid's own
        // coordinates; the button under the pointer gives the tooltip.
        static void DrawButtonGrid(Rect position, int id, int selected, GUIContent[] contents, int columnCount,
                                   float elemWidth, float elemHeight, GUIStyle style, GUIStyle leadingStyle,
                                   GUIStyle middleStyle, GUIStyle trailingStyle)
        {
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
            int count = contents.Length;
            Rect local = new Rect(0f, 0f, position.width, position.height);
            Rect[] rects = ComputeButtonRects(local, count, columnCount, elemWidth, elemHeight, style, leadingStyle,
                                              middleStyle, trailingStyle, false);
            Vector2 mouse = Event.current.mousePosition;
            bool hot = GUIUtility.hotControl == id;
            int hover = ButtonIndexUnderPointer(rects, mouse, hot);
            GUIUtility.mouseUsed = GUIUtility.mouseUsed || local.Contains(mouse);
            bool hoverShown = (enabled || hot) && (hot || GUIUtility.hotControl == 0);
            for (int i = 0; i < count; ++i)
            {
                if (i != selected)
                    ButtonStyle(i, count, style, leadingStyle, middleStyle, trailingStyle)
                        .Draw(rects[i], contents[i], i == hover && hoverShown, hot && enabled, false, false);
            }
            if (selected >= 0 && selected < count)
                ButtonStyle(selected, count, style, leadingStyle, middleStyle, trailingStyle)
                    .Draw(rects[selected], contents[selected], selected == hover && hoverShown, hot, true, false);
            if (hover >= 0)
                tooltip = contents[hover].tooltip;
            GUIClip.Pop();
        }

        static GUIStyle ButtonStyle(int index, int count, GUIStyle style, GUIStyle leadingStyle, GUIStyle middleStyle,
                                    GUIStyle trailingStyle)
        {
            if (count == 1)
                return style;
            if (index == 0)
                return leadingStyle;
            return index == count - 1 ? trailingStyle : middleStyle;
        }

        /// The buttons' rectangles in rows of columnCount from the position's corner, the gaps the
        /// margins between the first style and the next; x and width in whole units.
        internal static Rect[] ComputeButtonRects(Rect position, int count, int columnCount, float elemWidth,
                                                  float elemHeight, GUIStyle style, GUIStyle leadingStyle,
                                                  GUIStyle middleStyle, GUIStyle trailingStyle, bool withBorders)
        {
            Rect[] rects = new Rect[count];
            float xPos = position.x;
            float yPos = position.y;
            int column = 0;
            GUIStyle current = count > 1 ? leadingStyle : style;
            for (int i = 0; i < count; ++i)
            {
                Rect r = new Rect(xPos, yPos, elemWidth, elemHeight);
                if (withBorders)
                    r = current.margin.Add(r);
                r.width = Mathf.Round(r.x + r.width) - Mathf.Round(r.x);
                r.x = Mathf.Round(r.x);
                rects[i] = r;
                GUIStyle next = i == count - 2 ? trailingStyle : middleStyle;
                xPos += elemWidth + Mathf.Max(current.margin.right, next.margin.left);
                if (++column >= columnCount)
                {
                    column = 0;
                    yPos += elemHeight + Mathf.Max(style.margin.top, style.margin.bottom);
                    xPos = position.x;
                }
            }
            return rects;
        }

        /// The button under the pointer; else, when pickNearest, the nearest one (the first of equals);
        /// else -1.
        internal static int ButtonIndexUnderPointer(Rect[] buttonRects, Vector2 mousePos, bool pickNearest)
        {
            for (int i = 0; i < buttonRects.Length; ++i)
                if (buttonRects[i].Contains(mousePos))
                    return i;
            if (!pickNearest)
                return -1;
            float best = kNearestButtonLimit;
            int nearest = -1;
            for (int i = 0; i < buttonRects.Length; ++i)
            {
                Rect r = buttonRects[i];
                Vector2 closest = new Vector2(Mathf.Clamp(mousePos.x, r.xMin, r.xMax), Mathf.Clamp(mousePos.y, r.yMin, r.yMax));
                float distance = (mousePos - closest).sqrMagnitude;
                if (distance < best)
                {
                    nearest = i;
                    best = distance;
                }
            }
            return nearest;
        }
    }
}
