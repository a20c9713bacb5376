// One control in the automatic layout: the size range it asks for, its stretch shares and the
// rectangle placed for it. Widths are measured and placed before heights. Groups derive from it.
using System.Text;

namespace OrvelEngine
{
    internal class GUIAutoLayoutEntry
    {
        public float minWidth;
        /// On a group, 0 means that no option limits the width.
        public float maxWidth;
        public float minHeight;
        public float maxHeight;
        /// The placed rectangle.
        public Rect rect = new Rect(0f, 0f, 0f, 0f);
        /// Shares of surplus space taken on each axis; 0 keeps the measured size.
        public int stretchWidth;
        public int stretchHeight;
        GUIStyle entryStyle = GUIStyle.none;

        internal static Rect placeholderRect = new Rect(0f, 0f, 1f, 1f);
        /// The indentation of the debug text being written.
        protected static int indent;

        public GUIAutoLayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style ?? GUIStyle.none;
        }

        public GUIAutoLayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                  GUIAutoLayoutOption[] options)
            : this(minWidth, maxWidth, minHeight, maxHeight, style)
        {
            ApplyOptions(options);
        }

        /// The style the entry is drawn with; setting it takes the style's stretching.
        public GUIStyle style
        {
            get { return entryStyle; }
            set
            {
                entryStyle = value;
                ApplyStyleSizes(value);
            }
        }

        public virtual void ApplyOptions(GUIAutoLayoutOption[] options)
        {
            if (options == null)
                return;
            foreach (GUIAutoLayoutOption option in options)
            {
                switch (option.type)
                {
                    case GUIAutoLayoutOptionType.fixedWidth:
                        minWidth = maxWidth = (float)option.value;
                        stretchWidth = 0;
                        break;
                    case GUIAutoLayoutOptionType.fixedHeight:
                        minHeight = maxHeight = (float)option.value;
                        stretchHeight = 0;
                        break;
                    case GUIAutoLayoutOptionType.minWidth:
                        minWidth = (float)option.value;
                        if (maxWidth < minWidth)
                            maxWidth = minWidth;
                        break;
                    case GUIAutoLayoutOptionType.maxWidth:
                        maxWidth = (float)option.value;
                        if (minWidth > maxWidth)
                            minWidth = maxWidth;
                        stretchWidth = 0;
                        break;
                    case GUIAutoLayoutOptionType.minHeight:
                        minHeight = (float)option.value;
                        if (maxHeight < minHeight)
                            maxHeight = minHeight;
                        break;
                    case GUIAutoLayoutOptionType.maxHeight:
                        maxHeight = (float)option.value;
                        if (minHeight > maxHeight)
                            minHeight = maxHeight;
                        stretchHeight = 0;
                        break;
                    case GUIAutoLayoutOptionType.stretchWidth:
                        stretchWidth = (int)option.value;
                        break;
                    case GUIAutoLayoutOptionType.stretchHeight:
                        stretchHeight = (int)option.value;
                        break;
                }
            }
            if (maxWidth != 0f && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0f && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        /// A style of no fixed size that stretches gives one share on that axis.
        protected virtual void ApplyStyleSizes(GUIStyle style)
        {
            stretchWidth = style.fixedWidth == 0f && style.stretchWidth ? 1 : 0;
            stretchHeight = style.fixedHeight == 0f && style.stretchHeight ? 1 : 0;
            entryStyle = style;
        }

        public virtual void SetVertical(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        public virtual void SetHorizontal(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        /// A leaf's sizes were fixed when it was recorded.
        public virtual void CalcHeight()
        {
        }

        public virtual void CalcWidth()
        {
        }

        /// The space kept around the entry.
        public virtual RectOffset margin
        {
            get { return style.margin; }
        }

        public override string ToString()
        {
            StringBuilder line = new StringBuilder();
            line.Append(' ', indent);
            line.Append(entryStyle != null ? "'" + entryStyle.name + "'" : "(no style)");
            line.Append(' ').Append(GetType().Name);
            line.Append(" x ").Append(rect.x).Append('-').Append(rect.x + rect.width);
            line.Append(" y ").Append(rect.y).Append('-').Append(rect.y + rect.height);
            line.Append("  width ").Append(minWidth).Append("..").Append(maxWidth);
            if (stretchWidth != 0)
                line.Append(" stretching");
            line.Append("  height ").Append(minHeight).Append("..").Append(maxHeight);
            if (stretchHeight != 0)
                line.Append(" stretching");
            return line.ToString();
        }
    }
}
