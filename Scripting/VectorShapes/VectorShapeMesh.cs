// The mesh rebuild: the three refresh entry points, the build that joins the fill, shade-band and
// outline vertex lists into one mesh, the temporary separation of control points lying on each
// other, and the sampling of the spline all three lists start from.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape
    {
        // Squared distance to the nearest control point below which a sample is always kept.
        const float kKeepNearPointSqrDistance = 0.1f;
        const float kStraightAngle = 180f;
        // Wider than any x difference VectorMath.NearlyEqual accepts; a difference that is not a
        // number (of infinite or undefined coordinates) is compared too.
        const float kCoincidenceWindow = 1e-6f;

        int meshBuildCount;

        /// How many times this shape has built its mesh since it was made.
        public int MeshBuildCount
        {
            get { return meshBuildCount; }
        }

        // The point positions before a build moved coincident points apart.
        Vector3[] positionsBeforeSeparation;

        /// Full refresh of the normals, the mesh and the colliders.
        public void RefreshMesh()
        {
            SetVertexCount(GetVertexCount());
            if (movedPointIndices == null)
                movedPointIndices = new List<int>();
            Vector3 scale = transform.localScale;
            if (VectorMath.NearlyEqual(scale.x, 0f) || VectorMath.NearlyEqual(scale.y, 0f))
                return;
            if (spline == null)
                ResetSpline();
            if (!HasPoints())
                return;
            RebuildNormalCache();
            BuildMesh(true, true);
            RefreshPhysics();
        }

        public void RefreshMeshWith(bool rebuildTriangles, bool rebuildNormals, bool refreshPhysics)
        {
            SetVertexCount(GetVertexCount());
            if (!HasArea() || !HasPoints())
                return;
            if (rebuildNormals)
                RebuildNormalCache();
            BuildMesh(rebuildTriangles, true);
            if (refreshPhysics)
                RefreshPhysics();
        }

        /// A full rebuild also fixes the winding and the colliders; a quick one draws at most
        /// kCappedVertexCount samples and leaves a shape it capped before unchanged.
        public void Rebuild(bool full, bool rebuildTriangles, bool rebuildNormals)
        {
            SetVertexCount(GetVertexCount());
            if (movedPointIndices == null)
                movedPointIndices = new List<int>();
            vertexCountCapped = !full && GetVertexCount() > kCappedVertexCount;
            if ((full || GetVertexCount() <= kCappedVertexCount) && HasArea() && HasPoints())
            {
                if (full && !IsClockwise())
                    ReverseWinding();
                if (rebuildNormals)
                    RebuildNormalCache();
                BuildMesh(rebuildTriangles, true);
                if (full)
                    RefreshPhysics();
            }
            EnsureMaterials();
        }

        /// Whether the fill gets its own anti-aliasing fringe for this fringe width.
        public bool NeedsFillFringe(float aa)
        {
            return aa > 0f && (flipTriangles || forceFillFringe || GetOutlineType() == kOutlineNone ||
                               Mathf.Abs(GetOutlineOffset()) > GetOutlineWidth() + aa);
        }

        bool HasArea()
        {
            Vector3 scale = transform.localScale;
            return Mathf.Abs(scale.x) > 0f && Mathf.Abs(scale.y) > 0f;
        }

        // A shape without points keeps its old mesh, as a collapsed one does; the vertex count's
        // setter, which every rebuild calls first, reports it.
        internal bool HasPoints()
        {
            return GetPointCount() > 0;
        }

        void RebuildNormalCache()
        {
            Spline.BuildNormalCache(GetVertexCount() + 1);
        }

        /// Builds the three vertex lists and hands them to the mesh; null when skipMeshFilter is set.
        public MeshFilter BuildMesh(bool rebuildTriangles, bool skipMeshFilter)
        {
            ++meshBuildCount;
            if (flattenPoints && !fringeMaterialMode)
                FlattenPoints();
            bool separate = GetFillType() != kFillNone && separateCoincidentPoints;
            if (separate)
                SeparateCoincidentPoints();

            float aa = GetAntialiasingWidth();
            bool fringe = aa > 0f;
            bool fillFringe = NeedsFillFringe(aa);
            bool twoMaterials = GetRenderer().sharedMaterials.Length > 1;

            SplineVertex[] outline = GetOutlineVertices(fringe, twoMaterials);
            SplineVertex[] fill = BuildFill(fillFringe, twoMaterials);
            SplineVertex[] shade = BuildShade(fringe);

            int count = fill.Length + shade.Length + outline.Length;
            var positions = new Vector3[count];
            var uv = new Vector2[count];
            var uv2 = new Vector2[count];
            var colors = new Color[count];
            int next = 0;
            foreach (SplineVertex[] list in new[] { fill, shade, outline })
            {
                for (int k = 0; k < list.Length; ++k, ++next)
                {
                    positions[next] = list[k].position;
                    uv[next] = list[k].uv;
                    uv2[next] = list[k].uv2;
                    colors[next] = list[k].color;
                }
            }
            MeshFilter filter = GetMeshFilter();
            ApplyMesh(filter, rebuildTriangles, positions, fill, shade, outline, fillFringe, fringe, fringe, twoMaterials,
                      uv, uv2, colors);
            if (separate)
                RestoreCoincidentPoints();
            return skipMeshFilter ? null : filter;
        }

        /// Writes the channels into the shape's own mesh. Without rebuildTriangles the mesh keeps
        /// its triangles, so the list lengths must be those of the last build; a mesh the shape
        /// does not own yet is replaced by a new one, which always gets triangles.
        public void ApplyMesh(MeshFilter filter, bool rebuildTriangles, Vector3[] positions, SplineVertex[] fill,
                              SplineVertex[] shade, SplineVertex[] outline, bool fillFringe, bool shadeFringe,
                              bool outlineFringe, bool twoMaterials, Vector2[] uv, Vector2[] uv2, Color[] colors)
        {
            Mesh mesh = filter.sharedMesh;
            if (mesh == null || ownedMesh == null || mesh != ownedMesh)
            {
                mesh = new Mesh();
                ownedMesh = mesh;
                rebuildTriangles = true;
            }
            // The channels set below are laid out with the vertices, at once.
            if (rebuildTriangles)
                mesh.ClearWithChannels(true, true, !skipUvAssignment, !skipUvAssignment);
            mesh.vertices = positions;
            if (rebuildTriangles)
                BuildTriangles(mesh, fill, shade, outline, fillFringe, shadeFringe, outlineFringe, twoMaterials);
            if (!skipUvAssignment)
            {
                mesh.uv = uv;
                mesh.uv2 = uv2;
            }
            mesh.colors = colors;
            mesh.RecalculateNormals();
            mesh.RecalculateBounds();
            filter.sharedMesh = mesh;
        }

        /// Moves control points that lie on each other apart along their normals, for the build only.
        public void SeparateCoincidentPoints()
        {
            if (movedPointIndices == null)
                return;
            movedPointIndices.Clear();
            int count = GetPointCount();
            positionsBeforeSeparation = null;
            if (!HasCoincidentPoints(count))
                return;
            for (int i = 0; i < count; ++i)
            {
                for (int j = i + 1; j < count; ++j)
                {
                    Vector3 a = GetPointPosition(i);
                    Vector3 b = GetPointPosition(j);
                    if (!VectorMath.NearlyEqual(a.x, b.x) || !VectorMath.NearlyEqual(a.y, b.y))
                        continue;
                    if (positionsBeforeSeparation == null)
                        positionsBeforeSeparation = (Vector3[])Spline.GetPositions().Clone();
                    SetPointPosition(i, a - GetNormalAtPoint(i) * coincidentPointOffset);
                    SetPointPosition(j, b - GetNormalAtPoint(j) * coincidentPointOffset);
                    movedPointIndices.Add(i);
                    movedPointIndices.Add(j);
                }
            }
        }

        // Whether two of the first count points lie on each other as the separation compares them:
        // the points sorted by x, each compared with those after it that are near in x, so that a
        // shape without such points (nearly every one) is not compared pair by pair.
        bool HasCoincidentPoints(int count)
        {
            var xs = new float[count];
            var indices = new int[count];
            for (int i = 0; i < count; ++i)
            {
                xs[i] = GetPointPosition(i).x;
                indices[i] = i;
            }
            System.Array.Sort(xs, indices);
            for (int s = 0; s < count; ++s)
            {
                for (int t = s + 1; t < count && !(xs[t] - xs[s] > kCoincidenceWindow); ++t)
                {
                    Vector3 a = GetPointPosition(System.Math.Min(indices[s], indices[t]));
                    Vector3 b = GetPointPosition(System.Math.Max(indices[s], indices[t]));
                    if (VectorMath.NearlyEqual(a.x, b.x) && VectorMath.NearlyEqual(a.y, b.y))
                        return true;
                }
            }
            return false;
        }

        /// Puts the moved points back exactly where they were before the separation.
        public void RestoreCoincidentPoints()
        {
            if (movedPointIndices == null || positionsBeforeSeparation == null)
                return;
            foreach (int k in movedPointIndices)
            {
                if (k < positionsBeforeSeparation.Length && k < GetPointCount())
                    SetPointPosition(k, positionsBeforeSeparation[k]);
            }
            positionsBeforeSeparation = null;
        }

        /// count + 1 samples from tStart to tEnd (fewer once optimised); the last sample of a closed
        /// ring falls on the first.
        public SplineVertex[] SampleSpline(int count, float tStart, float tEnd)
        {
            var samples = new SplineVertex[count + 1];
            float range = GetParameterRange();
            bool open = IsOpen();
            for (int i = 0; i <= count; ++i)
            {
                float t = Mathf.Clamp01((float)i / count * (tEnd - tStart) + tStart);
                if (VectorMath.NearlyEqual(t, 1f) && !open)
                    t = 0f;
                samples[i].t = t;
                samples[i].position = Spline.GetPosition(t * range);
                samples[i].color = opaqueWhite;
            }
            return GetOptimizeVertices() ? OptimizeSamples(samples) : samples;
        }

        /// Drops the samples where the curve bends less than the optimize angle, except near
        /// control points and at both ends.
        public SplineVertex[] OptimizeSamples(SplineVertex[] samples)
        {
            int n = samples.Length;
            var removed = new bool[n];
            int removedCount = 0;
            int kept = 0;
            for (int i = 1; i <= n - 2; ++i)
            {
                Vector3 p = samples[i].position;
                Vector3 nearest = GetPointPosition(GetNearestPointIndex(p));
                if ((p - nearest).sqrMagnitude < kKeepNearPointSqrDistance)
                {
                    kept = i;
                    continue;
                }
                Vector3 a = samples[kept].position - p;
                Vector3 b = samples[i + 1].position - p;
                float bend = kStraightAngle - Mathf.Rad2Deg * Mathf.Acos(Vector3.Dot(a, b) / (a.magnitude * b.magnitude));
                if (bend < GetOptimizeAngle())
                {
                    removed[i] = true;
                    ++removedCount;
                }
                else
                {
                    kept = i;
                }
            }
            if (removedCount == 0)
                return samples;
            var result = new SplineVertex[n - removedCount];
            int next = 0;
            for (int i = 0; i < n; ++i)
            {
                if (!removed[i])
                    result[next++] = samples[i];
            }
            optimizedVertexCount = result.Length;
            return result;
        }
    }
}
