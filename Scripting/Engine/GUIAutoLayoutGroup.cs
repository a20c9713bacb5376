// A run of layout entries side by side (horizontal) or stacked (vertical). Measuring sums the
// children along the stacking axis, with neighbouring margins collapsed to the larger one, and
// takes their largest size across it; placing shares the space along the stacking axis between
// the children's ranges and stretch shares. A group without a style takes its children's outer
// margins as its own. The two axes work alike: each operation below runs for one axis.
using System.Collections.Generic;
using System.Text;

namespace OrvelEngine
{
    internal class GUIAutoLayoutGroup : GUIAutoLayoutEntry
    {
        public List<GUIAutoLayoutEntry> children = new List<GUIAutoLayoutEntry>();
        /// The group's own margin; taken from its children when the group has no style.
        public RectOffset groupMargin = new RectOffset();
        public bool isVertical = true;
        /// The gap between consecutive children on the stacking axis.
        public float spacing;
        /// The window the group lays out; -1 for none.
        public int windowID = -1;
        /// The next child handed out outside the layout event.
        public int nextChildIndex;
        public int stretchableChildrenX = 100;
        public int stretchableChildrenY = 100;
        public bool widthFixedByOption;
        public bool heightFixedByOption;
        public float childrenMinWidth = 100f;
        public float childrenMaxWidth = 100f;
        public float childrenMinHeight = 100f;
        public float childrenMaxHeight = 100f;

        public GUIAutoLayoutGroup()
            : base(0f, 0f, 0f, 0f, GUIStyle.none)
        {
        }

        public override RectOffset margin
        {
            get { return groupMargin; }
        }

        public void RewindChildren()
        {
            nextChildIndex = 0;
        }

        /// The child recorded at this point of the layout event; ArgumentException when the
        /// controls asked for more entries than the layout event recorded.
        public GUIAutoLayoutEntry NextEntry()
        {
            if (nextChildIndex >= children.Count)
                throw new System.ArgumentException(StringFormatHelper.Format(
                    "Layout entry {0} was asked for, but the layout event recorded {1} in this group (event {2}): " +
                    "the controls differ from those of the layout event.",
                    new object[] { nextChildIndex, children.Count, Event.current.rawType }));
            return children[nextChildIndex++];
        }

        public void Add(GUIAutoLayoutEntry entry)
        {
            children.Add(entry);
        }

        protected override void ApplyStyleSizes(GUIStyle style)
        {
            base.ApplyStyleSizes(style);
            RectOffset styleMargin = style.margin;
            groupMargin.left = styleMargin.left;
            groupMargin.right = styleMargin.right;
            groupMargin.top = styleMargin.top;
            groupMargin.bottom = styleMargin.bottom;
        }

        public override void ApplyOptions(GUIAutoLayoutOption[] options)
        {
            base.ApplyOptions(options);
            if (options == null)
                return;
            foreach (GUIAutoLayoutOption option in options)
            {
                switch (option.type)
                {
                    case GUIAutoLayoutOptionType.fixedWidth:
                    case GUIAutoLayoutOptionType.minWidth:
                    case GUIAutoLayoutOptionType.maxWidth:
                        widthFixedByOption = true;
                        break;
                    case GUIAutoLayoutOptionType.fixedHeight:
                    case GUIAutoLayoutOptionType.minHeight:
                    case GUIAutoLayoutOptionType.maxHeight:
                        heightFixedByOption = true;
                        break;
                    case GUIAutoLayoutOptionType.spacing:
                        spacing = (int)option.value;
                        break;
                }
            }
        }

        public override void CalcWidth()
        {
            Measure(true);
        }

        public override void CalcHeight()
        {
            Measure(false);
        }

        public override void SetHorizontal(float x, float width)
        {
            base.SetHorizontal(x, width);
            Place(true, x, width);
        }

        public override void SetVertical(float y, float height)
        {
            base.SetVertical(y, height);
            Place(false, y, height);
        }

        // Per-axis views of an entry and an offset: x picks width, left and right over height, top
        // and bottom.
        static float MinOf(GUIAutoLayoutEntry entry, bool x) { return x ? entry.minWidth : entry.minHeight; }
        static float MaxOf(GUIAutoLayoutEntry entry, bool x) { return x ? entry.maxWidth : entry.maxHeight; }
        static int StretchOf(GUIAutoLayoutEntry entry, bool x) { return x ? entry.stretchWidth : entry.stretchHeight; }
        static int Near(RectOffset offset, bool x) { return x ? offset.left : offset.top; }
        static int Far(RectOffset offset, bool x) { return x ? offset.right : offset.bottom; }

        static void MeasureChild(GUIAutoLayoutEntry child, bool x)
        {
            if (x)
                child.CalcWidth();
            else
                child.CalcHeight();
        }

        static void PlaceChild(GUIAutoLayoutEntry child, bool x, float position, float size)
        {
            if (x)
                child.SetHorizontal(position, size);
            else
                child.SetVertical(position, size);
        }

        void SetRange(bool x, float min, float max, int stretch)
        {
            if (x)
            {
                minWidth = min;
                maxWidth = max;
                stretchWidth = stretch;
            }
            else
            {
                minHeight = min;
                maxHeight = max;
                stretchHeight = stretch;
            }
        }

        // The children's summed (stacking) or largest (across) sizes and stretch shares on the axis,
        // then the group's own range from them, its padding or adopted margins and its style.
        void Measure(bool x)
        {
            GUIStyle groupStyle = style;
            if (children.Count == 0)
            {
                RectOffset padding = groupStyle.padding;
                float size = x ? padding.horizontal : padding.vertical;
                SetRange(x, size, size, StretchOf(this, x));
                return;
            }
            float childrenMin = 0f;
            float childrenMax = 0f;
            int stretchable = 0;
            int nearMargin = 0;
            int farMargin = 0;
            bool first = true;
            if (x != isVertical)
            {
                int lastFar = 0;
                foreach (GUIAutoLayoutEntry child in children)
                {
                    MeasureChild(child, x);
                    RectOffset childMargin = child.margin;
                    if (!GUILayoutUtility.IsGap(child.style))
                    {
                        int gap = first ? 0 : Mathf.Max(lastFar, Near(childMargin, x));
                        first = false;
                        childrenMin += MinOf(child, x) + spacing + gap;
                        childrenMax += MaxOf(child, x) + spacing + gap;
                        lastFar = Far(childMargin, x);
                    }
                    else
                    {
                        childrenMin += MinOf(child, x);
                        childrenMax += MaxOf(child, x);
                    }
                    stretchable += StretchOf(child, x);
                }
                childrenMin -= spacing;
                childrenMax -= spacing;
                nearMargin = Near(children[0].margin, x);
                farMargin = lastFar;
            }
            else
            {
                foreach (GUIAutoLayoutEntry child in children)
                {
                    MeasureChild(child, x);
                    RectOffset childMargin = child.margin;
                    if (!GUILayoutUtility.IsGap(child.style))
                    {
                        if (first)
                        {
                            nearMargin = Near(childMargin, x);
                            farMargin = Far(childMargin, x);
                            first = false;
                        }
                        else
                        {
                            nearMargin = Mathf.Min(Near(childMargin, x), nearMargin);
                            farMargin = Mathf.Min(Far(childMargin, x), farMargin);
                        }
                        // Widths across a stacked group count the children's margins; heights
                        // across a row do not.
                        float margins = x ? childMargin.horizontal : 0f;
                        childrenMin = Mathf.Max(MinOf(child, x) + margins, childrenMin);
                        childrenMax = Mathf.Max(MaxOf(child, x) + margins, childrenMax);
                    }
                    stretchable += StretchOf(child, x);
                }
                if (x)
                {
                    childrenMin -= nearMargin + farMargin;
                    childrenMax -= nearMargin + farMargin;
                }
            }
            if (x)
            {
                childrenMinWidth = childrenMin;
                childrenMaxWidth = childrenMax;
                stretchableChildrenX = stretchable;
            }
            else
            {
                childrenMinHeight = childrenMin;
                childrenMaxHeight = childrenMax;
                stretchableChildrenY = stretchable;
            }

            // An option on the other axis keeps a style-less group from adopting this axis' margins.
            float nearPad = 0f;
            float farPad = 0f;
            bool otherAxisFixed = x ? heightFixedByOption : widthFixedByOption;
            if (groupStyle == GUIStyle.none && !otherAxisFixed)
            {
                if (x)
                {
                    groupMargin.left = nearMargin;
                    groupMargin.right = farMargin;
                }
                else
                {
                    groupMargin.top = nearMargin;
                    groupMargin.bottom = farMargin;
                }
            }
            else
            {
                RectOffset padding = groupStyle.padding;
                nearPad = Mathf.Max(Near(padding, x), nearMargin);
                farPad = Mathf.Max(Far(padding, x), farMargin);
            }

            float min = Mathf.Max(MinOf(this, x), childrenMin + nearPad + farPad);
            float max = MaxOf(this, x);
            int stretch = StretchOf(this, x);
            if (max == 0f)
            {
                bool styleStretches = x ? groupStyle.stretchWidth : groupStyle.stretchHeight;
                stretch += stretchable + (styleStretches ? 1 : 0);
                max = childrenMax + nearPad + farPad;
            }
            else
            {
                stretch = 0;
            }
            max = Mathf.Max(max, min);
            float fixedSize = x ? groupStyle.fixedWidth : groupStyle.fixedHeight;
            if (fixedSize != 0f)
            {
                min = max = fixedSize;
                stretch = 0;
            }
            SetRange(x, min, max, stretch);
        }

        // Shares the group's extent on the axis between the children: along the stacking axis by
        // their ranges and stretch shares, across it each child the whole extent less its margins
        // (and the group's padding), within its range unless it stretches.
        void Place(bool x, float position, float size)
        {
            if (children.Count == 0)
                return;
            GUIStyle groupStyle = style;
            bool styled = groupStyle != GUIStyle.none;
            if (x != isVertical)
            {
                if (styled)
                {
                    RectOffset padding = groupStyle.padding;
                    int nearPad = Mathf.Max(Near(padding, x), Near(children[0].margin, x));
                    int farPad = Mathf.Max(Far(padding, x), Far(children[children.Count - 1].margin, x));
                    position += nearPad;
                    size -= nearPad + farPad;
                }
                float childrenMin = x ? childrenMinWidth : childrenMinHeight;
                float childrenMax = x ? childrenMaxWidth : childrenMaxHeight;
                int stretchable = x ? stretchableChildrenX : stretchableChildrenY;
                float available = size - spacing * (children.Count - 1);
                float t = 0f;
                if (childrenMin != childrenMax)
                    t = Mathf.Clamp((available - childrenMin) / (childrenMax - childrenMin), 0f, 1f);
                float extra = 0f;
                if (available > childrenMax && stretchable > 0)
                    extra = (available - childrenMax) / stretchable;
                int lastFar = 0;
                bool first = true;
                foreach (GUIAutoLayoutEntry child in children)
                {
                    float childSize = Mathf.Lerp(MinOf(child, x), MaxOf(child, x), t) + extra * StretchOf(child, x);
                    if (!GUILayoutUtility.IsGap(child.style))
                    {
                        RectOffset childMargin = child.margin;
                        if (!first)
                            position += Mathf.Max(lastFar, Near(childMargin, x));
                        lastFar = Far(childMargin, x);
                        first = false;
                    }
                    PlaceChild(child, x, Mathf.Round(position), Mathf.Round(childSize));
                    position += childSize + spacing;
                }
                return;
            }
            RectOffset stylePadding = styled ? groupStyle.padding : null;
            if (!styled)
            {
                position -= Near(groupMargin, x);
                size += Near(groupMargin, x) + Far(groupMargin, x);
            }
            foreach (GUIAutoLayoutEntry child in children)
            {
                RectOffset childMargin = child.margin;
                int near = Near(childMargin, x);
                int far = Far(childMargin, x);
                if (styled)
                {
                    near = Mathf.Max(near, Near(stylePadding, x));
                    far = Mathf.Max(far, Far(stylePadding, x));
                }
                float childSize = size - near - far;
                if (StretchOf(child, x) == 0)
                    childSize = Mathf.Clamp(childSize, MinOf(child, x), MaxOf(child, x));
                PlaceChild(child, x, position + near, childSize);
            }
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder(base.ToString());
            text.Append(isVertical ? " vertical" : " horizontal");
            if (spacing != 0f)
                text.Append(" spacing ").Append(spacing);
            text.Append('\n');
            indent += 4;
            try
            {
                foreach (GUIAutoLayoutEntry child in children)
                    text.Append(child.ToString()).Append('\n');
            }
            finally
            {
                indent -= 4;
            }
            return text.ToString();
        }
    }
}
