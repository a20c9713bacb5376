// One input of Mesh.CombineMeshes: a mesh, which of its sub-meshes, and where it goes.
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct CombineInstance
    {
        int m_MeshInstanceID;
        int m_SubMeshIndex;
        Matrix4x4 m_Transform;

        public Mesh mesh
        {
            get { return InternalGetMesh(m_MeshInstanceID); }
            set { m_MeshInstanceID = value != null ? value.GetInstanceID() : 0; }
        }

        public int subMeshIndex { get { return m_SubMeshIndex; } set { m_SubMeshIndex = value; } }

        public Matrix4x4 transform { get { return m_Transform; } set { m_Transform = value; } }

        /// The mesh of the instance ID, or null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Mesh InternalGetMesh(int instanceID);
    }
}
