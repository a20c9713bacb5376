// One contact point of a 2D collision: where, the normal toward the receiving collider, and the
// two colliders.
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct ContactPoint2D
    {
        Vector2 m_Point;
        Vector2 m_Normal;
        Collider2D m_Collider;
        Collider2D m_OtherCollider;

        public Vector2 point { get { return m_Point; } }
        public Vector2 normal { get { return m_Normal; } }
        /// The collider the receiver touches.
        public Collider2D collider { get { return m_Collider; } }
        /// The receiver's own collider.
        public Collider2D otherCollider { get { return m_OtherCollider; } }
    }
}
