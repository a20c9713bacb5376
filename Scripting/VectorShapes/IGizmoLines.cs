// Where the kit's editor drawers send their gizmos (lines, spheres and icons): the engine's
// gizmos by default, a recorder when a test installs one.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public interface IGizmoLines
    {
        void SetColor(Color color);
        /// The end points are in world space.
        void DrawLine(Vector3 from, Vector3 to);
        void DrawSphere(Vector3 center, float radius);
        void DrawWireSphere(Vector3 center, float radius);
        /// The icon of that name at the world position.
        void DrawIcon(Vector3 center, string name);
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

        public void DrawSphere(Vector3 center, float radius)
        {
            Gizmos.DrawSphere(center, radius);
        }

        public void DrawWireSphere(Vector3 center, float radius)
        {
            Gizmos.DrawWireSphere(center, radius);
        }

        public void DrawIcon(Vector3 center, string name)
        {
            Gizmos.DrawIcon(center, name);
        }
    }
}
