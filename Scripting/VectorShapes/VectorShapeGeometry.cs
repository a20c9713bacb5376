// The shape's default spline, the winding test and reversal of its control polygon, the corner
// geometry of the mitered outline, two scale conversions, the copying of settings and materials
// between shapes and the scene-wide operations.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape
    {
        // The default lens, in orthographic sizes: half its height, and its handle length.
        const float kDefaultHalfHeight = 0.4f;
        const float kDefaultHandle = 0.3f;
        // Below this the two offset lines count as parallel.
        const float kParallelTolerance = 0.001f;

        /// A new closed lens 0.8 orthographic sizes high around the local origin, sized by the
        /// main camera's orthographic size.
        public void ResetSpline()
        {
            var positions = new[] { new Vector3(0f, -kDefaultHalfHeight * OrthographicSize(), 0f),
                                    new Vector3(0f, kDefaultHalfHeight * OrthographicSize(), 0f) };
            var handles = new[] { new Vector3(kDefaultHandle * OrthographicSize(), 0f, 0f),
                                  new Vector3(-kDefaultHandle * OrthographicSize(), 0f, 0f),
                                  new Vector3(-kDefaultHandle * OrthographicSize(), 0f, 0f),
                                  new Vector3(kDefaultHandle * OrthographicSize(), 0f, 0f) };
            spline = new ShapeSpline(positions, handles, new[] { true, true }, new[] { 1f, 1f });
        }

        static float OrthographicSize()
        {
            Camera main = Camera.main;
            if (main == null)
            {
                Debug.LogWarning(ShapeTexts.kNoMainCameraForSpline + kFallbackOrthographicSize);
                return kFallbackOrthographicSize;
            }
            return main.orthographicSize;
        }

        /// Whether the points run in the winding the build expects (a landscape or a shape of
        /// fewer than three points always does).
        public bool IsClockwise()
        {
            ShapeSplinePoint[] points = Spline.points;
            if (points.Length < 3 || GetFillType() == kFillLandscape)
                return true;
            float area = 0f;
            for (int i = 0; i < points.Length; ++i)
            {
                Vector3 a = points[i].position;
                Vector3 b = points[i + 1 < points.Length ? i + 1 : 0].position;
                area += a.x * b.y - b.x * a.y;
            }
            if (area < 0f)
                return true;
            return GetOutlineType() == kOutlineOpen;
        }

        /// The same curve traversed the other way: the points in reverse order with their handles swapped.
        public void ReverseWinding()
        {
            ShapeSplinePoint[] points = Spline.points;
            int count = points.Length;
            var reversed = new ShapeSplinePoint[count];
            for (int i = 0; i < count; ++i)
            {
                ShapeSplinePoint point = points[count - 1 - i];
                Vector3 inCtrl = point.inCtrl;
                point.inCtrl = point.outCtrl;
                point.outCtrl = inCtrl;
                reversed[i] = point;
            }
            spline.points = reversed;
        }

        public bool IsConcaveCorner(int index)
        {
            if (GetNatural(index))
                return false;
            Vector3 corner = GetPointPosition(index);
            float t = (float)index / GetPointCount();
            float step = 1f / GetVertexCount();
            Vector3 before = GetPosition(t - step);
            Vector3 after = GetPosition(t + step);
            return Vector3.Cross(corner - before, after - corner).z < 0f;
        }

        /// From the corner to where its two edges meet once each is moved sideways by distance.
        public static Vector3 GetCornerOffset(Vector3 previous, Vector3 corner, Vector3 next, float distance)
        {
            Vector3 first = perpendicularRotation * (previous - corner).normalized * distance;
            Vector3 second = perpendicularRotation * (corner - next).normalized * distance;
            return IntersectOffsetLines(previous + first, corner + first, corner + second, next + second) - corner;
        }

        /// Where the line through p1 and p2 meets the line through p3 and p4 in the xy plane, or p2
        /// when they are (nearly) parallel.
        public static Vector3 IntersectOffsetLines(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4)
        {
            float u = (p2.y - p1.y) * (p3.x - p4.x) - (p3.y - p4.y) * (p2.x - p1.x);
            float v = (p3.y - p1.y) * (p3.x - p4.x) - (p3.y - p4.y) * (p3.x - p1.x);
            if ((-kParallelTolerance < u && u < kParallelTolerance) || (-kParallelTolerance < v && v < kParallelTolerance))
                return p2;
            return new Vector3(p1.x + (p2.x - p1.x) * v / u, p1.y + (p2.y - p1.y) * v / u, 0f);
        }

        /// An index of a sample ring whose last entry repeats the first: -1 becomes n - 2 and n
        /// becomes 1, skipping the repeated entry.
        public static int WrapSampleIndex(int i, int n)
        {
            if (i >= n)
                return n - i + 1;
            if (i < 0)
                return n + i - 1;
            return i;
        }

        public Vector3 ScaleByLossyScale(Vector3 v)
        {
            Vector3 scale = transform.lossyScale;
            return new Vector3(v.x * scale.x, v.y * scale.y, v.z * scale.z);
        }

        /// Divides by the lossy scale when compensateScale is set, so that widths stay in world units.
        public Vector3 CompensateScale(Vector3 v)
        {
            if (!compensateScale)
                return v;
            Vector3 scale = transform.lossyScale;
            return new Vector3(v.x * (1f / scale.x), v.y * (1f / scale.y), v.z * (1f / scale.z));
        }

        /// Copies the source's own visual fields into the target's fields; only the fill type goes
        /// through its setter. Nothing is refreshed.
        public static void CopyVisualSettings(VectorShape source, VectorShape target)
        {
            if (source == null)
                return;
            target.shadeType = source.shadeType;
            target.shadeAngle = source.shadeAngle;
            target.shadeColor1 = source.shadeColor1;
            target.shadeColor2 = source.shadeColor2;
            target.shadeSoftness = source.shadeSoftness;
            target.shadeOffset = source.shadeOffset;
            target.shadeSize = source.shadeSize;
            target.SetFillType(source.fillType);
            target.fillColor1 = source.fillColor1;
            target.fillColor2 = source.fillColor2;
            target.gradientAngle = source.gradientAngle;
            target.gradientOffset = source.gradientOffset;
            target.gradientScale = source.gradientScale;
            target.outlineType = source.outlineType;
            target.outlineColor1 = source.outlineColor1;
            target.outlineColor2 = source.outlineColor2;
            target.outlineTextureLength = source.outlineTextureLength;
            target.outlineWidth = source.outlineWidth;
            target.outlineColorMode = source.outlineColorMode;
            target.outlineOffset = source.outlineOffset;
            target.outlineCornerMode = source.outlineCornerMode;
            target.texture1Angle = source.texture1Angle;
            target.texture2Angle = source.texture2Angle;
            target.texture1Offset = source.texture1Offset;
            target.texture2Offset = source.texture2Offset;
            target.texture1Scale = source.texture1Scale;
            target.texture2Scale = source.texture2Scale;
            target.texture1Mode = source.texture1Mode;
            target.texture2Mode = source.texture2Mode;
        }

        public void CopyPhysicsSettings(VectorShape source)
        {
            physicsType = source.physicsType;
            physicsVertexCount = source.physicsVertexCount;
            physicsMaterial = source.physicsMaterial;
            physicsDepth = source.physicsDepth;
            physicsInEditor = source.physicsInEditor;
        }

        /// The source's look on the target, with the mapping frames kept where the source has them
        /// in the world (for shapes without rotation or scale); the target keeps its own fill alpha
        /// unless copyFillAlpha is set.
        public static void CopyAppearance(VectorShape source, VectorShape target, bool copyFillAlpha)
        {
            if (source == null)
                return;
            float alpha = target.fillColor1.a;
            CopyVisualSettings(source, target);
            Vector3 difference = source.transform.position - target.transform.position;
            var delta = new Vector2(difference.x, difference.y);
            target.gradientOffset = source.gradientOffset + delta;
            target.texture1Offset = source.texture1Offset + delta;
            target.texture2Offset = source.texture2Offset + delta;
            if (!copyFillAlpha)
                target.fillColor1.a = alpha;
            target.CopyMaterials(source);
        }

        static VectorShape[] AllShapes()
        {
            Object[] found = FindObjectsOfType(typeof(VectorShape));
            var shapes = new VectorShape[found.Length];
            for (int i = 0; i < found.Length; ++i)
                shapes[i] = (VectorShape)found[i];
            return shapes;
        }

        public static void RefreshAllShapes()
        {
            foreach (VectorShape shape in AllShapes())
                shape.Rebuild(true, true, true);
        }

        public static void EnableFringeMaterialModeForAll()
        {
            SetFringeMaterialModeForAll(true);
        }

        public static void DisableFringeMaterialModeForAll()
        {
            SetFringeMaterialModeForAll(false);
        }

        static void SetFringeMaterialModeForAll(bool on)
        {
            foreach (VectorShape shape in AllShapes())
            {
                shape.fringeMaterialMode = on;
                shape.ApplyDefaultMaterials();
            }
        }

        /// The clockwise angle in degrees, in [0, 360], of the unit direction (x, y) from (0, 1).
        public static float GetDirectionAngle(float x, float y)
        {
            float angle = Mathf.Acos(y) * Mathf.Rad2Deg;
            return x >= 0f || float.IsNaN(x) ? angle : 360f - angle;
        }

        public static int WrapInt(int a, int n)
        {
            return ShapeSpline.WrapIndex(a, n);
        }

        public static float WrapFloat(float a, float m)
        {
            return ShapeSpline.WrapFloat(a, m);
        }
    }
}
