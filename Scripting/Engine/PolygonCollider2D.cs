// A 2D collider outlined by one or more closed paths.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public class PolygonCollider2D : Collider2D
    {
        /// Replaces one path (index 0 of an outline without paths adds it) and rebuilds the
        /// collider; a negative index throws, an index past the paths only logs.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetPath(int index, Vector2[] points);
    }
}
