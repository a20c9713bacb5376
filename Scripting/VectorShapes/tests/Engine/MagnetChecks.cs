// The magnet deformer: its point records and influences, the deformation it writes back through
// its group, its collider volumes, the group's magnet list, and bad set-ups.
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class MagnetChecks : EngineChecks
    {
        static readonly Vector3 kRight = new Vector3(1f, 0f, 0f);
        const float kTolerance = 1e-5f;

        /// A group object with one shape below it whose corner points are at the positions.
        ShapeGroup MakeGroup(string name, out VectorShape shape, params Vector3[] points)
        {
            GameObject root = Make(name);
            shape = new GameObject(name + "Shape").AddComponent<VectorShape>();
            shape.transform.parent = root.transform;
            var widths = new float[points.Length];
            for (int i = 0; i < widths.Length; ++i)
                widths[i] = 1f;
            shape.spline = new ShapeSpline(points, new Vector3[2 * points.Length], new bool[points.Length], widths);
            return root.AddComponent<ShapeGroup>();
        }

        /// A magnet below the group (or alone) with its colliders, outer radius radius, inner half of it.
        ShapeMagnet MakeMagnet(string name, Component group, Vector3 position, float radius)
        {
            var magnetObject = group != null ? new GameObject(name) : Make(name);
            if (group != null)
                magnetObject.transform.parent = group.transform;
            magnetObject.transform.position = position;
            var magnet = magnetObject.AddComponent<ShapeMagnet>();
            MagnetColliderUtility.Refresh(magnet);
            magnet.SetRadius(radius);
            MagnetColliderUtility.Refresh(magnet);
            return magnet;
        }

        static Vector3 Point(VectorShape shape, int index)
        {
            return shape.GetPointWorldPosition(index);
        }

        // ---- Records ----

        [EngineCheck]
        public IEnumerator AttachingTwiceKeepsOneInfluenceOfAMagnetAndTwoSplinesOfOneShapeShareRecords()
        {
            VectorShape shape;
            ShapeGroup group = MakeGroup("Records", out shape, Vector3.zero, kRight, new Vector3(1f, 1f, 0f));
            ShapeMagnet a = MakeMagnet("A", group, Vector3.zero, 1f);
            ShapeMagnet b = MakeMagnet("B", group, Vector3.zero, 1f);
            yield return null;
            a.affectedPoints = new MagnetPointRecord[0];
            b.affectedPoints = new MagnetPointRecord[0];
            ISpline first = SplineFactory.Wrap(shape);
            ISpline second = SplineFactory.Wrap(shape);
            MagnetPointRecord record = MagnetPointRecord.Attach(a, first, 2, 1f, 1f, 1f, Vector3.one, Vector3.one, Vector3.one, Vector3.zero);
            a.affectedPoints = new[] { record };
            Assert.IsTrue(MagnetPointRecord.Attach(b, second, 2, 0.3f, 0.3f, 0.3f, Vector3.one, Vector3.one, Vector3.one, Vector3.zero) == record,
                          "a second spline object of the shape finds the record");
            b.affectedPoints = new[] { record };
            MagnetPointRecord again = MagnetPointRecord.Attach(a, first, 2, 0.5f, 0.25f, 0.75f, kRight, kRight, kRight, Vector3.zero);
            Assert.IsTrue(again == record, "one record per point");
            Assert.AreEqual(2, record.influences.Length, "one influence per magnet");
            MagnetInfluence last = record.influences[1];
            Assert.IsTrue(last.magnet == a, "the magnet attached again is last");
            Assert.AreEqual(0.5f, last.positionWeight, "with the second call's weights");
            Assert.AreEqual(0.75f, last.outHandleWeight, "all of them");
            Near(kRight, last.restPosition, kTolerance, "and its rest vectors");
            Assert.IsFalse(MagnetPointRecord.Attach(a, first, 1, 1f, 1f, 1f, kRight, kRight, kRight, Vector3.zero) == record,
                           "another point of the shape gets its own record");
            Assert.AreEqual(1, MagnetPointRecord.CollectRecords(group).Count, "collected once though two magnets hold it");
            Assert.IsTrue(record.ToString().Contains(shape.GetInstanceID().ToString()) && record.ToString().EndsWith("2"),
                          "its text names the shape and the point: " + record);
        }

        [EngineCheck]
        public IEnumerator AfterResetAllARecordHasNoInfluenceUntilItsMagnetCapturesItAgain()
        {
            VectorShape shape;
            ShapeGroup group = MakeGroup("Reset", out shape, Vector3.zero, new Vector3(5f, 0f, 0f), new Vector3(5f, 5f, 0f));
            ShapeMagnet grouped = MakeMagnet("Grouped", group, Vector3.zero, 1f);
            yield return null;
            Assert.AreEqual(1, grouped.affectedPoints.Length, "the point inside is captured");
            ShapeMagnet lone = MakeMagnet("Lone", null, new Vector3(20f, 0f, 0f), 1f);
            MagnetPointRecord orphan = MagnetPointRecord.Attach(lone, SplineFactory.Wrap(shape), 1, 1f, 1f, 1f, kRight, kRight, kRight, Vector3.zero);
            lone.affectedPoints = new[] { orphan };
            MagnetPointRecord.ResetAll();
            Assert.AreEqual(0, orphan.influences.Length, "a record of a magnet that cannot capture again has none");
            Assert.AreEqual(1, grouped.affectedPoints[0].influences.Length, "a magnet that captures again attaches one");
        }

        [EngineCheck]
        public IEnumerator PointsAtTheOuterRadiusWeighNothingAndAreDrawnAsHalfSizeWireSpheres()
        {
            VectorShape shape;
            ShapeGroup group = MakeGroup("Weights", out shape, new Vector3(2f, 0f, 0f), new Vector3(0f, 1.5f, 0f), new Vector3(0.5f, 0f, 0f),
                                         new Vector3(9f, 9f, 0f));
            ShapeMagnet magnet = MakeMagnet("Weigher", group, Vector3.zero, 2f);
            yield return null;
            Assert.AreEqual(3, magnet.affectedPoints.Length, "three points are inside the outer sphere");
            var weights = new float[3];
            for (int i = 0; i < 3; ++i)
                weights[i] = magnet.affectedPoints[i].GetInfluence(magnet).positionWeight;
            Near(0f, weights[0], kTolerance, "at the outer radius");
            Near(0.5f, weights[1], kTolerance, "half way between the radii");
            Near(1f, weights[2], kTolerance, "inside the inner sphere");
            group.GetMagnetFlags().showPoints = true;
            GizmoRecorder recorder = GizmoRecorder.Install();
            try
            {
                magnet.DrawGizmos(ShapeMagnet.kActiveIcon, ShapeMagnet.kInactiveIcon);
            }
            finally
            {
                GizmoRecorder.Restore();
            }
            Assert.AreEqual(1, recorder.icons.Count, "the magnet's icon");
            Assert.AreEqual(ShapeMagnet.kInactiveIcon, recorder.icons[0].name, "inactive while the group is");
            Assert.AreEqual(3, recorder.spheres.Count, "a sphere per point");
            GizmoRecorder.Sphere outside = recorder.spheres[0];
            Assert.IsTrue(outside.wire && outside.colour == Color.black, "a black wire sphere at weight 0");
            Near(0.5f, outside.radius, kTolerance, "of half the point size");
            Near(new Vector3(2f, 0f, 0f), outside.center, kTolerance, "where the magnet proposes the point");
            GizmoRecorder.Sphere half = recorder.spheres[1];
            Assert.IsFalse(half.wire, "a solid sphere at a weight");
            Assert.IsTrue(half.colour == new Color(0.5f, 0f, 0.5f, 0.2f), "coloured by the weight");
            Near(1f, half.radius, kTolerance, "of the point size");
        }

        // ---- Deformation ----

        /// A group with a point at the magnet (weight 1), one half way (0.5) and one far away, and
        /// the magnet's group switched on.
        IEnumerator MakeDeformed(string name, List<object> made)
        {
            VectorShape shape;
            ShapeGroup group = MakeGroup(name, out shape, Vector3.zero, new Vector3(0f, 1.5f, 0f), new Vector3(9f, 0f, 0f));
            ShapeMagnet magnet = MakeMagnet(name + "Magnet", group, Vector3.zero, 2f);
            made.Add(shape);
            made.Add(group);
            made.Add(magnet);
            yield return null;
            magnet.SetGroupActive(true);
            yield return null;
        }

        [EngineCheck]
        public IEnumerator AMovedMagnetMovesItsPointsByTheirWeightsAndATurnTurnsThemAboutTheRestPivot()
        {
            var made = new List<object>();
            IEnumerator setUp = MakeDeformed("Moved", made);
            while (setUp.MoveNext())
                yield return setUp.Current;
            var shape = (VectorShape)made[0];
            var magnet = (ShapeMagnet)made[2];
            magnet.transform.position = kRight;
            yield return null;
            Near(kRight, Point(shape, 0), kTolerance, "weight 1 moves as far as the magnet");
            Near(new Vector3(0.5f, 1.5f, 0f), Point(shape, 1), kTolerance, "weight 0.5 half as far");
            Near(new Vector3(9f, 0f, 0f), Point(shape, 2), kTolerance, "an outside point stays");

            magnet.transform.position = Vector3.zero;
            magnet.transform.rotation = Quaternion.AngleAxis(90f, new Vector3(0f, 0f, 1f));
            yield return null;
            Near(Vector3.zero, Point(shape, 0), kTolerance, "the pivot stays");
            Near(new Vector3(-1.5f * Mathf.Sin(45f * Mathf.Deg2Rad), 1.5f * Mathf.Cos(45f * Mathf.Deg2Rad), 0f), Point(shape, 1), 1e-4f,
                 "half a quarter turn at weight 0.5 about the rest pivot");
        }

        [EngineCheck]
        public IEnumerator AnInactiveGroupMovesNothingAndKeepsItsLastValues()
        {
            var made = new List<object>();
            IEnumerator setUp = MakeDeformed("Inactive", made);
            while (setUp.MoveNext())
                yield return setUp.Current;
            var shape = (VectorShape)made[0];
            var magnet = (ShapeMagnet)made[2];
            magnet.SetGroupActive(false);
            Vector3 lastCenter = magnet.lastCenter;
            magnet.transform.position = kRight;
            yield return null;
            yield return null;
            Near(Vector3.zero, Point(shape, 0), kTolerance, "nothing moves");
            Near(lastCenter, magnet.lastCenter, 0f, "the last values stay");
            magnet.SetGroupActive(true);
            yield return null;
            Near(kRight, Point(shape, 0), kTolerance, "switched on, the whole movement is applied");
        }

        [EngineCheck]
        public IEnumerator TwoMagnetsAverageAndOnlyTheMovedOneWritesBack()
        {
            VectorShape shape;
            ShapeGroup group = MakeGroup("Pair", out shape, Vector3.zero, new Vector3(9f, 0f, 0f), new Vector3(9f, 9f, 0f));
            ShapeMagnet first = MakeMagnet("PairA", group, Vector3.zero, 2f);
            ShapeMagnet second = MakeMagnet("PairB", group, Vector3.zero, 2f);
            yield return null;
            Assert.AreEqual(2, group.GetMagnets().Count, "both magnets are the group's");
            MagnetPointRecord shared = first.affectedPoints[0];
            Assert.IsTrue(shared == second.affectedPoints[0], "they share the point's record");
            // The record holds the spline object of the magnet set up last; the other one moves.
            ShapeMagnet moved = ReferenceEquals(first.affectedSplines[0], shared.GetSpline()) ? second : first;
            ShapeMagnet other = moved == first ? second : first;
            Assert.IsFalse(ReferenceEquals(moved.affectedSplines[0], shared.GetSpline()), "the mover's own spline object differs");
            moved.SetGroupActive(true);
            yield return null;
            moved.transform.position = kRight;
            yield return null;
            Near(new Vector3(0.5f, 0f, 0f), Point(shape, 0), kTolerance, "the average of the two proposals");
            Assert.IsTrue(moved.changed && !other.changed, "only the moved magnet changed");
            yield return null;
            Near(new Vector3(0.5f, 0f, 0f), Point(shape, 0), kTolerance, "the other recomputes without writing");

            shape.groupRefreshFlag = false;
            moved.transform.position = new Vector3(2f, 0f, 0f);
            moved.UpdateMagnet();
            Assert.IsTrue(shape.groupRefreshFlag, "the shape is flagged for the group's refresh");
            Near(kRight, Point(shape, 0), kTolerance, "half of the move");

            shared.GetInfluence(other).positionWeight = 0f;
            other.UpdateMagnet();
            Assert.IsTrue(other.forceUpdate == false, "the other magnet recomputed");
            moved.transform.position = new Vector3(4f, 0f, 0f);
            moved.UpdateMagnet();
            Near(new Vector3(2f, 0f, 0f), Point(shape, 0), kTolerance, "with the other at weight 0, half of the move");
        }

        [EngineCheck]
        public IEnumerator NormalizingGivesSharedPointsFullWeightsWhenTheirSumIsBelowTheirCount()
        {
            VectorShape shape;
            ShapeGroup group = MakeGroup("Normal", out shape, new Vector3(1.5f, 0f, 0f), new Vector3(9f, 0f, 0f), new Vector3(9f, 9f, 0f));
            ShapeMagnet a = MakeMagnet("NormalA", group, Vector3.zero, 2f);
            ShapeMagnet b = MakeMagnet("NormalB", group, new Vector3(3f, 0f, 0f), 2f);
            yield return null;
            MagnetPointRecord record = a.affectedPoints[0];
            Assert.IsTrue(record == b.affectedPoints[0], "two magnets hold the point");
            Assert.AreEqual(2, record.influences.Length, "one influence each");
            Near(0.5f, record.GetInfluence(a).positionWeight, kTolerance, "half weight from each");
            a.NormalizeWeights();
            foreach (MagnetInfluence influence in record.influences)
                Assert.IsTrue(influence.positionWeight == 1f && influence.inHandleWeight == 1f && influence.outHandleWeight == 1f,
                              "full weights");
            record.GetInfluence(a).positionWeight = 3f;
            a.NormalizeWeights();
            Near(2f * 3f / 4f, record.GetInfluence(a).positionWeight, kTolerance, "a sum above 1 is scaled to the count");
        }

        // ---- Volumes ----

        [EngineCheck]
        public IEnumerator ABareMagnetsFirstRefreshGivesItAndANewChildBothTriggersAndAKinematicBody()
        {
            GameObject bare = Make("Bare");
            bare.transform.position = new Vector3(1f, 2f, 0f);
            bare.transform.rotation = Quaternion.AngleAxis(30f, new Vector3(0f, 0f, 1f));
            var magnet = bare.AddComponent<ShapeMagnet>();
            MagnetColliderUtility.Refresh(magnet);
            GameObject inner = magnet.innerColliderObject;
            Assert.IsTrue(inner != null && inner.name == MagnetColliderUtility.kInnerObjectName, "a named inner object");
            Assert.IsTrue(inner.transform.parent == bare.transform, "below the magnet");
            Near(bare.transform.position, inner.transform.position, kTolerance, "at its position");
            Assert.IsTrue(Quaternion.Angle(bare.transform.rotation, inner.transform.rotation) < 0.01f, "and rotation");
            foreach (GameObject holder in new[] { bare, inner })
            {
                Assert.IsTrue(holder.GetComponent<SphereCollider>() != null && holder.GetComponent<CapsuleCollider>() != null,
                              "a sphere and a capsule on " + holder.name);
                Assert.IsTrue(holder.GetComponent<Rigidbody>() != null, "a body on " + holder.name);
            }
            for (int frame = 0; frame < 10; ++frame)
                yield return null;
            Near(new Vector3(1f, 2f, 0f), bare.transform.position, kTolerance, "the magnet does not fall");
            Near(new Vector3(1f, 2f, 0f), inner.transform.position, kTolerance, "nor does its inner object");
            Near(0.5f * magnet.GetOuterSphere().radius, magnet.GetInnerSphere().radius, kTolerance, "the inner sphere at 50 %");

            // The scripting interface only sets the trigger and body flags, so they are checked by
            // what physics does with them. Triggers: a ball dropped onto the magnet falls through
            // both volumes (onto colliders that are not triggers it would come to rest). The bodies:
            // neither falls (above), and dragged as a game drags a magnet, the inner object goes
            // along. Kinematic as against simulated without gravity shows nowhere else: no force
            // reaches a body whose only colliders are triggers.
            GameObject ball = Make("Ball");
            ball.transform.position = new Vector3(1f, 4f, 0f);
            ball.AddComponent<SphereCollider>().radius = 0.25f;
            ball.AddComponent<Rigidbody>();
            for (int frame = 0; frame < 120 && ball.transform.position.y > -2f; ++frame)
                yield return null;
            Assert.IsTrue(ball.transform.position.y <= -2f, "the ball fell through the magnet to " + ball.transform.position.y);
            Near(1f, ball.transform.position.x, 1e-3f, "straight down, not pushed aside");
            Object.Destroy(ball);
            for (int frame = 1; frame <= 10; ++frame)
            {
                bare.transform.position = new Vector3(1f + 0.5f * frame, 2f, 0f);
                yield return null;
            }
            for (int frame = 0; frame < 5; ++frame)
                yield return null;
            Near(new Vector3(6f, 2f, 0f), bare.transform.position, kTolerance, "the dragged magnet");
            Near(new Vector3(6f, 2f, 0f), inner.transform.position, kTolerance, "took its inner object along");
            bare.transform.position = new Vector3(1f, 2f, 0f);
            yield return null;

            magnet.colliderKind = MagnetColliderKind.Capsule;
            MagnetColliderUtility.Refresh(magnet);
            Assert.IsTrue(!magnet.GetOuterSphere().enabled && !magnet.GetInnerSphere().enabled, "the spheres off");
            Assert.IsTrue(magnet.GetOuterCapsule().enabled && magnet.GetInnerCapsule().enabled, "the capsules on");

            magnet.GetOuterCapsule().height = 4f;
            magnet.SetRadius(1f);
            MagnetColliderUtility.Refresh(magnet);
            Near(0.5f, magnet.GetInnerCapsule().radius, kTolerance, "inner capsule radius");
            Near(3f, magnet.GetInnerCapsule().height, kTolerance, "inner capsule height");
        }

        [EngineCheck]
        public void ACapsuleHoldsItsStraightPartAndEndsAndNothingOutsideItsBounds()
        {
            GameObject holder = Make("Capsule");
            var magnet = holder.AddComponent<ShapeMagnet>();
            magnet.colliderKind = MagnetColliderKind.Capsule;
            MagnetColliderUtility.Refresh(magnet);
            magnet.GetOuterCapsule().height = 4f;
            magnet.SetRadius(1f);
            MagnetColliderUtility.Refresh(magnet);
            var cases = new[] {
                new KeyValuePair<Vector3, bool>(new Vector3(0.9f, 0f, 0.9f), true),
                new KeyValuePair<Vector3, bool>(new Vector3(0f, 1.9f, 0f), true),
                new KeyValuePair<Vector3, bool>(new Vector3(0f, 2.1f, 0f), false),
                new KeyValuePair<Vector3, bool>(new Vector3(0.9f, 0f, 1.05f), false),
            };
            foreach (KeyValuePair<Vector3, bool> point in cases)
                Assert.AreEqual(point.Value, MagnetColliderUtility.IsPointInOuter(magnet, point.Key), "inside: " + Show(point.Key));

            magnet.GetOuterCapsule().center = new Vector3(0f, 2f, 0f);
            float wPos = 1f, wIn = 1f, wOut = 1f;
            MagnetCapsuleUtility.AxisWeights(magnet.GetOuterCapsule(), new Vector3(0f, 3f, 0f), new Vector3(0f, 2f, 0f),
                                             new Vector3(0f, 1f, 0f), ref wPos, ref wIn, ref wOut, magnet.axisGradientStart,
                                             magnet.axisGradientEnd, Quaternion.identity);
            Near(0.2f, wPos, kTolerance, "level with the far end");
            Near(0.6f, wIn, kTolerance, "midway");
            Near(1f, wOut, kTolerance, "level with the near end");

            float untouched = 1f;
            float other = 1f, third = 1f;
            MagnetCapsuleUtility.AxisWeights(magnet.GetOuterSphere(), Vector3.zero, Vector3.zero, Vector3.zero, ref untouched, ref other,
                                             ref third, 0.2f, 1f, Quaternion.identity);
            Assert.AreEqual(1f, untouched, "a sphere has no gradient");
        }

        [EngineCheck]
        public IEnumerator TheGroupListsItsLiveMagnetsAndSetsThemUp()
        {
            VectorShape shape;
            ShapeGroup group = MakeGroup("List", out shape, Vector3.zero, new Vector3(9f, 0f, 0f), new Vector3(9f, 9f, 0f));
            Assert.IsNotNull(group.GetMagnets(), "a list on first use");
            Assert.IsFalse(group.GetMagnetFlags().active, "flags start off");
            Assert.IsTrue(group.GetMagnetFlags() == group.GetMagnetFlags(), "one flags record");
            ShapeMagnet kept = MakeMagnet("Kept", group, Vector3.zero, 1f);
            ShapeMagnet gone = MakeMagnet("Gone", group, Vector3.zero, 1f);
            yield return null;
            Assert.AreEqual(2, group.GetMagnets().Count, "both registered");
            group.MarkMagnetsForUpdate();
            Assert.IsTrue(kept.forceUpdate && gone.forceUpdate, "marked for an update");
            Object.DestroyImmediate(gone.gameObject);
            Assert.AreEqual(1, group.GetMagnets().Count, "a destroyed magnet leaves the list");
            kept.affectedPoints = null;
            group.SetUpMagnets();
            Assert.AreEqual(1, kept.affectedPoints.Length, "setting up captures again");
        }

        // ---- Bad set-ups ----

        [EngineCheck]
        public IEnumerator WithoutAGroupOrAnOuterColliderAMagnetLogsAndKeepsWhatItHad()
        {
            ListenToLog();
            var lone = Make("Groupless").AddComponent<ShapeMagnet>();
            yield return null;
            lone.Rebuild();
            Assert.AreEqual(1, CountLogged("'Groupless' has no shape group"), "no group is logged");
            Assert.AreEqual(0, lone.affectedPoints.Length, "nothing captured");
            Assert.IsTrue(lone.GetOuterCollider() == null && lone.innerColliderObject == null, "nothing made");

            VectorShape shape;
            ShapeGroup group = MakeGroup("Colliderless", out shape, Vector3.zero, kRight, new Vector3(1f, 1f, 0f));
            var bare = new GameObject("NoCollider");
            bare.transform.parent = group.transform;
            var magnet = bare.AddComponent<ShapeMagnet>();
            var kept = new MagnetPointRecord[0];
            magnet.affectedPoints = kept;
            magnet.Rebuild();
            Assert.AreEqual(1, CountLogged("no collider of its kind"), "no outer collider is logged");
            Assert.IsTrue(ReferenceEquals(kept, magnet.affectedPoints), "the arrays stay");
            Object.DestroyImmediate(magnet);
        }

        [EngineCheck]
        public IEnumerator WithoutAnInnerColliderPointsCountAsOutsideItAndCollapsingRaises()
        {
            ListenToLog();
            VectorShape shape;
            ShapeGroup group = MakeGroup("NoInner", out shape, new Vector3(1f, 0f, 0f), new Vector3(9f, 0f, 0f), new Vector3(9f, 9f, 0f));
            ShapeMagnet magnet = MakeMagnet("Innerless", group, Vector3.zero, 2f);
            Object.DestroyImmediate(magnet.innerColliderObject);
            yield return null;
            Assert.AreEqual(1, magnet.affectedPoints.Length, "the point is captured");
            Near(0.5f, magnet.affectedPoints[0].GetInfluence(magnet).positionWeight, kTolerance, "weighed with an inner radius of 0");

            var caller = Make("Caller").AddComponent<CollapseCaller>();
            caller.magnet = magnet;
            for (int frame = 0; frame < 3; ++frame)
                yield return null;
            Assert.IsTrue(caller.calls >= 2, "later frames run: " + caller.calls);
            Assert.IsTrue(CountLogged(MagnetCapsuleUtility.kNoInnerCollider) >= 2, "each raise is logged");
        }
    }

    /// Asks a magnet for an axis point every frame.
    public class CollapseCaller : MonoBehaviour
    {
        public ShapeMagnet magnet;
        public int calls;

        void Update()
        {
            ++calls;
            MagnetCapsuleUtility.CollapseToAxis(magnet, Vector3.zero, Quaternion.identity);
        }
    }
}
