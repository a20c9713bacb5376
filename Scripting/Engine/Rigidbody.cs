// A simulated 3D body: colliders on its game object and below it move with it.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public class Rigidbody : Component
    {
        public extern bool useGravity
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool isKinematic
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
