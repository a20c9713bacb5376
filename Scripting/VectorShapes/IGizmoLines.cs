// Where the shape's editor drawers send their lines: the engine's gizmos by default, a recorder
// when a test installs one.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public interface IGizmoLines
    {
        void SetColor(Color color);
        /// The end points are in world space.
        void DrawLine(Vector3 from, Vector3 to);
    }

    public sealed class EngineGizmoLines : IGizmoLines
    {
        public void SetColor(Color color)
        {
            Gizmos.color = color;
        }

        public void DrawLine(Vector3 from, Vector3 to)
        {
            Gizmos.DrawLine(from, to);
        }
    }
}
