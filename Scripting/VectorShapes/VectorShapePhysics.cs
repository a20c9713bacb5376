// The colliders that follow the shape: a chain of box children along the outline, the filled
// shape or the outline band extruded along z as a mesh collider, or the outline as the path of a
// 2D polygon collider. Each refresh replaces what the shape built before; the boxes are reused
// while their number is unchanged.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape
    {
        public const int kPhysicsFillMesh = 2;
        public const int kPhysicsOutlineMesh = 3;
        public const int kPhysicsPolygon2D = 4;
        /// Kinds 2 to 4 need more physics vertices than this.
        public const int kMinPhysicsVertexCount = 2;
        const int kIndicesPerQuad = 6;
        const int kRingVertices = 4;
        const int kIndicesPerRing = 24;
        static readonly Vector3 kBoxSideAxis = new Vector3(0f, 0f, -1f);
        static readonly Vector3 kBoxUpHint = new Vector3(1f, 0f, 0f);
        // The ring-to-ring triangles of the outline tube, as offsets from the ring's first vertex.
        static readonly int[] kTubeOffsets = { 0, 5, 4, 0, 1, 5, 1, 6, 5, 1, 2, 6, 2, 7, 6, 2, 3, 7, 3, 4, 7, 3, 0, 4 };

        public void RefreshPhysics()
        {
            int kind = GetPhysicsType();
            if (kind == kPhysicsBoxes && boxColliders == null)
                boxColliders = new BoxCollider[1];
            if (!Application.isPlaying && !GetPhysicsInEditor())
            {
                RemoveColliders();
                return;
            }
            switch (kind)
            {
                case kPhysicsNone:
                    RemoveColliders();
                    break;
                case kPhysicsBoxes:
                    RefreshBoxColliders();
                    break;
                case kPhysicsFillMesh:
                    RemoveBoxColliders();
                    RemovePolygonCollider();
                    if (PhysicsMeshAllowed())
                        ApplyColliderMesh(BuildFillPrism());
                    break;
                case kPhysicsOutlineMesh:
                    RemoveBoxColliders();
                    RemovePolygonCollider();
                    if (PhysicsMeshAllowed())
                        ApplyColliderMesh(BuildOutlineTube());
                    break;
                case kPhysicsPolygon2D:
                    RemoveBoxColliders();
                    RemoveMeshCollider();
                    if (PhysicsMeshAllowed())
                        RefreshPolygonCollider();
                    break;
            }
        }

        bool PhysicsMeshAllowed()
        {
            if (GetPhysicsVertexCount() <= kMinPhysicsVertexCount)
                return false;
            return Application.isPlaying || GetPhysicsInEditor();
        }

        public void RemoveColliders()
        {
            RemoveMeshCollider();
            RemoveBoxColliders();
            RemovePolygonCollider();
        }

        public void RemoveMeshCollider()
        {
            MeshCollider collider = GetComponent<MeshCollider>();
            if (collider == null)
                return;
            Mesh mesh = collider.sharedMesh;
            if (mesh != null)
                DestroyImmediate(mesh);
            DestroyImmediate(collider);
        }

        public void RemovePolygonCollider()
        {
            PolygonCollider2D collider = GetComponent<PolygonCollider2D>();
            if (collider != null)
                DestroyImmediate(collider);
        }

        /// Destroys the children that carry a box collider and whose names start with the box prefix.
        public void RemoveBoxColliders()
        {
            Transform own = transform;
            int i = 0;
            int guard = own.childCount + 1;
            while (own.childCount > 0 && i < own.childCount && guard > 0)
            {
                --guard;
                Transform child = own.GetChild(i);
                string name = child.gameObject.name;
                bool generated = name.Length >= ShapeTexts.kBoxChildPrefix.Length &&
                                 string.CompareOrdinal(name, 0, ShapeTexts.kBoxChildPrefix, 0, ShapeTexts.kBoxChildPrefix.Length) == 0;
                if (generated && child.GetComponent<BoxCollider>() != null)
                    DestroyImmediate(child.gameObject);
                else
                    ++i;
            }
        }

        /// One side quad of an extruded ring; the last pair closes the ring onto the first.
        public static int AddQuadIndices(int i, Vector3[] vertices, int[] triangles, int next)
        {
            int a = i + 2, b = i + 3;
            if (i >= vertices.Length - 2)
            {
                a = 0;
                b = 1;
            }
            triangles[next] = i;
            triangles[next + 1] = a;
            triangles[next + 2] = i + 1;
            triangles[next + 3] = i + 1;
            triangles[next + 4] = a;
            triangles[next + 5] = b;
            return next + kIndicesPerQuad;
        }

        // Box chain.

        void RefreshBoxColliders()
        {
            RemoveMeshCollider();
            RemovePolygonCollider();
            int count = GetPhysicsVertexCount();
            if (count < 1)
            {
                RemoveBoxColliders();
                builtBoxCount = 0;
                boxColliders = new BoxCollider[0];
                return;
            }
            SplineVertex[] samples = SampleSpline(count, 0f, 1f);
            int boxCount = samples.Length - 1;
            if (builtBoxCount == boxCount && boxColliders != null && boxColliders.Length > 0 && boxColliders[0] != null)
            {
                ReuseBoxColliders(samples);
                return;
            }
            RemoveColliders();
            builtBoxCount = boxCount;
            boxColliders = new BoxCollider[boxCount];
            GameObject owner = gameObject;
            for (int i = 0; i < boxCount; ++i)
            {
                var child = new GameObject(ShapeTexts.kBoxChildLead + owner.name + ShapeTexts.kBoxChildTail);
                child.transform.parent = transform;
                var box = (BoxCollider)child.AddComponent(typeof(BoxCollider));
                box.material = GetPhysicsMaterial();
                box.isTrigger = physicsIsTrigger;
                child.layer = owner.layer;
                child.tag = owner.tag;
                PlaceBox(child.transform, samples[i], samples[i + 1]);
                boxColliders[i] = box;
            }
        }

        // Only moves, turns and scales the boxes there are; name, parent, layer and tag stay.
        void ReuseBoxColliders(SplineVertex[] samples)
        {
            int placed = 0;
            foreach (BoxCollider box in boxColliders)
            {
                if (box == null)
                    continue;
                if (placed + 1 >= samples.Length)
                    break;
                box.material = GetPhysicsMaterial();
                box.isTrigger = physicsIsTrigger;
                PlaceBox(box.transform, samples[placed], samples[placed + 1]);
                ++placed;
            }
            // The count compared on the next refresh; the samples' count, so that an optimised
            // outline does not alternate between a rebuild and a reuse.
            builtBoxCount = samples.Length - 1;
        }

        void PlaceBox(Transform box, SplineVertex a, SplineVertex b)
        {
            float w = GetPhysicsThickness();
            float o = GetPhysicsOffset();
            Vector3 na = GetNormal(a.t);
            Vector3 nb = GetNormal(b.t);
            Vector3 ca = a.position - na * (w * 0.5f - o);
            Vector3 cb = b.position - nb * (w * 0.5f - o);
            Vector3 local = (ca + cb) * 0.5f;
            box.localPosition = local;
            Vector3 side = Vector3.Cross((ca - cb).normalized, kBoxSideAxis);
            box.LookAt(transform.TransformPoint(local + side), kBoxUpHint);
            float length = ((ca + na * (w * 0.5f)) - (cb + nb * (w * 0.5f))).magnitude;
            box.localScale = new Vector3(GetPhysicsDepth(), length, w);
        }

        // Extruded meshes.

        float LandscapeBottom()
        {
            return GetBounds().y - Mathf.Clamp(GetLandscapeDepth(), kMinLandscapeDepth, kMaxLandscapeDepth);
        }

        Vector3 OffsetSample(SplineVertex sample, float z)
        {
            return sample.position + new Vector3(0f, 0f, z) + GetNormal(sample.t) * GetPhysicsOffset();
        }

        /// The filled outline as a prism: side quads, then the front cap on the even vertices and
        /// the back cap, reversed, on the odd ones.
        public Mesh BuildFillPrism()
        {
            SplineVertex[] samples = SampleSpline(GetPhysicsVertexCount(), 0f, 1f);
            int n = samples.Length;
            float half = GetPhysicsDepth() * 0.5f;
            bool landscape = GetFillType() == kFillLandscape;
            int vertexCount = landscape ? 2 * n + 4 : 2 * n;
            var vertices = new Vector3[vertexCount];
            int capTriangles = (vertexCount / 2 - 2) * 3;
            var triangles = new int[vertexCount / 2 * kIndicesPerQuad + 2 * capTriangles];
            int next = 0;
            if (!landscape)
            {
                for (int i = 0; i < vertexCount; i += 2)
                {
                    vertices[i] = OffsetSample(samples[i / 2], half);
                    vertices[i + 1] = OffsetSample(samples[i / 2], -half);
                    next = AddQuadIndices(i, vertices, triangles, next);
                }
            }
            else
            {
                float bottom = LandscapeBottom();
                vertices[0] = new Vector3(samples[0].position.x, bottom, half);
                vertices[1] = new Vector3(samples[0].position.x, bottom, -half);
                for (int i = 2; i < vertexCount - 2; i += 2)
                {
                    vertices[i] = OffsetSample(samples[(i - 2) / 2], half);
                    vertices[i + 1] = OffsetSample(samples[(i - 2) / 2], -half);
                }
                for (int i = 0; i < vertexCount; i += 2)
                    next = AddQuadIndices(i, vertices, triangles, next);
                vertices[vertexCount - 2] = new Vector3(samples[n - 1].position.x, bottom, half);
                vertices[vertexCount - 1] = new Vector3(samples[n - 1].position.x, bottom, -half);
            }
            var front = new Vector2[vertexCount / 2];
            var back = new Vector2[vertexCount / 2];
            for (int k = 0; k < front.Length; ++k)
            {
                front[k] = new Vector2(vertices[2 * k].x, vertices[2 * k].y);
                back[k] = new Vector2(vertices[2 * k + 1].x, vertices[2 * k + 1].y);
            }
            int[] f = GetTriangulator().Triangulate(front);
            int[] b = GetTriangulator().Triangulate(back);
            // The triangulator may give fewer triangles than a simple polygon has.
            System.Array.Resize(ref triangles, next + f.Length + b.Length);
            for (int k = 0; k < f.Length; ++k)
                triangles[next++] = f[k] * 2;
            for (int k = b.Length - 1; k >= 0; --k)
                triangles[next++] = b[k] * 2 + 1;
            return MakeColliderMesh(vertices, triangles);
        }

        /// The outline band as a tube of four faces per segment, without caps.
        public Mesh BuildOutlineTube()
        {
            int c = GetPhysicsVertexCount();
            var vertices = new Vector3[kRingVertices * (c + 1)];
            var triangles = new int[kIndicesPerRing * c];
            float w = GetOutlineWidth();
            float o = GetOutlineOffset();
            var depth = new Vector3(0f, 0f, GetPhysicsDepth() * 0.5f);
            for (int k = 0; k <= c; ++k)
            {
                float t = (float)k / c;
                Vector3 n = GetNormal(t);
                Vector3 p = GetPosition(t);
                int v = kRingVertices * k;
                vertices[v] = p + n * (w * 0.5f) + n * o + depth;
                vertices[v + 1] = p + n * (w * -0.5f) + n * o + depth;
                vertices[v + 2] = p + n * (w * -0.5f) + n * o - depth;
                vertices[v + 3] = p + n * (w * 0.5f) + n * o - depth;
            }
            for (int k = 0; k < c; ++k)
            {
                for (int j = 0; j < kIndicesPerRing; ++j)
                    triangles[kIndicesPerRing * k + j] = kRingVertices * k + kTubeOffsets[j];
            }
            return MakeColliderMesh(vertices, triangles);
        }

        // The collider's own mesh when it has one, so that refreshes only replace its data.
        Mesh MakeColliderMesh(Vector3[] vertices, int[] triangles)
        {
            MeshCollider collider = GetComponent<MeshCollider>();
            Mesh mesh = collider != null ? collider.sharedMesh : null;
            if (mesh == null)
                mesh = new Mesh();
            mesh.Clear();
            mesh.vertices = vertices;
            mesh.triangles = triangles;
            mesh.RecalculateBounds();
            mesh.RecalculateNormals();
            mesh.Optimize();
            return mesh;
        }

        void ApplyColliderMesh(Mesh mesh)
        {
            MeshCollider collider = GetComponent<MeshCollider>();
            if (collider == null)
                collider = gameObject.AddComponent<MeshCollider>();
            collider.sharedMesh = null;
            collider.sharedMesh = mesh;
            collider.sharedMaterial = physicsMaterial;
            collider.isTrigger = physicsIsTrigger;
            collider.convex = GetPhysicsConvex();
        }

        // 2D polygon.

        void RefreshPolygonCollider()
        {
            SplineVertex[] samples = SampleSpline(GetPhysicsVertexCount(), 0f, 1f);
            int n = samples.Length;
            PolygonCollider2D collider = GetComponent<PolygonCollider2D>();
            if (collider == null)
                collider = gameObject.AddComponent<PolygonCollider2D>();
            Vector2[] path;
            if (GetFillType() != kFillLandscape)
            {
                path = new Vector2[n];
                for (int i = 0; i < n; ++i)
                    path[i] = OffsetPoint(samples[i]);
            }
            else
            {
                float bottom = LandscapeBottom();
                path = new Vector2[n + 2];
                path[0] = new Vector2(samples[0].position.x, bottom);
                for (int i = 1; i <= n; ++i)
                    path[i] = OffsetPoint(samples[i - 1]);
                path[n + 1] = new Vector2(samples[n - 1].position.x, bottom);
            }
            collider.SetPath(0, path);
            collider.isTrigger = physicsIsTrigger;
            collider.sharedMaterial = physicsMaterial2D;
        }

        Vector2 OffsetPoint(SplineVertex sample)
        {
            Vector3 p = sample.position + GetNormal(sample.t) * GetPhysicsOffset();
            return new Vector2(p.x, p.y);
        }
    }
}
