// The content group of a scroll view laid out automatically: it may be smaller than its content
// (at most 32 units is asked for on a scrolling axis), reserves room for the scroll bars it finds
// it needs, and lays its content out at the content's own size. Whoever makes one sets the two
// bar styles and, when already decided, wantsVerticalBar.
namespace OrvelEngine
{
    internal sealed class GUIAutoLayoutScrollGroup : GUIAutoLayoutGroup
    {
#pragma warning disable 649
        // Set by the control that makes the group; none of this system's controls makes one.
        /// The scroll-bar styles whose fixed size and margin are kept free.
        public GUIStyle horizontalScrollbar;
        public GUIStyle verticalScrollbar;
        /// The content's own size ranges.
        public float measuredMinWidth;
        public float measuredMaxWidth;
        public float measuredMinHeight;
        public float measuredMaxHeight;
        /// The size the content was placed in.
        public float clientWidth;
        public float clientHeight;
        public bool allowHorizontalScroll = true;
        public bool allowVerticalScroll = true;
        public bool wantsHorizontalBar;
        public bool wantsVerticalBar;
#pragma warning restore 649

        const float kScrollingMinimum = 32f;

        public override void CalcWidth()
        {
            float minBefore = minWidth;
            float maxBefore = maxWidth;
            if (allowHorizontalScroll)
            {
                minWidth = 0f;
                maxWidth = 0f;
            }
            base.CalcWidth();
            measuredMinWidth = minWidth;
            measuredMaxWidth = maxWidth;
            if (allowHorizontalScroll)
                KeepScrollingRange(ref minWidth, ref maxWidth, ref stretchWidth, minBefore, maxBefore);
        }

        // A scrolling axis asks for little room, unless its range was set before it was measured.
        static void KeepScrollingRange(ref float min, ref float max, ref int stretch, float minBefore, float maxBefore)
        {
            if (min > kScrollingMinimum)
                min = kScrollingMinimum;
            if (minBefore != 0f)
                min = minBefore;
            if (maxBefore != 0f)
            {
                max = maxBefore;
                stretch = 0;
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            float clientAvailable = width;
            if (wantsVerticalBar)
                clientAvailable -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
            if (allowHorizontalScroll && clientAvailable < measuredMinWidth)
            {
                wantsHorizontalBar = true;
                minWidth = measuredMinWidth;
                maxWidth = measuredMaxWidth;
                base.SetHorizontal(x, measuredMinWidth);
                rect.width = width;
                clientWidth = measuredMinWidth;
                return;
            }
            wantsHorizontalBar = false;
            if (allowHorizontalScroll)
            {
                minWidth = measuredMinWidth;
                maxWidth = measuredMaxWidth;
            }
            base.SetHorizontal(x, clientAvailable);
            rect.width = width;
            clientWidth = clientAvailable;
        }

        public override void CalcHeight()
        {
            float minBefore = minHeight;
            float maxBefore = maxHeight;
            if (allowVerticalScroll)
            {
                minHeight = 0f;
                maxHeight = 0f;
            }
            base.CalcHeight();
            measuredMinHeight = minHeight;
            measuredMaxHeight = maxHeight;
            if (wantsHorizontalBar)
            {
                float bar = horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                minHeight += bar;
                maxHeight += bar;
            }
            if (allowVerticalScroll)
                KeepScrollingRange(ref minHeight, ref maxHeight, ref stretchHeight, minBefore, maxBefore);
        }

        public override void SetVertical(float y, float height)
        {
            float clientAvailable = height;
            if (wantsHorizontalBar)
                clientAvailable -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
            if (allowVerticalScroll && clientAvailable < measuredMinHeight)
            {
                // A vertical bar is needed now: the content is laid out again beside it, which may
                // change the height of wrapped text.
                if (!wantsHorizontalBar && !wantsVerticalBar)
                {
                    clientWidth = rect.width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left;
                    if (clientWidth < measuredMinWidth)
                        clientWidth = measuredMinWidth;
                    float outerWidth = rect.width;
                    SetHorizontal(rect.x, clientWidth);
                    CalcHeight();
                    rect.width = outerWidth;
                }
                float minBefore = minHeight;
                float maxBefore = maxHeight;
                minHeight = measuredMinHeight;
                maxHeight = measuredMaxHeight;
                base.SetVertical(y, measuredMinHeight);
                minHeight = minBefore;
                maxHeight = maxBefore;
                rect.height = height;
                clientHeight = measuredMinHeight;
                return;
            }
            if (allowVerticalScroll)
            {
                minHeight = measuredMinHeight;
                maxHeight = measuredMaxHeight;
            }
            base.SetVertical(y, clientAvailable);
            rect.height = height;
            clientHeight = clientAvailable;
        }
    }
}
