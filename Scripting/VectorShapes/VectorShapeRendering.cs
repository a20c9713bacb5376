// The shape's engine components and materials: its mesh filter and mesh renderer (added when
// missing), showing and hiding, the start-up of its mesh, the material sets of the normal and the
// fringe-material mode, and the one mesh the shape owns.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape
    {
        public MeshFilter meshFilter;
        public Material normalMaterial;
        public Material fringeModeMaterial;

        // The mesh this shape created; the only mesh it ever writes into or destroys, so that
        // clones sharing a serialized mesh never edit or destroy each other's.
        Mesh ownedMesh;

        void InitializeMesh()
        {
            if (!Application.isPlaying)
            {
                MeshFilter editedFilter = GetMeshFilter();
                if (editedFilter != null)
                    editedFilter.sharedMesh = null;
                RefreshMesh();
                return;
            }
            MeshFilter filter = GetMeshFilter();
            if (filter == null || filter.sharedMesh == null)
            {
                RefreshMesh();
                return;
            }
            if (filter.sharedMesh.vertexCount == 0)
                RefreshMesh();
            Spline.BuildNormalCache(GetVertexCount() + 1);
            if (GetPhysicsType() == kPhysicsBoxes && (boxColliders == null || boxColliders.Length == 0))
                CollectBoxColliders();
            if (!GetPhysicsInEditor() && GetPhysicsType() != kPhysicsNone)
                RefreshPhysics();
        }

        // Generated meshes do not outlive their shape; a mesh the shape did not make stays.
        void OnDestroy()
        {
            DestroyOwnedMesh();
        }

        /// Destroys at once the mesh this shape generated, if any; a mesh it did not make stays.
        public void DestroyOwnedMesh()
        {
            if (ownedMesh == null)
                return;
            DestroyImmediate(ownedMesh);
            ownedMesh = null;
        }

        public MeshFilter GetMeshFilter()
        {
            if (meshFilter == null)
            {
                meshFilter = GetComponent<MeshFilter>();
                if (meshFilter == null)
                    meshFilter = gameObject.AddComponent<MeshFilter>();
            }
            return meshFilter;
        }

        public void SetMeshFilter(MeshFilter filter)
        {
            meshFilter = filter;
        }

        /// The game object's renderer; a mesh renderer is added when it has none.
        public MeshRenderer GetRenderer()
        {
            Renderer found = GetComponent<Renderer>();
            if (found == null)
                found = gameObject.AddComponent<MeshRenderer>();
            return found as MeshRenderer;
        }

        public bool GetRendererEnabled()
        {
            return GetRenderer().enabled;
        }

        /// Shows or hides the shape; its mesh and colliders stay as they are.
        public void SetRendererEnabled(bool visible)
        {
            GetRenderer().enabled = visible;
        }

        /// The length of the mesh's triangle list divided by three.
        public float GetTriangleCount()
        {
            return GetMeshFilter().sharedMesh.triangles.Length / 3f;
        }

        // Materials.

        static Material LoadMaterial(string name)
        {
            return Resources.Load(name) as Material;
        }

        static Material MaterialAt(Renderer renderer, int slot)
        {
            Material[] materials = renderer.sharedMaterials;
            return slot < materials.Length ? materials[slot] : null;
        }

        public void EnsureMaterials()
        {
            Renderer renderer = GetComponent<Renderer>();
            if (renderer == null)
                return;
            if (!fringeMaterialMode)
            {
                if (MaterialAt(renderer, 0) == null)
                    ApplyMaterials();
                return;
            }
            if (renderer.sharedMaterials.Length == 1)
                ApplyMaterials();
            if (MaterialAt(renderer, 0) == null && MaterialAt(renderer, 1) == null)
                ApplyMaterials();
        }

        public void ApplyMaterials()
        {
            Material remembered = fringeMaterialMode ? fringeModeMaterial : normalMaterial;
            if (remembered == null)
                ApplyDefaultMaterials();
            else
                ApplyRememberedMaterials();
        }

        public void ApplyRememberedMaterials()
        {
            GetRenderer().sharedMaterials = fringeMaterialMode
                ? new[] { fringeModeMaterial, LoadMaterial(ShapeTexts.kFringeMaterial) }
                : new[] { normalMaterial };
        }

        public void ApplyDefaultMaterials()
        {
            GetRenderer().sharedMaterials = fringeMaterialMode
                ? new[] { LoadMaterial(ShapeTexts.kFringeModeBodyMaterial), LoadMaterial(ShapeTexts.kFringeMaterial) }
                : new[] { LoadMaterial(ShapeTexts.kNormalBodyMaterial) };
        }

        /// Called once fringeMaterialMode has changed: remembers the current body material for the
        /// mode left, then applies the materials of the new mode.
        public void SwitchMaterialMode()
        {
            Material current = MaterialAt(GetRenderer(), 0);
            if (fringeMaterialMode)
                normalMaterial = current;
            else
                fringeModeMaterial = current;
            ApplyMaterials();
        }

        public void CopyMaterials(VectorShape source)
        {
            MeshRenderer from = source.GetRenderer();
            if (from.sharedMaterials.Length < 2)
                GetRenderer().sharedMaterial = from.sharedMaterial;
            else
                GetRenderer().sharedMaterials = from.sharedMaterials;
        }
    }
}
