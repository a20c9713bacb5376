// Groups and scroll views: the controls between BeginGroup and EndGroup are placed relative to the
// group and clipped to it; a scroll view does the same for a window onto a larger content
// rectangle, with the scroll bars it needs, scroll-wheel input and scrolling a rectangle into
// sight. Each view's state lasts between frames under its control ID.
using System;

namespace OrvelEngine
{
    public static partial class GUI
    {
        /// Wheel units to GUI units.
        const float kScrollWheelStep = 20f;

        public static void BeginGroup(Rect position) { BeginGroup(position, GUIContent.none, GUIStyle.none); }
        public static void BeginGroup(Rect position, string text) { BeginGroup(position, GUIContent.Scratch(text), GUIStyle.none); }
        public static void BeginGroup(Rect position, Texture image) { BeginGroup(position, GUIContent.Scratch(image), GUIStyle.none); }
        public static void BeginGroup(Rect position, GUIContent content) { BeginGroup(position, content, GUIStyle.none); }
        public static void BeginGroup(Rect position, GUIStyle style) { BeginGroup(position, GUIContent.none, style); }
        public static void BeginGroup(Rect position, string text, GUIStyle style) { BeginGroup(position, GUIContent.Scratch(text), style); }
        public static void BeginGroup(Rect position, Texture image, GUIStyle style) { BeginGroup(position, GUIContent.Scratch(image), style); }

        /// Opens a group: drawn with the style and content unless both are none, then everything
        /// until EndGroup is relative to the group's corner and clipped to it.
        public static void BeginGroup(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(groupControlHint, FocusType.Passive);
            if (content != GUIContent.none || style != GUIStyle.none)
            {
                Event current = Event.current;
                if (current.type == EventType.Repaint)
                    style.Draw(position, content, id);
                else if (position.Contains(current.mousePosition))
                    GUIUtility.mouseUsed = true;
            }
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
        }

        public static void EndGroup()
        {
            GUIClip.Pop();
        }

        /// Opens a scroll view onto viewRect, with the skin's scroll bars and background; the scroll
        /// position to draw with (changed by the bars, and by the wheel or RevealRect in the frame
        /// before). Until EndScrollView, controls are placed in viewRect's coordinates.
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            return OpenScrollView(position, scrollPosition, viewRect, false, false, skin.horizontalScrollbar,
                                  skin.verticalScrollbar, skin.scrollView);
        }

        /// The same, with bars shown even when the content fits.
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical)
        {
            return OpenScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                  skin.horizontalScrollbar, skin.verticalScrollbar, skin.scrollView);
        }

        /// The same with scroll bars of these styles (GUIStyle.none for no bar, the content then
        /// moving no further than it fits).
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return OpenScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar,
                                  verticalScrollbar, skin.scrollView);
        }

        // No background is given: the skin's, as in the other forms without one.
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return OpenScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                  horizontalScrollbar, verticalScrollbar, skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                              GUIStyle background)
        {
            return OpenScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                  horizontalScrollbar, verticalScrollbar, background);
        }

        internal static Vector2 OpenScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                               bool alwaysShowHorizontal, bool alwaysShowVertical,
                                               GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                               GUIStyle background)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(scrollViewControlHint, FocusType.Passive);
            ScrollViewRecord state = (ScrollViewRecord)GUIUtility.GetStateObject(typeof(ScrollViewRecord), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.viewRect = viewRect;
            state.visibleRect = new Rect(viewRect.x, viewRect.y, position.width, position.height);
            scrollViewRecordStack.Push(state);
            Rect screenRect = new Rect(position);
            Event current = Event.current;
            switch (current.type)
            {
                case EventType.Layout:
                    // The IDs the two bars take in the other events.
                    ReserveScrollbarIDs();
                    ReserveScrollbarIDs();
                    break;
                case EventType.Used:
                    break;
                default:
                    bool needsHorizontal = alwaysShowHorizontal;
                    bool needsVertical = alwaysShowVertical;
                    if (needsHorizontal || viewRect.width > screenRect.width)
                    {
                        ReserveHorizontalBar(state, ref screenRect, position, horizontalScrollbar);
                        needsHorizontal = true;
                    }
                    if (needsVertical || viewRect.height > screenRect.height)
                    {
                        state.visibleRect.width = position.width - verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                        screenRect.width -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                        needsVertical = true;
                        // The vertical bar may leave too little width for the content.
                        if (!needsHorizontal && viewRect.width > screenRect.width)
                        {
                            ReserveHorizontalBar(state, ref screenRect, position, horizontalScrollbar);
                            needsHorizontal = true;
                        }
                    }
                    if (current.type == EventType.Repaint && background != GUIStyle.none)
                        background.Draw(position, position.Contains(current.mousePosition), false,
                                        needsHorizontal && needsVertical, false);
                    Rect horizontalBar = new Rect(position.x, position.y + position.height - horizontalScrollbar.fixedHeight,
                                                  screenRect.width, horizontalScrollbar.fixedHeight);
                    scrollPosition.x = ScrollAxis(needsHorizontal, horizontalScrollbar, horizontalBar, scrollPosition.x,
                                                  screenRect.width, viewRect.width, position.width, true);
                    Rect verticalBar = new Rect(screenRect.x + screenRect.width + verticalScrollbar.margin.left, screenRect.y,
                                                verticalScrollbar.fixedWidth, screenRect.height);
                    scrollPosition.y = ScrollAxis(needsVertical, verticalScrollbar, verticalBar, scrollPosition.y,
                                                  screenRect.height, viewRect.height, position.height, false);
                    break;
            }
            Vector2 scrollOffset = new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x), Mathf.Round(-scrollPosition.y - viewRect.y));
            GUIClip.Push(screenRect, scrollOffset, Vector2.zero, false);
            return scrollPosition;
        }

        // One axis' position: from its scroll bar when the bar is shown; otherwise the bar's IDs are
        // taken all the same, and the position is 0 with a bar style, else kept within the content.
        static float ScrollAxis(bool shown, GUIStyle barStyle, Rect bar, float value, float visibleSize, float contentSize,
                                float viewSize, bool horizontal)
        {
            if (shown && barStyle != GUIStyle.none)
                return horizontal ? HorizontalScrollbar(bar, value, visibleSize, 0f, contentSize, barStyle)
                                  : VerticalScrollbar(bar, value, visibleSize, 0f, contentSize, barStyle);
            ReserveScrollbarIDs();
            return barStyle != GUIStyle.none ? 0f : Mathf.Clamp(value, 0f, Mathf.Max(contentSize - viewSize, 0f));
        }

        // The visible rectangle counts the bar's top margin in while the screen rectangle gives it up.
        static void ReserveHorizontalBar(ScrollViewRecord state, ref Rect screenRect, Rect position, GUIStyle horizontalScrollbar)
        {
            state.visibleRect.height = position.height - horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
            screenRect.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
        }

        // The IDs of one scroll bar: its track and its two arrow buttons.
        static void ReserveScrollbarIDs()
        {
            GUIUtility.GetControlID(sliderControlHint, FocusType.Passive);
            GUIUtility.GetControlID(repeatButtonControlHint, FocusType.Passive);
            GUIUtility.GetControlID(repeatButtonControlHint, FocusType.Passive);
        }

        public static void EndScrollView()
        {
            EndScrollView(true);
        }

        /// Closes the innermost scroll view; a wheel turned over it scrolls it, by 20 units a step
        /// within the content, from its next BeginScrollView on. InvalidOperationException when no
        /// view is open.
        public static void EndScrollView(bool handleScrollWheel)
        {
            ScrollViewRecord state = (ScrollViewRecord)scrollViewRecordStack.Peek();
            GUIUtility.CheckGUICall();
            GUIClip.Pop();
            scrollViewRecordStack.Pop();
            Event current = Event.current;
            if (!handleScrollWheel || current.type != EventType.ScrollWheel || !state.position.Contains(current.mousePosition))
                return;
            // An axis whose content fits stays at 0 rather than going below it.
            Vector2 delta = current.delta;
            state.scrollPosition.x = Mathf.Clamp(state.scrollPosition.x + delta.x * kScrollWheelStep, 0f,
                                                 Mathf.Max(state.viewRect.width - state.visibleRect.width, 0f));
            state.scrollPosition.y = Mathf.Clamp(state.scrollPosition.y + delta.y * kScrollWheelStep, 0f,
                                                 Mathf.Max(state.viewRect.height - state.visibleRect.height, 0f));
            state.apply = true;
            current.Use();
        }

        /// The innermost open scroll view, or null.
        internal static ScrollViewRecord InnermostScrollView()
        {
            return scrollViewRecordStack.Count > 0 ? (ScrollViewRecord)scrollViewRecordStack.Peek() : null;
        }

        /// Scrolls the innermost open view so that the rectangle (in its content's coordinates) is
        /// visible, from its next BeginScrollView on; nothing when no view is open.
        internal static void RevealRect(Rect position)
        {
            ScrollViewRecord view = InnermostScrollView();
            if (view != null)
                view.RevealRect(position);
        }

        /// Moves the innermost open view at most maxDelta towards showing the rectangle; whether it
        /// had to move.
        internal static bool StepTowardsRect(Rect position, float maxDelta)
        {
            ScrollViewRecord view = InnermostScrollView();
            return view != null && view.StepTowardsRect(position, maxDelta);
        }
    }
}
