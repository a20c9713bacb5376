// Controls that take their rectangles from the automatic layout: a label, horizontal and vertical
// groups, and the options that fix a width or a height.
namespace OrvelEngine
{
    public static class GUIAutoLayout
    {
        /// A label in the current skin's label style, as large as its text needs.
        public static void Label(string text, params GUIAutoLayoutOption[] options)
        {
            DoLabel(GUIContent.Scratch(text), GUI.skin.label, options);
        }

        public static void DoLabel(GUIContent content, GUIStyle style, params GUIAutoLayoutOption[] options)
        {
            GUI.Label(GUILayoutUtility.ReserveRect(content, style, options), content, style);
        }

        /// Opens a group whose controls lie side by side, until EndHorizontal.
        public static void BeginHorizontal(params GUIAutoLayoutOption[] options)
        {
            BeginHorizontal(GUIContent.none, GUIStyle.none, options);
        }

        /// The same with a box of the content and style drawn over the group, unless both are none.
        public static void BeginHorizontal(GUIContent content, GUIStyle style, params GUIAutoLayoutOption[] options)
        {
            GUIAutoLayoutGroup group = GUILayoutUtility.OpenLayoutGroup(style, options, typeof(GUIAutoLayoutGroup));
            group.isVertical = false;
            if (style != GUIStyle.none || content != GUIContent.none)
                GUI.Box(group.rect, content, style);
        }

        public static void EndHorizontal()
        {
            GUILayoutUtility.CloseLayoutGroup();
        }

        /// Opens a group whose controls are stacked, until EndVertical.
        public static void BeginVertical(params GUIAutoLayoutOption[] options)
        {
            BeginVertical(GUIContent.none, GUIStyle.none, options);
        }

        public static void BeginVertical(GUIStyle style, params GUIAutoLayoutOption[] options)
        {
            BeginVertical(GUIContent.none, style, options);
        }

        /// The same with a box drawn over the group when the style is not none (a content alone
        /// draws none).
        public static void BeginVertical(GUIContent content, GUIStyle style, params GUIAutoLayoutOption[] options)
        {
            GUIAutoLayoutGroup group = GUILayoutUtility.OpenLayoutGroup(style, options, typeof(GUIAutoLayoutGroup));
            group.isVertical = true;
            if (style != GUIStyle.none)
                GUI.Box(group.rect, content, style);
        }

        public static void EndVertical()
        {
            GUILayoutUtility.CloseLayoutGroup();
        }

        /// Fixes the width and turns width stretching off.
        public static GUIAutoLayoutOption Width(float width)
        {
            return new GUIAutoLayoutOption(GUIAutoLayoutOptionType.fixedWidth, width);
        }

        /// Fixes the height and turns height stretching off.
        public static GUIAutoLayoutOption Height(float height)
        {
            return new GUIAutoLayoutOption(GUIAutoLayoutOptionType.fixedHeight, height);
        }
    }
}
