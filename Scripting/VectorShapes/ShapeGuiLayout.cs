// Runs a script's immediate-mode GUI drawing inside an automatic-layout group: a horizontal group,
// a vertical one, or a vertical one drawn with a style when one is given. The three callbacks are
// made once, when the class is first used; the group is closed even when the drawing fails, so
// every begin is matched by its end.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class ShapeGuiLayout
    {
        /// Runs the drawing between the begin and end of a horizontal group.
        public static readonly Action<Action> horizontal = body =>
        {
            GUIAutoLayout.BeginHorizontal();
            try
            {
                body();
            }
            finally
            {
                GUIAutoLayout.EndHorizontal();
            }
        };

        /// Runs the drawing between the begin and end of a vertical group.
        public static readonly Action<Action> vertical = body => VerticalWith(body, null);

        /// Runs the drawing in a vertical group drawn with the style, or a plain one without a style.
        public static readonly Action<Action, GUIStyle> styledVertical = VerticalWith;

        static void VerticalWith(Action body, GUIStyle style)
        {
            if (style != null)
                GUIAutoLayout.BeginVertical(style);
            else
                GUIAutoLayout.BeginVertical();
            try
            {
                body();
            }
            finally
            {
                GUIAutoLayout.EndVertical();
            }
        }
    }
}
