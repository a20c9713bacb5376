// A collider whose shape is a mesh: a triangle mesh, or its convex hull when convex is set.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public class MeshCollider : Collider
    {
        /// Setting a mesh (also the one it has) rebuilds the shape from the mesh's current data.
        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool convex
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
