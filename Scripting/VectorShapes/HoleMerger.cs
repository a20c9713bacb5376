// Folds the inner sub-paths of an imported element into the shape around them as holes: the
// outer outline is cut open at the point nearest to the hole, a narrow bridge runs to the hole,
// walks once around it and comes back, so that one closed spline describes the outer boundary and
// the hole together and the fill's triangulation leaves the hole empty. Merged holes' objects are
// taken out of the drawing at once and destroyed. Only sub-paths listed after a shape are candidates for its holes; a sub-path inside
// another candidate (an island in a hole) stays a shape of its own.
//
// The bridged outline stays simple: a hole is walked against the outer's winding (a hole drawn in
// the outer's own winding is reversed first) and closed by a copy of its first point, and the
// outgoing bridge edge is moved to the filled side, so that the two bridge edges run parallel,
// kBridgeGap apart, with the gap outside the fill. Positions are compared and moved in world
// space and written into each shape's own frame.
//
// An element may hold thousands of sub-paths (a drawing is outside input), so the merge keeps its
// cost near the size of the element: each sub-path's outline and box are read once, the polygon
// tests run only for sub-paths whose boxes meet, each hole's samples are taken once, and the
// outer's samples once per bridge, in a grid that the nearest-hole search and the bridge look up.
// Which sub-paths become holes, their order and their bridges are those of the tests of every pair.
// Two costs still grow with the square of the element: the tests of each sub-path against the
// later ones, and the bridges, each of which resamples the whole grown outline. Both are bounded
// far beyond what a real drawing reaches (the world map's largest element has 152 sub-paths),
// so that a drawing from a file or a download cannot stall the player for minutes: only the first
// kMostSubPaths sub-paths of an element take part, and the bridges of one element stop once they
// would resample more than kMostBridgedPoints outline points in all. What is left stays a shape of
// its own, and the drawing's warnings name the element once.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class HoleMerger
    {
        /// The distance between the two parallel bridge edges.
        public const float kBridgeGap = 0.01f;
        // An anchor further than this from the nearest sample gets a point of its own.
        const float kAnchorDistance = 0.1f;
        // Sub-paths of fewer points are sampled this many times.
        const int kFewestSamples = 10;
        // A hole whose last point lies this close to its first is closed already.
        const float kClosingDistance = 0.0001f;
        /// Sub-paths of one element that take part in the merge; the later ones stay as drawn.
        /// The tests of these against one another take about a second at most.
        public const int kMostSubPaths = 2048;
        /// Outline points the bridges of one element may resample in all (each bridge samples the
        /// outline as it has grown so far): half a second of bridging, some 500 small holes in one
        /// shape. The holes left over stay shapes of their own.
        public const long kMostBridgedPoints = 1000000;

        const string kTooManySubPathsKind = "holes-subpaths";
        static readonly string kTooManySubPaths = "holes are merged only among its first " + kMostSubPaths +
                                                  " sub-paths: the later ones are drawn as shapes of their own";
        const string kTooManyBridgesKind = "holes-bridges";
        static readonly string kTooManyBridgesHead = "holes are merged only until their bridges have resampled " + kMostBridgedPoints +
                                                     " outline points: ";
        const string kTooManyBridgesTail = " of its holes are drawn as shapes of their own";
        static readonly string kTooManyBridges = kTooManyBridgesHead + "the others are drawn as shapes of their own";

        /// Merges the holes of the element's shapes; a merged hole's object leaves the list of
        /// made objects (when given) and its parent at once and is destroyed.
        public static void MergeHoles(ImportElement element, List<GameObject> made)
        {
            MergeHoles(element, made, null);
        }

        /// As above; where the merge is cut short, the drawing's warnings (when given) say so for
        /// the element they are reading.
        public static void MergeHoles(ImportElement element, List<GameObject> made, ImportWarnings warnings)
        {
            List<ImportShape> shapes = element.shapes;
            if (shapes == null || shapes.Count < 2)
                return;
            // The sub-paths past the first kMostSubPaths are neither outer shapes nor candidates;
            // as the merged holes leave the list, the count of those taking part falls with them.
            int taking = System.Math.Min(shapes.Count, kMostSubPaths);
            if (taking < shapes.Count && warnings != null)
                warnings.Dropped(kTooManySubPathsKind, kTooManySubPaths);
            var budget = new BridgeBudget();
            // Only an outer shape changes, and it is not read again once its pass is over; only
            // holes are destroyed, and they leave the list, so a shape alive now stays alive.
            var outlines = new List<HoleOutline>(taking);
            for (int i = 0; i < taking; ++i)
                outlines.Add(IsAlive(shapes[i].spline) ? new HoleOutline(WorldPolygon(shapes[i].spline)) : null);
            for (int i = 0; i < taking - 1; ++i)
            {
                ISpline outer = shapes[i].spline;
                if (outlines[i] == null)
                    continue;
                // A candidate whose box misses the outer's is neither inside it nor around one
                // that is.
                HoleOutline outerOutline = outlines[i];
                var candidates = new List<int>();
                for (int j = i + 1; j < taking; ++j)
                {
                    ISpline spline = shapes[j].spline;
                    if (outlines[j] != null && outlines[j].Meets(outerOutline) && !ReferenceEquals(spline, outer))
                        candidates.Add(j);
                }
                var splines = new List<ISpline>(candidates.Count);
                var candidateOutlines = new List<HoleOutline>(candidates.Count);
                foreach (int j in candidates)
                {
                    splines.Add(shapes[j].spline);
                    candidateOutlines.Add(outlines[j]);
                }
                List<int> keys = CollectHoles(outer, outerOutline, candidates, splines, candidateOutlines, budget);
                for (int k = keys.Count - 1; k >= 0; --k)
                {
                    GameObject hole = shapes[keys[k]].spline.GetGameObject();
                    if (made != null)
                        made.Remove(hole);
                    hole.transform.parent = null;
                    SceneUtility.DestroyObjectWithMeshes(hole);
                    shapes.RemoveAt(keys[k]);
                    outlines.RemoveAt(keys[k]);
                    --taking;
                }
            }
            if (budget.leftOver > 0 && warnings != null)
                warnings.Dropped(kTooManyBridgesKind, kTooManyBridgesHead + budget.leftOver + kTooManyBridgesTail, kTooManyBridges);
        }

        // What the bridges of one element have resampled, and the holes they left unbridged.
        sealed class BridgeBudget
        {
            public long spent;
            public int leftOver;

            /// Whether a bridge that resamples this many points still fits; it is then counted.
            public bool Take(int points)
            {
                if (spent + points > kMostBridgedPoints)
                    return false;
                spent += points;
                return true;
            }
        }

        /// Bridges the candidates that lie directly inside the outer into it, nearest first, and
        /// returns their keys in ascending order.
        public static List<int> CollectHoles(ISpline outer, SortedDictionary<int, ISpline> candidates)
        {
            var keys = new List<int>(candidates.Count);
            var splines = new List<ISpline>(candidates.Count);
            var outlines = new List<HoleOutline>(candidates.Count);
            foreach (KeyValuePair<int, ISpline> candidate in candidates)
            {
                keys.Add(candidate.Key);
                splines.Add(candidate.Value);
                outlines.Add(new HoleOutline(WorldPolygon(candidate.Value)));
            }
            return CollectHoles(outer, new HoleOutline(WorldPolygon(outer)), keys, splines, outlines, null);
        }

        // The candidates' keys ascend; splines and outlines are theirs, in the same order. With a
        // budget, bridging stops where the next bridge would overdraw it: the keys returned are
        // those of the holes bridged, in ascending order.
        static List<int> CollectHoles(ISpline outer, HoleOutline outerOutline, List<int> candidates, List<ISpline> splines,
                                      List<HoleOutline> outlines, BridgeBudget budget)
        {
            var keys = new List<int>();
            var holes = new List<ISpline>();
            for (int c = 0; c < candidates.Count; ++c)
            {
                HoleOutline outline = outlines[c];
                if (!IsInside(outerOutline, outline))
                    continue;
                bool inOther = false;
                for (int other = 0; other < candidates.Count && !inOther; ++other)
                    inOther = other != c && IsInside(outlines[other], outline);
                if (inOther)
                    continue;
                keys.Add(candidates[c]);
                holes.Add(splines[c]);
            }
            // A hole is unchanged until it is bridged; the outer changes with every bridge.
            var holeSamples = new List<Vector3[]>(holes.Count);
            foreach (ISpline hole in holes)
            {
                float[] unused;
                holeSamples.Add(WorldSamples(hole, out unused));
            }
            var holeKeys = keys;
            keys = new List<int>(holeKeys.Count);
            while (holes.Count > 0)
            {
                if (budget != null && !budget.Take(SampleCount(outer) + holes.Count))
                {
                    budget.leftOver += holes.Count;
                    break;
                }
                float[] outerParameters;
                Vector3[] outerSamples = WorldSamples(outer, out outerParameters);
                SampleGrid grid = SampleGrid.Of(outerSamples);
                int k = FindNearestHole(outer, holes, outerSamples, grid, holeSamples);
                BridgeHole(outer, holes[k], outerSamples, outerParameters, grid);
                keys.Add(holeKeys[k]);
                holes.RemoveAt(k);
                holeSamples.RemoveAt(k);
                holeKeys.RemoveAt(k);
            }
            keys.Sort();
            return keys;
        }

        // The samples WorldSamples takes of the spline.
        static int SampleCount(ISpline spline)
        {
            int points = spline.GetShape().spline.points.Length;
            return points > kFewestSamples ? points : kFewestSamples;
        }

        /// Whether the spline lies inside some candidate other than itself.
        public static bool IsInsideOther(SortedDictionary<int, ISpline> candidates, ISpline spline)
        {
            foreach (ISpline candidate in candidates.Values)
            {
                if (!ReferenceEquals(candidate, spline) && IsInside(candidate, spline))
                    return true;
            }
            return false;
        }

        /// The index of the hole to bridge next: the one whose closest sample pair is nearest.
        public static int FindNearestHole(ISpline outer, List<ISpline> holes)
        {
            float[] unused;
            Vector3[] outerSamples = WorldSamples(outer, out unused);
            var holeSamples = new List<Vector3[]>(holes.Count);
            foreach (ISpline hole in holes)
                holeSamples.Add(WorldSamples(hole, out unused));
            return FindNearestHole(outer, holes, outerSamples, SampleGrid.Of(outerSamples), holeSamples);
        }

        // The first hole's distance is the starting minimum; a later one wins when it is nearer
        // (or the comparison is unordered).
        static int FindNearestHole(ISpline outer, List<ISpline> holes, Vector3[] outerSamples, SampleGrid grid,
                                   List<Vector3[]> holeSamples)
        {
            int nearest = 0;
            float minimum = 0f;
            for (int k = 0; k < holes.Count; ++k)
            {
                int i, j;
                float distance;
                if (grid != null && SampleGrid.AllFinite(holeSamples[k]))
                {
                    // A finite pair's distance is below +infinity unless it overflows; then the
                    // search over every pair tells.
                    if (k == 0 && grid.FindClosest(holeSamples[k], float.PositiveInfinity, out i, out j, out distance))
                    {
                        minimum = distance;
                        continue;
                    }
                    if (k > 0 && !float.IsInfinity(minimum) && !float.IsNaN(minimum))
                    {
                        if (grid.FindClosest(holeSamples[k], minimum, out i, out j, out distance))
                        {
                            nearest = k;
                            minimum = distance;
                        }
                        continue;
                    }
                }
                distance = ClosestDistance(outerSamples, holeSamples[k]);
                if (k == 0 || !(distance >= minimum))
                {
                    nearest = k;
                    minimum = distance;
                }
            }
            return nearest;
        }

        static float ClosestDistance(Vector3[] a, Vector3[] b)
        {
            float ta = 0f, tb = 0f, distance = 0f;
            Vector3 pa = Vector3.zero, pb = Vector3.zero;
            ClosestSamples(a, null, b, null, ref ta, ref tb, ref pa, ref pb, ref distance);
            return distance;
        }

        /// Whether every control point of inner lies inside outer (both of three points or more).
        public static bool IsInside(ISpline outer, ISpline inner)
        {
            return IsInside(WorldPolygon(outer), WorldPolygon(inner));
        }

        /// The even-odd test of the point against the outer's control points as a closed polygon.
        public static bool ContainsPoint(ISpline outer, Vector2 point)
        {
            return SceneUtility.IsPointInPolygon(WorldPolygon(outer), point.x, point.y);
        }

        static bool IsInside(HoleOutline outer, HoleOutline inner)
        {
            return outer.MayHold(inner) && IsInside(outer.polygon, inner.polygon);
        }

        static bool IsInside(Vector2[] outer, Vector2[] inner)
        {
            if (outer.Length < 3 || inner.Length < 3)
                return false;
            foreach (Vector2 p in inner)
            {
                if (!SceneUtility.IsPointInPolygon(outer, p.x, p.y))
                    return false;
            }
            return true;
        }

        /// The closest pair of curve samples of a and b (at least kFewestSamples per curve, one per
        /// control point beyond that), compared in x and y of world space. The first pair only
        /// sets the distance; the parameters and positions keep the caller's values unless a
        /// later pair is strictly closer.
        public static void FindClosestSamples(ISpline a, ISpline b, ref float ta, ref float tb, ref Vector3 pa, ref Vector3 pb,
                                              ref float distance)
        {
            float[] parametersA, parametersB;
            Vector3[] samplesA = WorldSamples(a, out parametersA);
            Vector3[] samplesB = WorldSamples(b, out parametersB);
            ClosestSamples(samplesA, parametersA, samplesB, parametersB, ref ta, ref tb, ref pa, ref pb, ref distance);
        }

        // Without parameters only the distance is wanted.
        static void ClosestSamples(Vector3[] samplesA, float[] parametersA, Vector3[] samplesB, float[] parametersB, ref float ta,
                                   ref float tb, ref Vector3 pa, ref Vector3 pb, ref float distance)
        {
            for (int i = 0; i < samplesA.Length; ++i)
            {
                for (int j = 0; j < samplesB.Length; ++j)
                {
                    float d = Distance2D(samplesA[i], samplesB[j]);
                    if (i == 0 && j == 0)
                    {
                        distance = d;
                        continue;
                    }
                    if (d < distance)
                    {
                        distance = d;
                        if (parametersA == null)
                            continue;
                        ta = parametersA[i];
                        tb = parametersB[j];
                        pa = samplesA[i];
                        pb = samplesB[j];
                    }
                }
            }
        }

        // The closest pair as ClosestSamples finds it, looked up in the outer's grid when there is
        // one: the first pair in the search's order at the least distance, which sets only the
        // distance when it is the first pair of all.
        static void ClosestSamples(Vector3[] outerSamples, float[] outerParameters, SampleGrid grid, Vector3[] holeSamples,
                                   float[] holeParameters, ref float ta, ref float tb, ref Vector3 pa, ref Vector3 pb,
                                   ref float distance)
        {
            int i, j;
            float d;
            if (grid == null || !SampleGrid.AllFinite(holeSamples) || !grid.FindClosest(holeSamples, float.PositiveInfinity, out i, out j, out d))
            {
                ClosestSamples(outerSamples, outerParameters, holeSamples, holeParameters, ref ta, ref tb, ref pa, ref pb, ref distance);
                return;
            }
            distance = d;
            if (i == 0 && j == 0)
                return;
            ta = outerParameters[i];
            tb = holeParameters[j];
            pa = outerSamples[i];
            pb = holeSamples[j];
        }

        /// Joins the hole into the outer spline: the outer's anchor is doubled, the hole walked from
        /// its own anchor once round and back, and the outgoing bridge edge moved kBridgeGap to
        /// the filled side.
        public static void BridgeHole(ISpline outer, ISpline hole)
        {
            float[] outerParameters;
            Vector3[] outerSamples = WorldSamples(outer, out outerParameters);
            BridgeHole(outer, hole, outerSamples, outerParameters, SampleGrid.Of(outerSamples));
        }

        // The outer's samples are those of its present outline.
        static void BridgeHole(ISpline outer, ISpline hole, Vector3[] outerSamples, float[] outerParameters, SampleGrid grid)
        {
            if (IsCounterClockwise(hole) == IsCounterClockwise(outer))
                hole.ReverseWinding();
            float ta = 0f, tb = 0f, distance = 0f;
            Vector3 pa = outer.GetPoint(0).GetWorldPosition(), pb = hole.GetPoint(0).GetWorldPosition();
            float[] holeParameters;
            Vector3[] holeSamples = WorldSamples(hole, out holeParameters);
            ClosestSamples(outerSamples, outerParameters, grid, holeSamples, holeParameters, ref ta, ref tb, ref pa, ref pb, ref distance);

            int ia = outer.GetShape().spline.GetNearestPointIndex(ta);
            if (Distance2D(outer.GetPoint(ia).GetWorldPosition(), pa) > kAnchorDistance)
                ia = outer.GetShape().AddPointAt(ta);
            ISplinePoint anchor = outer.GetPoint(ia);
            anchor.SetNatural(false);
            outer.AddPoint(ia + 1, anchor.GetPosition(), Vector3.zero, anchor.GetOutCtrl(), 1f, false);
            int s = ia + 1;
            anchor.SetOutCtrl(Vector3.zero);

            int ib = hole.GetShape().spline.GetNearestPointIndex(tb);
            if (Distance2D(hole.GetPoint(ib).GetWorldPosition(), pb) > kAnchorDistance)
                ib = hole.GetShape().AddPointAt(tb);
            CloseWithFirstPoint(hole);
            RotateToFront(hole, ib);

            // The outgoing edge (anchor to hole point 0) goes to the side of the fill, the return
            // edge (the hole's closing copy to the anchor's copy) stays: the outer runs clockwise
            // with the fill on its right, or counter-clockwise with the fill on its left.
            ISplinePoint first = hole.GetPoint(0);
            Vector3 anchorPosition = anchor.GetWorldPosition();
            Vector3 d = first.GetWorldPosition() - anchorPosition;
            Vector3 up = IsCounterClockwise(hole) ? new Vector3(0f, 0f, 1f) : new Vector3(0f, 0f, -1f);
            Vector3 offset = Vector3.Cross(d, up).normalized * kBridgeGap;
            first.SetWorldPosition(first.GetWorldPosition() + offset);
            anchor.SetWorldPosition(anchorPosition + offset);

            Transform frame = outer.GetShape().transform;
            int count = hole.GetPointCount();
            for (int k = 0; k < count; ++k)
            {
                ISplinePoint point = hole.GetPoint(k);
                Vector3 position = frame.InverseTransformPoint(point.GetWorldPosition());
                Vector3 inCtrl = k == 0 && count > 1 ? Vector3.zero : frame.InverseTransformPoint(point.GetInCtrlWorldPosition()) - position;
                Vector3 outCtrl = k == count - 1 ? Vector3.zero : frame.InverseTransformPoint(point.GetOutCtrlWorldPosition()) - position;
                outer.AddPoint(s + k, position, inCtrl, outCtrl, 1f, false);
            }
        }

        // Imported sub-paths drop the point that repeats their first; the bridge walks back from
        // such a copy, so one is added when the hole has none.
        static void CloseWithFirstPoint(ISpline hole)
        {
            int last = hole.GetPointCount() - 1;
            ISplinePoint first = hole.GetPoint(0);
            if (Distance2D(hole.GetPoint(last).GetWorldPosition(), first.GetWorldPosition()) < kClosingDistance)
                return;
            hole.AddPoint(last + 1, first.GetPosition(), first.GetInCtrl(), first.GetOutCtrl(), 1f, false);
        }

        // Makes the anchor the first point, keeping the closing copy last: each turn the copy takes
        // the first point's out handle, the first point goes and a copy of the new first is added.
        static void RotateToFront(ISpline hole, int anchor)
        {
            if (anchor == 0 || anchor == hole.GetPointCount() - 1)
                return;
            for (int turn = 0; turn < anchor; ++turn)
            {
                int last = hole.GetPointCount() - 1;
                ISplinePoint closing = hole.GetPoint(last);
                closing.SetNatural(false);
                closing.SetOutCtrl(hole.GetPoint(0).GetOutCtrl());
                hole.RemovePoint(0);
                ISplinePoint first = hole.GetPoint(0);
                hole.AddPoint(hole.GetPointCount(), first.GetPosition(), first.GetInCtrl(), first.GetOutCtrl(), 1f, false);
            }
        }

        static bool IsAlive(ISpline spline)
        {
            return spline != null && spline.GetShape() != null;
        }

        internal static float Distance2D(Vector3 a, Vector3 b)
        {
            float dx = a.x - b.x, dy = a.y - b.y;
            return Mathf.Sqrt(dx * dx + dy * dy);
        }

        static bool IsCounterClockwise(ISpline spline)
        {
            return PolygonTriangulator.SignedArea(WorldPolygon(spline)) > 0f;
        }

        // The control points' world x and y.
        static Vector2[] WorldPolygon(ISpline spline)
        {
            VectorShape shape = spline.GetShape();
            ShapeSplinePoint[] points = shape.spline.points;
            Matrix4x4 toWorld = shape.transform.localToWorldMatrix;
            var polygon = new Vector2[points.Length];
            for (int i = 0; i < points.Length; ++i)
            {
                Vector3 p = toWorld.MultiplyPointAffine(points[i].position);
                polygon[i] = new Vector2(p.x, p.y);
            }
            return polygon;
        }

        // Curve samples in world space at the parameters 0, 1/n, 2/n, ... below 1 (added up as
        // floats), n the point count and at least kFewestSamples.
        static Vector3[] WorldSamples(ISpline spline, out float[] parameters)
        {
            VectorShape shape = spline.GetShape();
            ShapeSpline curve = shape.spline;
            int n = curve.points.Length > kFewestSamples ? curve.points.Length : kFewestSamples;
            float step = 1f / n;
            var ts = new List<float>(n + 1);
            for (float t = 0f; t < 1f; t += step)
                ts.Add(t);
            Matrix4x4 toWorld = shape.transform.localToWorldMatrix;
            parameters = ts.ToArray();
            var samples = new Vector3[parameters.Length];
            for (int i = 0; i < parameters.Length; ++i)
                samples[i] = toWorld.MultiplyPointAffine(curve.GetPosition(parameters[i]));
            return samples;
        }
    }
}
