// The closed ring of cubic Bezier segments a shape is built from. With N points there are N
// segments, segment i running from point i to point (i + 1) mod N; the curve parameter t in
// [0, 1) gives each segment an equal share 1/N. Parameters and indices outside their range wrap.
// The points are a serialized field of the shape; the caches are rebuilt and never stored.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    [Serializable]
    public class ShapeSpline
    {
        // Parameter band near the ends of [0, 1] that GetPosition wraps.
        const float kPositionWrapBand = 0.00001f;
        // Half the parameter distance of the two tangents GetNormal and InsertPointAt average.
        const float kTangentStep = 0.001f;
        // Modulus of the width and cache lookups: their parameter stays below the end of the ring.
        const float kLookupModulus = 0.999f;
        // Where GetSmoothedNormal stops short of a corner point, in curve parameter.
        const float kCornerMargin = 0.01f;
        const float kNoLowerLimit = -999999f;
        const float kNoUpperLimit = 999999f;
        const float kBoundsStart = 100000000f;
        const float kNearestStartDistance = 100000000000f;
        // Samples of the nearest-parameter search of the shape-keeping edits.
        public const int kEditSearchSteps = 1000;
        // Share of the neighbours' handle lengths an inserted point's handles start with.
        const float kInsertHandleShare = 0.25f;

        public static readonly Vector3 kPlaneUp = new Vector3(0f, 0f, -1f);

        [NonSerialized]
        public Vector3[] normalCache;
        [NonSerialized]
        public Vector3[] positionCache;
        public ShapeSplinePoint[] points;
        [NonSerialized]
        public Vector3[] positionArray;
        public float splineFactor;
        public bool rebuildTriangles;

        /// An empty ring, as a loaded shape starts before its points are read.
        public ShapeSpline()
        {
            points = new ShapeSplinePoint[0];
            splineFactor = 1f;
            rebuildTriangles = true;
        }

        public ShapeSpline(Vector3[] positions, Vector3[] handles, bool[] naturals, float[] widths)
        {
            int count = positions.Length;
            if (handles.Length < 2 * count || naturals.Length < count || widths.Length < count)
                throw new ArgumentException("a spline needs two handles, a natural flag and a width per position");
            points = new ShapeSplinePoint[count];
            for (int i = 0; i < count; ++i)
                points[i] = new ShapeSplinePoint(positions[i], handles[2 * i], handles[2 * i + 1], widths[i], naturals[i]);
            splineFactor = 1f;
            rebuildTriangles = true;
        }

        public ShapeSpline Clone()
        {
            int count = points.Length;
            var positions = new Vector3[count];
            var handles = new Vector3[2 * count];
            var naturals = new bool[count];
            var widths = new float[count];
            for (int i = 0; i < count; ++i)
            {
                positions[i] = points[i].position;
                handles[2 * i] = points[i].inCtrl;
                handles[2 * i + 1] = points[i].outCtrl;
                naturals[i] = points[i].natural;
                widths[i] = points[i].width;
            }
            return new ShapeSpline(positions, handles, naturals, widths);
        }

        public void ClearPoints()
        {
            points = new ShapeSplinePoint[0];
        }

        // Evaluation.

        public int GetSegmentIndex(float t)
        {
            return WrapLookup((int)Math.Floor(t * points.Length), points.Length);
        }

        public int GetNextIndex(float t)
        {
            return WrapLookup((int)Math.Floor(t * points.Length) + 1, points.Length);
        }

        public float GetSegmentFraction(float t)
        {
            if (t < 0f || t > 1f)
                t = WrapFloat(t, 1f);
            return Mathf.Clamp(t * points.Length - GetSegmentIndex(t), 0f, 1f);
        }

        // The evaluations below are written out per component, in the order of operations of the
        // vector forms in their comments (so every result is the same to the bit): the scripting
        // runtime calls each vector operator as a method, and these run once per sample and more.

        public Vector3 GetPosition(float t)
        {
            if (t < kPositionWrapBand || t > 1f - kPositionWrapBand)
                t = WrapFloat(t, 1f);
            // a^3 p0 + 3 a^2 u p1 + 3 a u^2 p2 + u^3 p3 of the segment holding t, a = 1 - u.
            int n = points.Length;
            ShapeSplinePoint start = points[WrapLookup((int)Math.Floor(t * n), n)];
            ShapeSplinePoint end = points[WrapLookup((int)Math.Floor(t * n) + 1, n)];
            Vector3 p0 = start.position, p3 = end.position, outCtrl = start.outCtrl, inCtrl = end.inCtrl;
            float p1x = p0.x + outCtrl.x, p1y = p0.y + outCtrl.y, p1z = p0.z + outCtrl.z;
            float p2x = p3.x + inCtrl.x, p2y = p3.y + inCtrl.y, p2z = p3.z + inCtrl.z;
            float u = GetSegmentFraction(t);
            float a = 1f - u;
            float k0 = a * a * a, k1 = 3f * a * a * u, k2 = 3f * a * u * u, k3 = u * u * u;
            return new Vector3(p0.x * k0 + p1x * k1 + p2x * k2 + p3.x * k3, p0.y * k0 + p1y * k1 + p2y * k2 + p3.y * k3,
                               p0.z * k0 + p1z * k1 + p2z * k2 + p3.z * k3);
        }

        public Vector3 GetNormal(float t, Vector3 up)
        {
            if (points.Length == 0)
                return new Vector3(1f, 0f, 0f);
            t = Mathf.Clamp01(t);
            // Cross(0.5 (before + after), up).normalized, before and after the normalized
            // derivatives a tangent step either side of t.
            float bx, by, bz, ax, ay, az;
            Derivative(WrapFloat(t - kTangentStep, 1f), out bx, out by, out bz);
            VectorMath.Normalize(ref bx, ref by, ref bz);
            Derivative(WrapFloat(t + kTangentStep, 1f), out ax, out ay, out az);
            VectorMath.Normalize(ref ax, ref ay, ref az);
            float sx = (bx + ax) * 0.5f, sy = (by + ay) * 0.5f, sz = (bz + az) * 0.5f;
            float cx = (float)((double)sy * up.z - (double)sz * up.y);
            float cy = (float)((double)sz * up.x - (double)sx * up.z);
            float cz = (float)((double)sx * up.y - (double)sy * up.x);
            VectorMath.Normalize(ref cx, ref cy, ref cz);
            return new Vector3(cx, cy, cz);
        }

        // The derivative of the Bezier form of the segment holding t, at its local parameter.
        public Vector3 GetDerivative(float t)
        {
            float x, y, z;
            Derivative(t, out x, out y, out z);
            return new Vector3(x, y, z);
        }

        // (-3 p0 + 9 p1 - 9 p2 + 3 p3) u^2 + (6 p0 - 12 p1 + 6 p2) u + (-3 p0 + 3 p1).
        void Derivative(float t, out float x, out float y, out float z)
        {
            int n = points.Length;
            ShapeSplinePoint start = points[WrapLookup((int)Math.Floor(t * n), n)];
            ShapeSplinePoint end = points[WrapLookup((int)Math.Floor(t * n) + 1, n)];
            Vector3 p0 = start.position, p3 = end.position, outCtrl = start.outCtrl, inCtrl = end.inCtrl;
            float u = GetSegmentFraction(t);
            float uu = u * u;
            x = DerivativeComponent(p0.x, p0.x + outCtrl.x, p3.x + inCtrl.x, p3.x, u, uu);
            y = DerivativeComponent(p0.y, p0.y + outCtrl.y, p3.y + inCtrl.y, p3.y, u, uu);
            z = DerivativeComponent(p0.z, p0.z + outCtrl.z, p3.z + inCtrl.z, p3.z, u, uu);
        }

        static float DerivativeComponent(float p0, float p1, float p2, float p3, float u, float uu)
        {
            float square = p0 * -3f + p1 * 9f - p2 * 9f + p3 * 3f;
            float linear = p0 * 6f - p1 * 12f + p2 * 6f;
            float constant = p0 * -3f + p1 * 3f;
            return square * uu + linear * u + constant;
        }

        public float GetWidth(float t)
        {
            int count = points.Length;
            if (count == 0)
                return 0f;
            if (t > kLookupModulus || t < 0f)
                t = WrapFloat(t, kLookupModulus);
            int i = GetSegmentIndex(t);
            float f = t * count - i;
            float ease = f < 0.5f ? 2f * f * f : 1f - 2f * (1f - f) * (1f - f);
            int k = i < count - 1 ? i + 1 : 0;
            return points[i].width * (1f - ease) + points[k].width * ease;
        }

        public ShapeSplinePoint GetControlPoint(int index)
        {
            return points[WrapIndex(index, points.Length)];
        }

        // The control-point positions, refreshed on every call (callers that move a point and ask
        // again get the new positions); the array is reused while the point count is unchanged.
        public Vector3[] GetPositions()
        {
            if (positionArray == null || positionArray.Length != points.Length)
                positionArray = new Vector3[points.Length];
            for (int i = 0; i < points.Length; ++i)
                positionArray[i] = points[i].position;
            return positionArray;
        }

        // Sampling and queries.

        public Vector3 GetAveragePosition(int n)
        {
            Vector3 sum = Vector3.zero;
            for (int i = 0; i < n; ++i)
                sum += GetPosition((float)i / n);
            return sum * (1f / n);
        }

        public float GetLength(int n, float endT)
        {
            float step = endT / n;
            float length = 0f;
            for (int k = 1; k < n; ++k)
                length += Vector3.Distance(GetPosition(k * step), GetPosition((k - 1) * step));
            return length;
        }

        public Vector3 GetMinimum(int n, float startT, float endT)
        {
            return GetExtreme(n, startT, endT, -1f);
        }

        public Vector3 GetMaximum(int n, float startT, float endT)
        {
            return GetExtreme(n, startT, endT, 1f);
        }

        public float GetNearestParameter(Vector3 position, int steps)
        {
            float best = kNearestStartDistance;
            float bestT = 0f;
            for (int i = 0; i < steps; ++i)
            {
                float t = (float)i / steps;
                float distance = (GetPosition(t) - position).sqrMagnitude;
                if (distance < best)
                {
                    best = distance;
                    bestT = t;
                }
            }
            return bestT;
        }

        public int GetNearestPointIndex(float t)
        {
            return GetSegmentFraction(t) <= 0.5f ? GetSegmentIndex(t) : GetNextIndex(t);
        }

        public float GetPointParameter(int index)
        {
            return GetNearestParameter(points[index].position, kEditSearchSteps);
        }

        public float GetSqrDistance(Vector3 position, float t)
        {
            return (position - GetPosition(t)).sqrMagnitude;
        }

        public float GetSqrDistanceToPoint(Vector3 position, int index)
        {
            return (position - points[index].position).sqrMagnitude;
        }

        // The in and out handles a point inserted at t needs for the curve to stay unchanged.
        public Vector3[] GetSplitHandles(float t)
        {
            int j = GetNextIndex(t);
            int i = WrapIndex(j - 1, points.Length);
            float u = GetSegmentFraction(t);
            Vector3 p = GetPosition(t);
            Vector3 p0 = points[i].position;
            Vector3 p1 = p0 + points[i].outCtrl;
            Vector3 p3 = points[j].position;
            Vector3 p2 = p3 + points[j].inCtrl;
            Vector3 q0 = Vector3.Lerp(p0, p1, u);
            Vector3 q1 = Vector3.Lerp(p1, p2, u);
            Vector3 q2 = Vector3.Lerp(p2, p3, u);
            Vector3 r0 = Vector3.Lerp(q0, q1, u);
            Vector3 r1 = Vector3.Lerp(q1, q2, u);
            return new[] { r0 - p, r1 - p };
        }

        // Caches: count samples, sample k at parameter k / (count - 1).

        public void BuildNormalCache(int count)
        {
            normalCache = new Vector3[count];
            for (int k = 0; k < count; ++k)
                normalCache[k] = GetNormal((float)k / (count - 1), kPlaneUp);
        }

        /// Each entry is logged in the verbose log only: a line per sample would put hundreds of
        /// lines in the player's log for every cache built.
        public void BuildPositionCache(int count)
        {
            positionCache = new Vector3[count];
            for (int k = 0; k < count; ++k)
            {
                positionCache[k] = GetPosition((float)k / (count - 1));
                if (ShapeLog.verbose)
                    ShapeLog.Verbose("position cache " + k + ": " + positionCache[k]);
            }
        }

        public Vector3 GetCachedNormal(float t)
        {
            return CachedEntry(normalCache, t);
        }

        public Vector3 GetCachedNormalInterpolated(float t, bool clampEnd)
        {
            if (clampEnd && t > kLookupModulus)
                t = kLookupModulus;
            return Interpolate(normalCache, t).normalized;
        }

        public Vector3 GetCachedNormalAtPoint(int index)
        {
            int count = points.Length;
            int length = normalCache.Length;
            index = WrapIndex(index, count);
            return normalCache[Mathf.Clamp((int)Math.Floor((float)index / count * length), 0, length - 1)];
        }

        // The average of the cached normals around t over window, in samples + 1 steps, leaving
        // out the parameters beyond a corner point on either side.
        public Vector3 GetSmoothedNormal(float t, float window, int samples)
        {
            int count = points.Length;
            float hi = kNoUpperLimit;
            float lo = kNoLowerLimit;
            int j = GetNextIndex(t);
            if (!points[j].natural)
                hi = j > 0 ? (float)j / count - kCornerMargin : count - kCornerMargin;
            int i = GetSegmentIndex(t);
            if (!points[i].natural)
                lo = i < count - 1 ? (float)i / count + kCornerMargin : kCornerMargin;
            Vector3 sum = Vector3.zero;
            float half = window / 2f;
            for (float s = t - half; s < t + half + half / samples; s += window / samples)
            {
                if (lo < s && s < hi)
                    sum += GetCachedNormal(s);
            }
            return sum.normalized;
        }

        public Vector3 GetCachedPosition(float t)
        {
            return CachedEntry(positionCache, t);
        }

        public Vector3 GetCachedPositionInterpolated(float t)
        {
            return Interpolate(positionCache, t);
        }

        // Editing.

        public void SetHandle(int index, bool isOut, Vector3 handle)
        {
            ShapeSplinePoint point = points[index];
            if (point.natural)
            {
                point.inCtrl = isOut ? -handle : handle;
                point.outCtrl = isOut ? handle : -handle;
            }
            else if (isOut)
                point.outCtrl = handle;
            else
                point.inCtrl = handle;
        }

        public void InsertPoint(int index, Vector3 position, Vector3 inCtrl, Vector3 outCtrl, float width, bool natural)
        {
            InsertAt(index, new ShapeSplinePoint(position, inCtrl, outCtrl, width, natural));
        }

        public void InsertPointAuto(int index, Vector3 position)
        {
            int count = points.Length;
            float tp = (float)index / count + 1f / count;
            Vector3 direction = (position - GetPosition(tp - kTangentStep)).normalized;
            float length = kInsertHandleShare * (points[WrapIndex(index, count)].position - points[WrapIndex(index + 1, count)].position).magnitude;
            InsertAt(index, new ShapeSplinePoint(position, -(length * direction), length * direction, GetWidth(tp), true));
        }

        // Inserts a point on the curve at t and shortens both neighbours' handles so that the
        // curve keeps its form; returns the new point's index.
        public int InsertPointAt(float t)
        {
            int count = points.Length;
            int a = GetNextIndex(t);
            ShapeSplinePoint prev = points[WrapIndex(a - 1, count)];
            ShapeSplinePoint next = points[WrapIndex(a, count)];

            Vector3 direction = (GetPosition(t + kTangentStep) - GetPosition(t - kTangentStep)).normalized;
            float length = kInsertHandleShare * prev.outCtrl.magnitude + kInsertHandleShare * next.inCtrl.magnitude;
            var point = new ShapeSplinePoint(GetPosition(t), -(length * direction), length * direction, GetWidth(t), false);

            float tPrev = GetNearestParameter(prev.position, kEditSearchSteps);
            float tNext = GetNearestParameter(next.position, kEditSearchSteps);
            float tNew = GetNearestParameter(point.position, kEditSearchSteps);
            if (tNew < tPrev)
                tPrev -= 1f;
            if (tNext < tNew)
                tNext += 1f;
            float r = 0.5f;
            float span = Math.Abs(tNext - tPrev);
            if (!Mathf.Approximately(span, 0f))
                r = Math.Abs(tNew - tPrev) / span;

            Vector3 q1 = (1f - r) * (prev.position + prev.outCtrl) + r * (next.position + next.inCtrl);
            Vector3 prevOut = r * prev.outCtrl;
            Vector3 nextIn = (1f - r) * next.inCtrl;
            Vector3 r0 = (1f - r) * (prev.position + prevOut) + r * q1;
            Vector3 r1 = (1f - r) * q1 + r * (next.position + nextIn);
            point.inCtrl = point.inCtrl.normalized * (r0 - point.position).magnitude;
            point.outCtrl = point.outCtrl.normalized * (r1 - point.position).magnitude;

            prev.natural = false;
            next.natural = false;
            prev.outCtrl = prevOut;
            next.inCtrl = nextIn;
            InsertAt(a, point);
            return a;
        }

        public void RemovePoint(int index)
        {
            int count = points.Length;
            if (count <= 2)
                return;
            var ring = new ShapeSplinePoint[count - 1];
            Array.Copy(points, 0, ring, 0, index);
            Array.Copy(points, index + 1, ring, index, count - index - 1);
            points = ring;
        }

        // Lengthens the neighbours' handles to approximate the removed span, then removes the point.
        public void RemovePointKeepShape(int index)
        {
            int count = points.Length;
            if (count < 3)
                return;
            ShapeSplinePoint prev = points[index < 1 ? count - 1 : index - 1];
            ShapeSplinePoint cur = points[index];
            ShapeSplinePoint next = points[index < count - 1 ? index + 1 : 0];
            next.natural = false;
            prev.natural = false;

            float tPrev = GetNearestParameter(prev.position, kEditSearchSteps);
            float tNext = GetNearestParameter(next.position, kEditSearchSteps);
            float tCur = GetNearestParameter(cur.position, kEditSearchSteps);
            if (tCur < tPrev)
                tPrev -= 1f;
            if (tNext < tCur)
                tNext += 1f;
            float span = Math.Abs(tNext - tPrev);
            if (!Mathf.Approximately(span, 0f))
            {
                float r = Math.Abs(tCur - tPrev) / span;
                if (r > 0f)
                    prev.outCtrl = prev.outCtrl / r;
                if (r < 1f)
                    next.inCtrl = next.inCtrl / (1f - r);
            }
            RemovePoint(index);
        }

        public void FlattenToPlane()
        {
            foreach (ShapeSplinePoint point in points)
            {
                point.position = Flatten(point.position);
                point.inCtrl = Flatten(point.inCtrl);
                point.outCtrl = Flatten(point.outCtrl);
            }
        }

        // Helpers in the xy plane.

        public static int WrapIndex(int index, int n)
        {
            return ((index % n) + n) % n;
        }

        public static int WrapIndex<T>(int index, T[] array)
        {
            return WrapIndex(index, array.Length);
        }

        public static float WrapFloat(float x, float m)
        {
            return ((x % m) + m) % m;
        }

        public static float SideOfLine(Vector3 a, Vector3 d, Vector3 p)
        {
            Vector3 e = a + d;
            return (e.x - a.x) * (p.y - a.y) - (e.y - a.y) * (p.x - a.x);
        }

        public static bool SegmentCrossesLine(Vector3 a, Vector3 d, Vector3 c, Vector3 e)
        {
            float s1 = SideOfLine(a, d, c);
            float s2 = SideOfLine(a, d, c + e);
            return (s1 > 0f && s2 < 0f) || (s1 < 0f && s2 > 0f);
        }

        public static Vector3 ClipSegmentToLine(Vector3 a, Vector3 d, Vector3 c, Vector3 e)
        {
            return SegmentCrossesLine(a, d, c, e) ? IntersectLines(a, a + d, c, c + e) : c + e;
        }

        public static Vector3 IntersectLines(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4)
        {
            float a1 = p2.y - p1.y;
            float b1 = p1.x - p2.x;
            float c1 = a1 * p1.x + b1 * p1.y;
            float a2 = p4.y - p3.y;
            float b2 = p3.x - p4.x;
            float c2 = a2 * p3.x + b2 * p3.y;
            float det = a1 * b2 - a2 * b1;
            if (Mathf.Approximately(det, 0f))
                return p4;
            return new Vector3((b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det, 0f);
        }

        // Internals.

        static int WrapLookup(int index, int n)
        {
            return index >= 0 && index < n ? index : WrapIndex(index, n);
        }

        void GetSegment(float t, out Vector3 p0, out Vector3 p1, out Vector3 p2, out Vector3 p3)
        {
            ShapeSplinePoint start = points[GetSegmentIndex(t)];
            ShapeSplinePoint end = points[GetNextIndex(t)];
            p0 = start.position;
            p1 = p0 + start.outCtrl;
            p3 = end.position;
            p2 = p3 + end.inCtrl;
        }

        Vector3 GetExtreme(int n, float startT, float endT, float sign)
        {
            startT = Mathf.Clamp01(startT);
            endT = Mathf.Clamp01(endT);
            float start = -sign * kBoundsStart;
            Vector3 extreme = new Vector3(start, start, start);
            for (int i = 0; i < n; ++i)
            {
                Vector3 p = GetPosition((float)i / n * (endT - startT) + startT);
                if (sign * p.x > sign * extreme.x)
                    extreme.x = p.x;
                if (sign * p.y > sign * extreme.y)
                    extreme.y = p.y;
                if (sign * p.z > sign * extreme.z)
                    extreme.z = p.z;
            }
            return extreme;
        }

        static float LookupParameter(float t)
        {
            return t < 0f || t > kLookupModulus ? WrapFloat(t, kLookupModulus) : t;
        }

        static Vector3 CachedEntry(Vector3[] cache, float t)
        {
            t = LookupParameter(t);
            return cache[Mathf.Clamp((int)Math.Floor(t * cache.Length), 0, cache.Length - 1)];
        }

        static Vector3 Interpolate(Vector3[] cache, float t)
        {
            t = LookupParameter(t);
            int length = cache.Length;
            int a = (int)Math.Floor(t * length);
            float f = t * length - a;
            return (1f - f) * cache[Mathf.Clamp(a, 0, length - 1)] + f * cache[Mathf.Clamp(a + 1, 0, length - 1)];
        }

        static Vector3 Flatten(Vector3 v)
        {
            return v.z == 0f || Mathf.Approximately(v.z, 0f) ? v : new Vector3(v.x, v.y, 0f);
        }

        /// Appends the points after the last one, in their order, in one new ring: the same ring as
        /// inserting them one by one at the end, without a new array per point.
        public void AppendPoints(List<ShapeSplinePoint> added)
        {
            if (added.Count == 0)
                return;
            var ring = new ShapeSplinePoint[points.Length + added.Count];
            Array.Copy(points, ring, points.Length);
            added.CopyTo(ring, points.Length);
            points = ring;
        }

        void InsertAt(int index, ShapeSplinePoint point)
        {
            int count = points.Length;
            var ring = new ShapeSplinePoint[count + 1];
            Array.Copy(points, 0, ring, 0, index);
            ring[index] = point;
            Array.Copy(points, index, ring, index + 1, count - index);
            points = ring;
        }
    }
}
