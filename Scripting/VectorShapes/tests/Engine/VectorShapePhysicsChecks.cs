// The colliders a shape builds: the box chain and its reuse, the extruded fill and outline meshes
// with their counts and their refresh after the outline changed, the 2D polygon and a point test
// against it, and the vertex-count floor.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorShapePhysicsChecks : EngineChecks
    {
        const float kSide = 4f;

        VectorShape PhysicsShape(string name, int kind, int count)
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape(name, kSide);
            shape.physicsType = kind;
            shape.physicsVertexCount = count;
            shape.RefreshMesh();
            return shape;
        }

        static List<Transform> BoxChildren(VectorShape shape)
        {
            var found = new List<Transform>();
            for (int i = 0; i < shape.transform.childCount; ++i)
            {
                Transform child = shape.transform.GetChild(i);
                if (child.GetComponent<BoxCollider>() != null)
                    found.Add(child);
            }
            return found;
        }

        [EngineCheck]
        public void ABoxChainHasOneNamedChildPerSegmentAndIsReusedWhileTheCountHolds()
        {
            VectorShape shape = PhysicsShape("Chain", 1, 32);
            List<Transform> boxes = BoxChildren(shape);
            Assert.AreEqual(32, boxes.Count, "boxes");
            Assert.AreEqual(32, shape.boxColliders.Length, "remembered boxes");
            var ids = new List<int>();
            foreach (Transform box in boxes)
            {
                Assert.IsTrue(box.gameObject.name.StartsWith("box_Chain"), "name " + box.gameObject.name);
                ids.Add(box.gameObject.GetInstanceID());
            }

            shape.physicsThickness = 2f;
            shape.RefreshPhysics();
            List<Transform> again = BoxChildren(shape);
            Assert.AreEqual(32, again.Count, "boxes after the second refresh");
            for (int i = 0; i < again.Count; ++i)
            {
                Assert.AreEqual(ids[i], again[i].gameObject.GetInstanceID(), "box " + i + " reused");
                Near(2f, again[i].localScale.z, 1e-5f, "box " + i + " takes the new thickness");
            }

            shape.physicsVertexCount = 16;
            shape.RefreshPhysics();
            Assert.AreEqual(16, BoxChildren(shape).Count, "a new count rebuilds the chain");
            shape.physicsType = 0;
            shape.RefreshPhysics();
            Assert.AreEqual(0, BoxChildren(shape).Count, "kind 0 removes the boxes");
        }

        [EngineCheck]
        public void ABoxWithoutOffsetLiesOnTheSideOppositeTheNormal()
        {
            VectorShape shape = PhysicsShape("Side", 1, 32);
            SplineVertex[] samples = shape.SampleSpline(32, 0f, 1f);
            int checkedBoxes = 0;
            for (int i = 0; i < 32; ++i)
            {
                Vector3 na = shape.GetNormal(samples[i].t);
                Vector3 nb = shape.GetNormal(samples[i + 1].t);
                if ((na - nb).magnitude > 1e-4f)
                    continue;  // a corner: the band turns there
                Vector3 middle = (samples[i].position + samples[i + 1].position) * 0.5f;
                Vector3 centre = shape.boxColliders[i].transform.localPosition;
                Near(middle - na * 0.5f, centre, 1e-4f, "box " + i + " centre half a thickness behind the curve");
                Near(1f, shape.boxColliders[i].transform.localScale.z, 1e-5f, "box " + i + " thickness");
                ++checkedBoxes;
            }
            Assert.IsTrue(checkedBoxes > 16, "straight segments checked: " + checkedBoxes);
        }

        [EngineCheck]
        public void TheExtrudedFillHasTwoVerticesPerSampleAndOppositeCaps()
        {
            VectorShape shape = PhysicsShape("Prism", 2, 16);
            var collider = shape.GetComponent<MeshCollider>();
            Assert.IsTrue(collider != null && collider.sharedMesh != null, "a mesh collider with a mesh");
            Mesh mesh = collider.sharedMesh;
            int n = 17;
            Assert.AreEqual(2 * n, mesh.vertices.Length, "vertices");
            int[] triangles = mesh.triangles;
            int sides = 6 * n;
            int caps = triangles.Length - sides;
            Assert.IsTrue(caps > 0 && caps % 6 == 0, "two caps of whole triangles: " + caps);
            int half = caps / 2;
            for (int k = 0; k < half; ++k)
            {
                Assert.AreEqual(0, triangles[sides + k] % 2, "front cap index " + k + " even");
                Assert.AreEqual(triangles[sides + half - 1 - k] + 1, triangles[sides + half + k], "back cap index " + k + " odd and reversed");
            }
            RaycastHit hit;
            bool front = collider.Raycast(new Ray(new Vector3(0.5f, 0.5f, -200f), new Vector3(0f, 0f, 1f)), out hit, 1000f);
            bool back = collider.Raycast(new Ray(new Vector3(0.5f, 0.5f, 200f), new Vector3(0f, 0f, -1f)), out hit, 1000f);
            Assert.IsTrue(front || back, "the kit's mesh is hit along z inside the shape");
            Assert.IsFalse(collider.Raycast(new Ray(new Vector3(9f, 9f, -200f), new Vector3(0f, 0f, 1f)), out hit, 1000f),
                           "and missed outside it");

            int meshId = mesh.GetInstanceID();
            shape.RefreshPhysics();
            Assert.AreEqual(meshId, shape.GetComponent<MeshCollider>().sharedMesh.GetInstanceID(), "the mesh is reused");
            shape.physicsType = 4;
            shape.RefreshPhysics();
            Assert.IsTrue(shape.GetComponent<MeshCollider>() == null, "another kind removes the mesh collider");
            Assert.IsTrue(mesh == null, "and its mesh");
        }

        [EngineCheck]
        public void ALandscapePrismStandsOnTheBottomLine()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Landscape", kSide);
            shape.fillType = VectorShape.kFillLandscape;
            shape.landscapeDepth = 0.25f;
            shape.physicsType = 2;
            shape.physicsVertexCount = 16;
            shape.RefreshMesh();
            Vector3[] vertices = shape.GetComponent<MeshCollider>().sharedMesh.vertices;
            SplineVertex[] samples = shape.SampleSpline(16, 0f, 1f);
            int count = 2 * samples.Length + 4;
            Assert.AreEqual(count, vertices.Length, "vertices");
            float bottom = shape.GetBounds().y - 1f;
            int[] ends = { 0, 1, count - 2, count - 1 };
            foreach (int v in ends)
                Near(bottom, vertices[v].y, 1e-4f, "vertex " + v + " on the bottom line (depth at least 1)");
            Near(samples[0].position.x, vertices[0].x, 1e-4f, "first pair under the first sample");
            Near(samples[samples.Length - 1].position.x, vertices[count - 1].x, 1e-4f, "last pair under the last sample");
        }

        [EngineCheck]
        public void TheOutlineTubeOfThreeSegmentsHasSixteenVerticesAndSeventyTwoIndices()
        {
            VectorShape shape = PhysicsShape("Tube", 3, 3);
            Mesh mesh = shape.GetComponent<MeshCollider>().sharedMesh;
            Assert.AreEqual(16, mesh.vertices.Length, "vertices");
            int[] triangles = mesh.triangles;
            Assert.AreEqual(72, triangles.Length, "indices");
            Assert.AreEqual(0, triangles[0], "first triangle");
            Assert.AreEqual(5, triangles[1], "first triangle");
            Assert.AreEqual(4, triangles[2], "first triangle");
        }

        [EngineCheck]
        public void APolygonColliderIsHitInsideTheShapeAndMissedOutside()
        {
            VectorShape shape = PhysicsShape("Polygon", 4, 32);
            Assert.IsTrue(shape.GetComponent<PolygonCollider2D>() != null, "a polygon collider");
            var hits = new RaycastHit2D[4];
            int inside = Physics2D.GetRayIntersectionNonAlloc(new Ray(new Vector3(1f, -2f, -10f), new Vector3(0f, 0f, 1f)), hits, 100f);
            Assert.AreEqual(1, inside, "a point inside hits");
            Assert.IsTrue(hits[0].collider == shape.GetComponent<PolygonCollider2D>(), "the shape's collider");
            int outside = Physics2D.GetRayIntersectionNonAlloc(new Ray(new Vector3(kSide + 1f, 0f, -10f), new Vector3(0f, 0f, 1f)), hits, 100f);
            Assert.AreEqual(0, outside, "a point outside misses");
        }

        [EngineCheck]
        public void TwoPhysicsVerticesOrFewerBuildNoMeshOrPolygon()
        {
            int[] kinds = { 2, 3, 4 };
            foreach (int kind in kinds)
            {
                VectorShape shape = PhysicsShape("Few" + kind, kind, 2);
                Assert.IsTrue(shape.GetComponent<MeshCollider>() == null, "kind " + kind + ": no mesh collider");
                Assert.IsTrue(shape.GetComponent<PolygonCollider2D>() == null, "kind " + kind + ": no polygon collider");
            }
            VectorShape kept = PhysicsShape("Kept", 2, 8);
            kept.physicsVertexCount = 1;
            kept.RefreshPhysics();
            Assert.IsTrue(kept.GetComponent<MeshCollider>() != null, "the previous mesh collider stays");
        }

        /// A ray along z through (x, 0.1) from either side.
        static bool HitsAlongZ(Collider collider, float x)
        {
            RaycastHit hit;
            return collider.Raycast(new Ray(new Vector3(x, 0.1f, -200f), Vector3.forward), out hit, 1000f) ||
                   collider.Raycast(new Ray(new Vector3(x, 0.1f, 200f), -Vector3.forward), out hit, 1000f);
        }

        [EngineCheck]
        public void AMeshColliderRefreshedAfterTheOutlineChangedIsHitAtTheNewOutline()
        {
            int[] kinds = { 2, 3 };
            foreach (int kind in kinds)
            {
                VectorShape shape = PhysicsShape("Grown" + kind, kind, 16);
                MeshCollider collider = shape.GetComponent<MeshCollider>();
                int meshId = collider.sharedMesh.GetInstanceID();
                // Inside the grown fill, or on the grown outline; outside the square before.
                float probe = kind == 2 ? 6f : 8f;
                Assert.IsFalse(HitsAlongZ(collider, probe), "kind " + kind + ": nothing there yet");
                shape.spline = Square(8f);
                shape.RefreshMesh();
                collider = shape.GetComponent<MeshCollider>();
                Assert.AreEqual(meshId, collider.sharedMesh.GetInstanceID(), "kind " + kind + ": the mesh is refilled");
                Assert.IsTrue(HitsAlongZ(collider, probe), "kind " + kind + ": the new outline is hit");
                Assert.IsFalse(HitsAlongZ(collider, 9.5f), "kind " + kind + ": and nothing beyond it");
            }
        }

        [EngineCheck]
        public void RemovingBoxesSparesChildrenNamedOtherwise()
        {
            VectorShape shape = PhysicsShape("Spare", 1, 4);
            GameObject foreign = Make("other");
            foreign.AddComponent<BoxCollider>();
            foreign.transform.parent = shape.transform;
            foreign.transform.SetSiblingIndex(0);
            GameObject shortName = Make("bo");
            shortName.AddComponent<BoxCollider>();
            shortName.transform.parent = shape.transform;
            shape.RemoveBoxColliders();
            Assert.AreEqual(2, shape.transform.childCount, "only the two foreign children remain");
            Assert.IsTrue(foreign != null && shortName != null, "both survive");
        }
    }
}
