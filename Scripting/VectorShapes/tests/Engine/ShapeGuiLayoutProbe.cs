// Lays out two fixed-size rectangles in each of the shape kit's layout groups on every GUI event,
// and keeps where the repaint placed them.
using OrvelEngine;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeGuiLayoutProbe : MonoBehaviour
    {
        public Rect[] placed = new Rect[6];
        public int repaints;
        public GUIStyle style;

        void OnGUI()
        {
            var found = new Rect[6];
            ShapeGuiLayout.horizontal(() => { found[0] = Reserve(); found[1] = Reserve(); });
            ShapeGuiLayout.vertical(() => { found[2] = Reserve(); found[3] = Reserve(); });
            ShapeGuiLayout.styledVertical(() => { found[4] = Reserve(); found[5] = Reserve(); }, style);
            if (Event.current.type != EventType.Repaint)
                return;
            placed = found;
            ++repaints;
        }

        static Rect Reserve()
        {
            return GUILayoutUtility.ReserveRect(GUIContent.none, GUIStyle.none, GUIAutoLayout.Width(20f), GUIAutoLayout.Height(10f));
        }
    }
}
