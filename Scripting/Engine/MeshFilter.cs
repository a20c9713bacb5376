// The component that hands a mesh to the mesh renderer of its game object. `mesh` is this
// filter's own copy, made on first access; `sharedMesh` is the asset itself.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class MeshFilter : Component
    {
        public MeshFilter()
        {
        }

        public extern Mesh mesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
