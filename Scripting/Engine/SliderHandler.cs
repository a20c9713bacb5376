// The new value of one slider or scroll bar after the current GUI event. A press on the thumb
// starts a drag; a press on the track jumps the thumb there and drags (plain slider) or pages the
// value by 90% of the thumb and keeps paging, on repaints, while the press is held on the same
// side of the thumb (scroll bar). What lasts between events is the hot control, the drag state
// filed under the control ID and GUI's repeat time and trough side. Made anew for each call.
using System;

namespace OrvelEngine
{
    internal struct SliderHandler
    {
        readonly Rect trackRect;
        readonly float value;
        /// The thumb's extent in value units; 0 for a plain slider.
        readonly float visibleSize;
        readonly float rangeStart;
        /// May be less than rangeStart (a reversed track).
        readonly float rangeEnd;
        readonly GUIStyle trackStyle;
        readonly GUIStyle thumbStyle;
        readonly bool horizontal;
        readonly int controlID;

        const float kThumbHitSize = 12f;
        const float kPageFraction = 0.9f;

        public SliderHandler(Rect trackRect, float value, float visibleSize, float rangeStart, float rangeEnd,
                             GUIStyle trackStyle, GUIStyle thumbStyle, bool horizontal, int controlID)
        {
            this.trackRect = trackRect;
            this.value = value;
            this.visibleSize = visibleSize;
            this.rangeStart = rangeStart;
            this.rangeEnd = rangeEnd;
            this.trackStyle = trackStyle;
            this.thumbStyle = thumbStyle;
            this.horizontal = horizontal;
            this.controlID = controlID;
        }

        /// The value after the current event; a slider without both styles is inert.
        public float HandleEvent()
        {
            if (trackStyle == null || thumbStyle == null)
                return value;
            switch (Event.current.GetTypeForControl(controlID))
            {
                case EventType.MouseDown:
                    return HandleMouseDown();
                case EventType.MouseUp:
                    return HandleMouseUp();
                case EventType.MouseDrag:
                    return HandleMouseDrag();
                case EventType.Repaint:
                    return HandleRepaint();
                default:
                    return value;
            }
        }

        float HandleMouseDown()
        {
            Event current = Event.current;
            if (!trackRect.Contains(current.mousePosition) || IsEmptyRange())
                return value;
            GUI.trackClickSide = 0;
            GUIUtility.hotControl = controlID;
            current.Use();
            if (ThumbHitRect().Contains(current.mousePosition))
            {
                BeginDrag(ClampedValue());
                return value;
            }
            GUI.changed = true;
            if (AllowsPaging())
            {
                DragState().dragging = false;
                GUI.nextRepeatTime = GUI.repeatClockNow + GUI.firstRepeatDelay;
                GUI.trackClickSide = TroughSideUnderMouse();
                return PagedValue();
            }
            float atMouse = ValueAtMouse();
            BeginDrag(atMouse);
            return ClampValue(atMouse);
        }

        // A range whose ends are equal never takes the pointer; a drag begun before the ends met
        // keeps the value rather than dividing by the empty range.
        float HandleMouseDrag()
        {
            if (GUIUtility.hotControl != controlID || IsEmptyRange())
                return value;
            SliderDragState state = DragState();
            if (!state.dragging)
                return value;
            GUI.changed = true;
            Event.current.Use();
            return ClampValue(state.valueAtDragStart + (MouseAlongTrack() - state.dragOrigin) / PixelsPerValue());
        }

        float HandleMouseUp()
        {
            if (GUIUtility.hotControl == controlID)
            {
                Event.current.Use();
                GUIUtility.hotControl = 0;
            }
            return value;
        }

        float HandleRepaint()
        {
            trackStyle.Draw(trackRect, GUIContent.none, controlID);
            thumbStyle.Draw(ThumbRect(), GUIContent.none, controlID);
            Vector2 mouse = Event.current.mousePosition;
            if (GUIUtility.hotControl != controlID || !trackRect.Contains(mouse) || IsEmptyRange())
                return value;
            if (ThumbRect().Contains(mouse))
            {
                // The thumb reached the pointer: paging ends.
                if (GUI.trackClickSide != 0)
                    GUIUtility.hotControl = 0;
                return value;
            }
            GUI.InternalRepaintEditorWindow();
            DateTime now = GUI.repeatClockNow;
            if (now < GUI.nextRepeatTime)
                return value;
            if (TroughSideUnderMouse() != GUI.trackClickSide)
                return value;
            GUI.nextRepeatTime = now + GUI.repeatInterval;
            if (AllowsPaging())
            {
                DragState().dragging = false;
                GUI.changed = true;
                return PagedValue();
            }
            return ClampedValue();
        }

        float PagedValue()
        {
            float sign = rangeEnd < rangeStart ? -1f : 1f;
            float step = visibleSize * sign * kPageFraction;
            float paged = ThumbFarEdge() < MouseAlongTrack() ? value + step : value - step;
            return ClampValue(paged);
        }

        bool IsEmptyRange()
        {
            return rangeStart == rangeEnd;
        }

        float MouseAlongTrack()
        {
            Vector2 mouse = Event.current.mousePosition;
            return horizontal ? mouse.x - trackRect.x : mouse.y - trackRect.y;
        }

        float ThumbLength()
        {
            if (horizontal)
                return thumbStyle.fixedWidth != 0f ? thumbStyle.fixedWidth : thumbStyle.padding.horizontal;
            return thumbStyle.fixedHeight != 0f ? thumbStyle.fixedHeight : thumbStyle.padding.vertical;
        }

        // Negative for a reversed track. 0 for an empty range, whose thumb then stands at the track's
        // start with its smallest length instead of at a NaN place.
        float PixelsPerValue()
        {
            if (IsEmptyRange())
                return 0f;
            RectOffset padding = trackStyle.padding;
            float travel = horizontal ? trackRect.width - padding.horizontal : trackRect.height - padding.vertical;
            return (travel - ThumbLength()) / (rangeEnd - rangeStart);
        }

        float LowestValue()
        {
            return Mathf.Min(rangeStart, rangeEnd);
        }

        float HighestValue()
        {
            return Mathf.Max(rangeStart, rangeEnd) - visibleSize;
        }

        float ClampValue(float v)
        {
            return Mathf.Clamp(v, LowestValue(), HighestValue());
        }

        float ClampedValue()
        {
            return ClampValue(value);
        }

        internal Rect ThumbRect()
        {
            RectOffset padding = trackStyle.padding;
            float perValue = PixelsPerValue();
            float length = ThumbLength();
            float clamped = ClampedValue();
            Rect r = trackRect;
            bool forward = rangeStart < rangeEnd;
            if (!horizontal)
            {
                float y = forward ? (clamped - rangeStart) * perValue + r.y + padding.top
                                  : (clamped + visibleSize - rangeStart) * perValue + r.y + padding.top;
                float height = forward ? visibleSize * perValue + length : visibleSize * -perValue + length;
                return new Rect(r.x + padding.left, y, r.width - padding.horizontal, height);
            }
            if (forward)
                return new Rect((clamped - rangeStart) * perValue + r.x + padding.left, r.y + padding.top,
                                visibleSize * perValue + length, r.height - padding.vertical);
            // A reversed track's thumb takes the track's own y and height.
            return new Rect((clamped + visibleSize - rangeStart) * perValue + r.x + padding.left, r.y,
                            visibleSize * -perValue + length, r.height);
        }

        /// The thumb, at least 12 units each way about its centre.
        Rect ThumbHitRect()
        {
            Rect hit = ThumbRect();
            if (hit.width < kThumbHitSize)
            {
                hit.x -= (kThumbHitSize - hit.width) / 2f;
                hit.width = kThumbHitSize;
            }
            if (hit.height < kThumbHitSize)
            {
                hit.y -= (kThumbHitSize - hit.height) / 2f;
                hit.height = kThumbHitSize;
            }
            return hit;
        }

        float ThumbFarEdge()
        {
            Rect thumb = ThumbRect();
            return horizontal ? thumb.x + thumb.width - trackRect.x : thumb.y + thumb.height - trackRect.y;
        }

        int TroughSideUnderMouse()
        {
            Vector2 mouse = Event.current.mousePosition;
            Rect thumb = ThumbRect();
            return (horizontal ? mouse.x > thumb.x : mouse.y > thumb.y) ? 1 : -1;
        }

        bool AllowsPaging()
        {
            return visibleSize != 0f && GUI.usePageScrollbars;
        }

        float ValueAtMouse()
        {
            Rect thumb = ThumbRect();
            float thumbExtent = horizontal ? thumb.width : thumb.height;
            return (MouseAlongTrack() - thumbExtent / 2f) / PixelsPerValue() + rangeStart - visibleSize / 2f;
        }

        SliderDragState DragState()
        {
            return (SliderDragState)GUIUtility.GetStateObject(typeof(SliderDragState), controlID);
        }

        void BeginDrag(float startValue)
        {
            SliderDragState state = DragState();
            state.dragOrigin = MouseAlongTrack();
            state.valueAtDragStart = startValue;
            state.dragging = true;
        }
    }
}
