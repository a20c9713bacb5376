// A layout entry whose height depends on its width (word-wrapped text): its width range comes
// from the content, and its height is measured at the width placed for it.
namespace OrvelEngine
{
    internal sealed class GUIAutoLayoutWrapEntry : GUIAutoLayoutEntry
    {
        /// A copy of the content: the caller's may be a shared temporary.
        public GUIContent measuredContent;
        /// Heights fixed by options; 0 measures.
        public float forcedMinHeight;
        public float forcedMaxHeight;

        public GUIAutoLayoutWrapEntry(GUIStyle style, GUIContent content, GUIAutoLayoutOption[] options)
            : base(0f, 0f, 0f, 0f, style)
        {
            measuredContent = new GUIContent(content);
            ApplyOptions(options);
            forcedMinHeight = minHeight;
            forcedMaxHeight = maxHeight;
        }

        public override void CalcWidth()
        {
            if (minWidth != 0f && maxWidth != 0f)
                return;
            float contentMin;
            float contentMax;
            style.CalcMinMaxWidth(measuredContent, out contentMin, out contentMax);
            if (minWidth == 0f)
                minWidth = contentMin;
            if (maxWidth == 0f)
                maxWidth = contentMax;
        }

        public override void CalcHeight()
        {
            if (forcedMinHeight != 0f && forcedMaxHeight != 0f)
                return;
            float height = style.CalcHeight(measuredContent, rect.width);
            minHeight = forcedMinHeight != 0f ? forcedMinHeight : height;
            maxHeight = forcedMaxHeight != 0f ? forcedMaxHeight : height;
        }
    }
}
