// The fast mesh path of deformed shapes: rewrites the fill and outline data of the shape's mesh,
// refills part of the spline's normal cache per call and optionally rebuilds the colliders,
// without the winding check, point flattening, point separation or shade band of a full build.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class MeshQuickRefresh
    {
        /// The share of the normal cache that the adapter refills per call.
        public const float kHalf = 0.5f;
        static readonly Vector3 kPlaneUp = new Vector3(0f, 0f, -1f);
        static readonly Vector3 kFirstVertexLift = new Vector3(0f, 0f, -0.001f);

        /// Returns where the next call continues the refill: 0 once the last entry was refilled.
        public static int Refresh(VectorShape shape, bool rebuildTriangles, bool updateNormals, bool updatePhysics,
                                  int cursor, float fraction)
        {
            shape.SetVertexCount(shape.GetVertexCount());
            // A shape without points keeps its mesh, as in the full build (its sampling would fail).
            Vector3 scale = shape.transform.localScale;
            if (!(Mathf.Abs(scale.x) > 0f) || !(Mathf.Abs(scale.y) > 0f) || !shape.HasPoints())
                return cursor;
            int n = shape.GetVertexCount() + 1;
            int step = (int)(n * fraction);
            int end = Mathf.Min(cursor + step, n);
            if (updateNormals)
                RefillNormalCache(shape, cursor, end);
            RebuildMeshData(shape, rebuildTriangles);
            if (updatePhysics)
                shape.RefreshPhysics();
            return end < n ? end : 0;
        }

        /// Entry k lies at curve parameter k / vertexCount, as in the full cache.
        public static void RefillNormalCache(VectorShape shape, int start, int end)
        {
            int count = shape.GetVertexCount();
            ShapeSpline spline = shape.spline;
            if (spline.normalCache == null || spline.normalCache.Length != count + 1)
                spline.normalCache = new Vector3[count + 1];
            for (int k = start; k < end; ++k)
                spline.normalCache[k] = GetNormal(shape, (float)k / count, kPlaneUp);
        }

        public static Vector3 GetNormal(VectorShape shape, float t, Vector3 up)
        {
            return shape.spline.GetNormal(t, up);
        }

        /// Writes the fill and outline lists into the shape's own mesh; uv and uv2 are assigned,
        /// as in the full build, only while skipUvAssignment is clear: assigned only while it is
        /// set, a textured shape deformed by a magnet would lose its coordinates at the first
        /// refresh that clears the mesh, and a shape that keeps its own would have them rewritten.
        public static void RebuildMeshData(VectorShape shape, bool rebuildTriangles)
        {
            float aa = shape.GetAntialiasingWidth();
            bool fillFringe = shape.NeedsFillFringe(aa);
            Renderer renderer = shape.GetComponent<Renderer>();
            bool twoMaterials = renderer != null && renderer.sharedMaterials.Length > 1;
            SplineVertex[] outline = shape.GetOutlineVertices(aa > 0f, twoMaterials);
            SplineVertex[] fill = shape.BuildFill(fillFringe, twoMaterials);
            int count = fill.Length + outline.Length;
            var positions = new Vector3[count];
            var colors = new Color[count];
            var uv = new Vector2[count];
            var uv2 = new Vector2[count];
            int next = 0;
            foreach (SplineVertex[] list in new[] { fill, outline })
            {
                foreach (SplineVertex vertex in list)
                {
                    positions[next] = vertex.position;
                    colors[next] = vertex.color;
                    uv[next] = vertex.uv;
                    uv2[next] = vertex.uv2;
                    ++next;
                }
            }
            if (count > 0)
                positions[0] += kFirstVertexLift;
            MeshFilter filter = shape.GetComponent<MeshFilter>();
            if (filter == null)
                return;
            shape.ApplyMesh(filter, rebuildTriangles, positions, fill, new SplineVertex[0], outline, fillFringe, false,
                            aa > 0f, twoMaterials, uv, uv2, colors);
        }
    }
}
