// The base of the 3D colliders: enabling, the trigger flag, the physic material, the world
// bounds and a raycast against this collider alone.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public class Collider : Component
    {
        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// The rigidbody whose body holds this collider; null on a static one.
        public extern Rigidbody attachedRigidbody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool isTrigger
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Shares the material like sharedMaterial: no copy is made.
        public extern PhysicMaterial material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern PhysicMaterial sharedMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public Bounds bounds
        {
            get { Bounds value; INTERNAL_get_bounds(out value); return value; }
        }

        public bool Raycast(Ray ray, out RaycastHit hitInfo, float distance)
        {
            return Internal_Raycast(this, ref ray, out hitInfo, distance);
        }

        static bool Internal_Raycast(Collider collider, ref Ray ray, out RaycastHit hitInfo, float distance)
        {
            return INTERNAL_CALL_Internal_Raycast(collider, ref ray, out hitInfo, distance);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_bounds(out Bounds value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_Internal_Raycast(Collider collider, ref Ray ray, out RaycastHit hitInfo,
                                                          float distance);
    }
}
