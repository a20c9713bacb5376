// The base of the 2D colliders: the trigger flag, the 2D physics material and the rigidbody the
// collider rides on.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public class Collider2D : Behaviour
    {
        public extern bool isTrigger
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Null for a collider on no rigidbody.
        public extern Rigidbody2D attachedRigidbody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Existing contacts keep the old friction and bounciness until the collider is rebuilt.
        public extern PhysicsMaterial2D sharedMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
