// What a 3D collision message tells its receiver: the other body and collider, the contact points
// and the velocity of the other side relative to the receiver. The engine fills it.
namespace OrvelEngine
{
    public class Collision
    {
        internal Vector3 m_RelativeVelocity;
        internal Rigidbody m_Rigidbody;
        internal Collider m_Collider;
        internal ContactPoint[] m_Contacts;

        public Vector3 relativeVelocity { get { return m_RelativeVelocity; } }
        /// Null when the other collider rides on no rigidbody.
        public Rigidbody rigidbody { get { return m_Rigidbody; } }
        public Collider collider { get { return m_Collider; } }
        public ContactPoint[] contacts { get { return m_Contacts; } }
        public GameObject gameObject
        {
            get { return m_Rigidbody != null ? m_Rigidbody.gameObject : m_Collider.gameObject; }
        }
        public Transform transform { get { return gameObject.transform; } }
    }
}
