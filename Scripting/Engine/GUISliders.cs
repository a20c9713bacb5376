// The value controls: horizontal and vertical sliders and scroll bars. A scroll bar is a slider
// whose thumb has a size, between two arrow buttons that step the value while held: at once, again
// after 250 ms, then every 30 ms (on repaints), by the device's clock.
using System;

namespace OrvelEngine
{
    public static partial class GUI
    {
        /// How long a held arrow button or a paging slider waits before its second step, and between
        /// the later ones.
        internal static readonly TimeSpan firstRepeatDelay = TimeSpan.FromMilliseconds(250);
        internal static readonly TimeSpan repeatInterval = TimeSpan.FromMilliseconds(30);
        // Suffixes of the names of a named scroll bar's thumb and arrow button styles.
        const string kThumbSuffix = "thumb";
        const string kLeftButtonSuffix = "leftbutton";
        const string kRightButtonSuffix = "rightbutton";
        const string kUpButtonSuffix = "upbutton";
        const string kDownButtonSuffix = "downbutton";

        /// The value between leftValue and rightValue the thumb was dragged to.
        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return HorizontalSlider(position, value, leftValue, rightValue, skin.horizontalSlider, skin.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle slider,
                                             GUIStyle thumb)
        {
            return Slider(position, value, 0f, leftValue, rightValue, slider, thumb, true,
                          GUIUtility.GetControlID(sliderControlHint, FocusType.Native, position));
        }

        /// The value between topValue and bottomValue the thumb was dragged to.
        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return VerticalSlider(position, value, topValue, bottomValue, skin.verticalSlider, skin.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle slider,
                                           GUIStyle thumb)
        {
            return Slider(position, value, 0f, topValue, bottomValue, slider, thumb, false,
                          GUIUtility.GetControlID(sliderControlHint, FocusType.Native, position));
        }

        /// A slider or, with a size, a scroll bar's track and thumb, under a control ID of the caller's.
        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                                   GUIStyle thumb, bool isHorizontal, int id)
        {
            GUIUtility.CheckGUICall();
            return new SliderHandler(position, value, size, start, end, slider, thumb, isHorizontal, id).HandleEvent();
        }

        /// The scroll position between leftValue and rightValue - size (or the reverse for a reversed bar).
        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue)
        {
            return Scroller(position, value, size, leftValue, rightValue, skin.horizontalScrollbar,
                            skin.horizontalScrollbarThumb, skin.horizontalScrollbarLeftButton,
                            skin.horizontalScrollbarRightButton, true);
        }

        /// The same with the style and, found in the skin by its name and a suffix, its thumb and buttons.
        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                                GUIStyle style)
        {
            GUISkin current = skin;
            return Scroller(position, value, size, leftValue, rightValue, style, current.GetStyle(style.name + kThumbSuffix),
                            current.GetStyle(style.name + kLeftButtonSuffix),
                            current.GetStyle(style.name + kRightButtonSuffix), true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
        {
            return Scroller(position, value, size, topValue, bottomValue, skin.verticalScrollbar,
                            skin.verticalScrollbarThumb, skin.verticalScrollbarUpButton, skin.verticalScrollbarDownButton,
                            false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                                              GUIStyle style)
        {
            GUISkin current = skin;
            return Scroller(position, value, size, topValue, bottomValue, style, current.GetStyle(style.name + kThumbSuffix),
                            current.GetStyle(style.name + kUpButtonSuffix),
                            current.GetStyle(style.name + kDownButtonSuffix), false);
        }

        /// A scroll bar: the buttons at the ends as wide (or high) as their styles' fixed size and the
        /// track between them; the value clamped so that the thumb stays on the track.
        internal static float Scroller(Rect position, float value, float size, float leftValue, float rightValue,
                                       GUIStyle slider, GUIStyle thumb, GUIStyle leftButton, GUIStyle rightButton,
                                       bool isHorizontal)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(sliderControlHint, FocusType.Passive, position);
            Rect track, minimumButton, maximumButton;
            if (isHorizontal)
            {
                float left = leftButton.fixedWidth;
                float right = rightButton.fixedWidth;
                track = new Rect(position.x + left, position.y, position.width - left - right, position.height);
                minimumButton = new Rect(position.x, position.y, left, position.height);
                maximumButton = new Rect(position.x + position.width - right, position.y, right, position.height);
            }
            else
            {
                float top = leftButton.fixedHeight;
                float bottom = rightButton.fixedHeight;
                track = new Rect(position.x, position.y + top, position.width, position.height - top - bottom);
                minimumButton = new Rect(position.x, position.y, position.width, top);
                maximumButton = new Rect(position.x, position.y + position.height - bottom, position.width, bottom);
            }
            value = Slider(track, value, size, leftValue, rightValue, slider, thumb, isHorizontal, id);
            bool released = Event.current.type == EventType.MouseUp;
            float direction = leftValue < rightValue ? 1f : -1f;
            if (ArrowRepeatButton(id, minimumButton, leftButton))
                value -= arrowStepSize * direction;
            if (ArrowRepeatButton(id, maximumButton, rightButton))
                value += arrowStepSize * direction;
            if (released && Event.current.type == EventType.Used)
                repeatingArrowID = 0;
            if (leftValue < rightValue)
                return Mathf.Clamp(value, leftValue, rightValue - size);
            return Mathf.Clamp(value, rightValue, leftValue - size);
        }

        /// Whether the held arrow button of the scroll bar steps now: on the hold's first answer, then
        /// once the repeat time has come.
        internal static bool ArrowRepeatButton(int scrollerID, Rect rect, GUIStyle style)
        {
            if (!DoRepeatButton(rect, GUIContent.none, style, FocusType.Passive))
                return false;
            bool first = repeatingArrowID != scrollerID;
            repeatingArrowID = scrollerID;
            bool step = false;
            DateTime now = repeatClockNow;
            if (first)
            {
                step = true;
                nextRepeatTime = now + firstRepeatDelay;
            }
            else if (now >= nextRepeatTime)
            {
                step = true;
                nextRepeatTime = now + repeatInterval;
            }
            if (Event.current.type == EventType.Repaint)
                InternalRepaintEditorWindow();
            return step;
        }
    }
}
