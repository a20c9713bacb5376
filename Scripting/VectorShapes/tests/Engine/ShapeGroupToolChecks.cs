// The components that act on whole groups: the pivot tool, the screen-edge anchor, the transform
// link, the density controller's curves and the group fader.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeGroupToolChecks : EngineChecks
    {
        const float kPointTolerance = 1e-4f;

        ShapeGroup MakeGroup(string name, Vector3 position, params Vector3[] memberPositions)
        {
            GameObject root = Make(name);
            root.transform.position = position;
            for (int i = 0; i < memberPositions.Length; ++i)
            {
                VectorShape shape = MakeSquareShape(name + "Member" + i, 1f + i);
                shape.transform.parent = root.transform;
                shape.transform.position = memberPositions[i];
                shape.Rebuild(true, true, true);
            }
            var group = root.AddComponent<ShapeGroup>();
            group.Rebuild();
            return group;
        }

        static List<Vector3> WorldPoints(ShapeGroup group)
        {
            var points = new List<Vector3>();
            foreach (GroupMemberRecord record in group.GetMembers())
            {
                VectorShape shape = record.spline.GetShape();
                for (int i = 0; i < shape.GetPointCount(); ++i)
                    points.Add(shape.GetPointWorldPosition(i));
            }
            return points;
        }

        [EngineCheck]
        public void PivotToTheCentreKeepsEveryPointWhereItWas()
        {
            MakeMainCamera(10f);
            ShapeGroup group = MakeGroup("Pivot", new Vector3(1f, 2f, 0f), new Vector3(4f, 3f, 0f), new Vector3(-2f, 7f, 1f));
            List<Vector3> before = WorldPoints(group);
            Vector3 center = group.center;
            foreach (bool detach in new[] { true, false })
            {
                var pivot = group.GetComponent<GroupPivot>() ?? group.gameObject.AddComponent<GroupPivot>();
                pivot.detachChildren = detach;
                pivot.mode = PivotMode.GroupCenter;
                pivot.ApplyMode();
                List<Vector3> after = WorldPoints(group);
                Assert.AreEqual(before.Count, after.Count, "the same points");
                for (int i = 0; i < before.Count; ++i)
                    Near(before[i], after[i], kPointTolerance, "point " + i + (detach ? " (children detached)" : ""));
                Vector3 p = group.transform.position;
                Near(new Vector3(center.x, center.y, 0f), new Vector3(p.x, p.y, 0f), kPointTolerance, "the pivot is at the centre");
            }

            var stored = group.GetComponent<GroupPivot>();
            stored.mode = PivotMode.StoredPosition;
            stored.storedPosition = new Vector3(-3f, 5f, 0f);
            float z = group.transform.position.z;
            stored.ApplyMode();
            List<Vector3> moved = WorldPoints(group);
            for (int i = 0; i < before.Count; ++i)
                Near(before[i], moved[i], kPointTolerance, "point " + i + " after a move to the stored position");
            Near(new Vector3(-3f, 5f, z), group.transform.position, kPointTolerance, "the pivot is at the stored x and y, keeping its z");
        }

        [EngineCheck]
        public void APivotWithoutAGroupOrMarkerDoesNothing()
        {
            MakeMainCamera(10f);
            GameObject plain = Make("NoGroup");
            plain.transform.position = new Vector3(1f, 1f, 0f);
            var pivot = plain.AddComponent<GroupPivot>();
            ListenToLog();
            pivot.mode = PivotMode.GroupCenter;
            pivot.ApplyMode();
            Assert.AreEqual(1, CountLogged("has no shape group"), "a missing group is logged");
            Assert.AreEqual(new Vector3(1f, 1f, 0f), plain.transform.position, "and nothing moves");

            ShapeGroup group = MakeGroup("Markerless", Vector3.zero, new Vector3(2f, 0f, 0f));
            var markerless = group.gameObject.AddComponent<GroupPivot>();
            markerless.mode = PivotMode.MarkerObject;
            int logged = CountLogged("Group pivot");
            markerless.ApplyMode();
            Assert.AreEqual(logged, CountLogged("Group pivot"), "no marker: not even the message");
        }

        [EngineCheck]
        public void NestedMarkersAreOrderedOuterFirst()
        {
            GameObject root = Make("Root");
            GameObject outer = Make("Outer" + GroupPivot.kMarkerText);
            GameObject inner = Make("Inner" + GroupPivot.kMarkerText);
            outer.transform.parent = root.transform;
            inner.transform.parent = outer.transform;
            PivotMarkerNode tree = GroupPivot.BuildMarkerTree(root.transform);
            Assert.AreEqual(1, tree.children.Count, "one marker below the root");
            Assert.IsTrue(tree.children[0].nodeTransform == outer.transform, "the outer marker first");
            Assert.AreEqual(1, tree.children[0].children.Count, "the inner one below it");
            Assert.AreEqual(2, tree.children[0].children[0].depth, "two ancestors deep");
            Assert.IsTrue(GroupPivot.FindMarkedObject(root.transform) == outer, "the first marked object");
        }

        // The walks keep their own stacks; a hierarchy deep enough to overflow a walk that
        // recursed once per level would take the engine minutes to build (each new level's
        // parenting and each reset walks the levels above or below it).
        const int kDeepHierarchy = 2000;

        [EngineCheck]
        public System.Collections.IEnumerator TheHierarchyWalksReachTheBottomOfADeepHierarchy()
        {
            GameObject root = Make("DeepRoot");
            Transform middle = null, at = root.transform;
            for (int level = 1; level <= kDeepHierarchy; ++level)
            {
                string name = level == kDeepHierarchy / 2 ? "Middle" + GroupPivot.kMarkerText
                              : level == kDeepHierarchy ? "Bottom" + GroupPivot.kMarkerText : "Level";
                Transform next = new GameObject(name).transform;
                next.parent = at;
                at = next;
                if (level == kDeepHierarchy / 2)
                    middle = at;
            }
            Transform bottom = at;
            bottom.gameObject.AddComponent<VectorShape>();
            bottom.localScale = new Vector3(2f, 3f, 1f);
            bottom.localRotation = Quaternion.Euler(0f, 0f, 30f);

            Assert.AreEqual(1, SplineFactory.WrapAllInChildren(root.transform).Length, "the shape at the bottom is found");
            string path = SceneUtility.GetHierarchyPath(bottom);
            Assert.IsTrue(path.StartsWith("DeepRoot/Level/", System.StringComparison.Ordinal) &&
                          path.EndsWith("/Bottom" + GroupPivot.kMarkerText, System.StringComparison.Ordinal), "the path from the root");
            Assert.AreEqual(kDeepHierarchy, path.Split('/').Length - 1, "a name per level");
            PivotMarkerNode tree = GroupPivot.BuildMarkerTree(root.transform);
            Assert.AreEqual(1, tree.children.Count, "one marker below the root");
            Assert.IsTrue(tree.children[0].nodeTransform == middle, "the middle one");
            Assert.IsTrue(tree.children[0].children.Count == 1 && tree.children[0].children[0].nodeTransform == bottom, "the bottom one below it");
            GroupPivot.ResetTransforms(root.transform);
            Near(Vector3.one, bottom.localScale, kPointTolerance, "the bottom's scale is reset");
            Near(0f, Quaternion.Angle(Quaternion.identity, bottom.localRotation), 1e-3f, "and its rotation");
            // Outer marker first; each marker's object, and the one above it, get their pivots
            // and lose the components again; the markers are destroyed after their subtrees.
            Transform aboveMiddle = middle.parent;
            PivotMarkerNode.Process(tree, true);
            yield return null;
            Assert.IsTrue(aboveMiddle.GetComponent<GroupPivot>() == null && aboveMiddle.GetComponent<ShapeGroup>() == null,
                          "the pivot components are taken off again");
            Assert.IsTrue(middle == null && bottom == null, "the markers are destroyed");
            Assert.IsTrue(aboveMiddle != null, "the rest stays");
        }

        static ScreenEdgeAnchor MakeAnchor(GameObject holder, Vector3 boxSize)
        {
            var box = holder.AddComponent<BoxCollider>();
            box.size = boxSize;
            box.center = Vector3.zero;
            var anchor = holder.AddComponent<ScreenEdgeAnchor>();
            anchor.anchorCollider = box;
            return anchor;
        }

        [EngineCheck]
        public void AnAnchoredBoxHasItsFacesOnTheScreenEdges()
        {
            Camera camera = MakeMainCamera(5f);
            camera.transform.position = new Vector3(0f, 0f, -10f);
            float halfHeight = 5f;
            float halfWidth = halfHeight * Screen.width / Screen.height;
            var cases = new[]
            {
                new { h = HorizontalAnchor.Left, v = VerticalAnchor.Top, x = -halfWidth + 1f, y = halfHeight - 1f },
                new { h = HorizontalAnchor.Right, v = VerticalAnchor.Bottom, x = halfWidth - 1f, y = -halfHeight + 1f },
                new { h = HorizontalAnchor.Center, v = VerticalAnchor.Middle, x = 0f, y = 0f },
            };
            GameObject holder = Make("Anchored");
            holder.transform.position = new Vector3(0.5f, 0.5f, 3f);
            ScreenEdgeAnchor anchor = MakeAnchor(holder, new Vector3(2f, 2f, 2f));
            foreach (var c in cases)
            {
                anchor.horizontal = c.h;
                anchor.vertical = c.v;
                anchor.Anchor();
                Near(new Vector3(c.x, c.y, 3f), holder.transform.position, kPointTolerance, c.h + "/" + c.v);
            }

            GameObject loose = Make("NoBox");
            loose.transform.position = new Vector3(0.5f, 0.5f, 0f);
            loose.AddComponent<ScreenEdgeAnchor>().Anchor();
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0f), loose.transform.position, "no box collider: no move");

            camera.orthographicSize = 0f;
            holder.transform.position = new Vector3(0.5f, 0.5f, 3f);
            anchor.Anchor();
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 3f), holder.transform.position, "a camera of size 0 moves nothing");
        }

        [EngineCheck]
        public System.Collections.IEnumerator LateUpdateModeMovesOnlyInTheLateUpdate()
        {
            Camera camera = MakeMainCamera(5f);
            camera.transform.position = new Vector3(0f, 0f, -10f);
            GameObject holder = Make("Late");
            ScreenEdgeAnchor anchor = MakeAnchor(holder, new Vector3(2f, 2f, 2f));
            anchor.SetUseLateUpdate(true);
            yield return null;
            yield return null;
            Near(new Vector3(-5f * Screen.width / Screen.height + 1f, 4f, 0f), holder.transform.position, kPointTolerance,
                 "placed by the late update");
            anchor.SetUseLateUpdate(false);
            Assert.IsTrue(anchor.lateUpdateHook != null && anchor.updateHook != null, "both hooks set");
            anchor.lateUpdateHook();
            Assert.AreEqual(new Vector3(-5f * Screen.width / Screen.height + 1f, 4f, 0f), holder.transform.position,
                            "the late hook does nothing after switching back");
        }

        [EngineCheck]
        public void ALinkDrivesOnlyTheChosenAxesAndPassesVisibilityToTheGroup()
        {
            MakeMainCamera(10f);
            GameObject driver = Make("Driver");
            driver.transform.position = new Vector3(1f, 2f, 3f);
            ShapeGroup target = MakeGroup("Driven", new Vector3(7f, 8f, 9f), new Vector3(7f, 8f, 9f));
            target.gameObject.AddComponent<VectorShape>();
            var link = driver.AddComponent<TransformLink>();
            link.SetTarget(target.gameObject);
            link.followPosition = true;
            link.followX = false;
            link.followZ = false;
            link.Step();
            Assert.AreEqual(new Vector3(7f, 2f, 9f), target.transform.position, "only y follows");
            link.followX = link.followZ = true;
            link.Step();
            Assert.AreEqual(new Vector3(1f, 2f, 3f), target.transform.position, "a rate of 0 snaps");

            link.positionSmoothing = 5f;
            driver.transform.position = new Vector3(5f, 2f, 3f);
            link.StepBy(0.05f);
            Near(new Vector3(2f, 2f, 3f), target.transform.position, 1e-5f, "a rate of 5 at 20 frames per second moves a quarter");

            link.SetVisible(false);
            Assert.IsFalse(target.IsVisible(), "the group is hidden");
            Assert.IsTrue(target.GetComponent<VectorShape>().GetRendererEnabled(), "not the target's own shape alone");
            link.targetGroup = null;
            link.SetTarget(target.gameObject);
            Assert.IsTrue(link.targetGroup == null, "setting the same target again reads nothing");

            // A target whose magnet works on a group has that group refreshed after each step.
            GameObject magnetised = Make("Magnetised");
            magnetised.AddComponent<ShapeMagnet>().group = target;
            target.refreshing = false;
            link.SetTarget(magnetised);
            link.Step();
            Assert.IsTrue(target.refreshing, "the magnet's group refreshes after the step");
        }

        [EngineCheck]
        public void DensityCurvesAndLimits()
        {
            var table = new[] { new { p = 0.5f, f = 0.5f }, new { p = 10f, f = 8.6667f }, new { p = 40f, f = 40f }, new { p = 90f, f = 40f } };
            foreach (var row in table)
                Near(row.f, DensityController.AntialiasingCurve(row.p), 1e-3f, "anti-aliasing curve of " + row.p);
            float thinning = DensityController.DensityCurve(0.25f);
            Near(0.435f, thinning, 1e-3f, "density curve of 0.25");
            Assert.AreEqual(2f, DensityController.DensityCurve(2f), "growth is linear");

            MakeMainCamera(10f);
            GameObject root = Make("Dense");
            VectorShape shape = MakeSquareShape("DenseMember", 1f);
            shape.transform.parent = root.transform;
            var group = root.AddComponent<ShapeGroup>();
            group.Rebuild();
            group.GetMembers()[0].verticesPerSegment = 4;
            GroupMemberOps.ScaleVerticesPerSegment(group.GetMembers(), thinning, 7);
            Assert.AreEqual(2, group.GetMembers()[0].spline.GetVerticesPerSegment(), "4 recorded vertices become 2");

            var controller = root.AddComponent<DensityController>();
            controller.ChangeThreshold = 0f;
            Assert.AreEqual(0.01f, controller.ChangeThreshold, "a threshold of 0 becomes 0.01");
            controller.active = true;
            group.CheckDensityController();
            Assert.IsFalse(controller.active, "a group beside an active controller switches it off");
        }

        [EngineCheck]
        public void AFadeFollowsItsWindowWithoutCompounding()
        {
            MakeMainCamera(10f);
            GameObject root = Make("Fading");
            VectorShape shape = MakeSquareShape("FadingMember", 1f);
            shape.transform.parent = root.transform;
            shape.SetFillColor1(new Color(0.2f, 0.4f, 0.6f, 1f));
            shape.Rebuild(true, true, true);
            var group = root.AddComponent<ShapeGroup>();
            group.Rebuild();
            var fader = root.AddComponent<GroupFader>();
            fader.group = group;
            fader.startTime = 11f;
            fader.endTime = 13f;
            fader.TickAt(10.5f);
            Assert.AreEqual(1f, shape.GetFillColor1().a, "before the window nothing changes");
            fader.TickAt(12f);
            Near(0.5f, shape.GetFillColor1().a, 1e-5f, "half way");
            fader.TickAt(12.4f);
            Near(0.3f, shape.GetFillColor1().a, 1e-5f, "the factor of the recorded alpha, not of the current one");
            fader.TickAt(13.5f);
            Near(0.3f, shape.GetFillColor1().a, 1e-5f, "after the window the last alpha stays");
            Color c = shape.GetFillColor1();
            Assert.IsTrue(c.r == 0.2f && c.g == 0.4f && c.b == 0.6f, "red, green and blue stay");
        }

        [EngineCheck]
        public void TheColourSetterWritesAtStartAndLeavesTheMaterialWhilePlaying()
        {
            GameObject holder = Make("Coloured");
            var renderer = holder.AddComponent<MeshRenderer>();
            var source = (Material)Resources.Load("VectorShapes/ShapeBody");
            var material = new Material(source);
            renderer.sharedMaterial = material;
            var setter = holder.AddComponent<MaterialColorSetter>();
            setter.color = new Color(0.25f, 0.5f, 0.75f, 1f);
            setter.CacheMaterial();
            Assert.IsTrue(setter.material == material, "the renderer's first material");
            Assert.AreEqual(new Color(0.25f, 0.5f, 0.75f, 1f), material.color, "gets the colour");
            setter.color = new Color(1f, 0f, 0f, 1f);
            setter.PreviewColor();
            Assert.AreEqual(new Color(0.25f, 0.5f, 0.75f, 1f), material.color, "no preview while playing");
        }

        [EngineCheck]
        public void AControllerAppliedBeforeAnyCaptureMeasuresFromTheCurrentView()
        {
            MakeMainCamera(10f);
            GameObject root = Make("Uncaptured");
            VectorShape shape = MakeSquareShape("UncapturedMember", 1f);
            shape.transform.parent = root.transform;
            shape.antialiasingWidth = 0.5f;
            shape.Rebuild(true, true, true);
            root.transform.localScale = new Vector3(2f, 2f, 1f);
            var group = root.AddComponent<ShapeGroup>();
            group.Rebuild();
            var controller = root.AddComponent<DensityController>();
            controller.GetSettings().tiltWeight = 0f;
            controller.active = true;
            controller.scaleChanged = true;
            controller.ApplyNow();
            Assert.AreEqual(2f, controller.referenceScale, "the references are taken first");
            Near(0.5f, shape.antialiasingWidth, 1e-5f, "the fringe keeps its recorded width");
        }

        [EngineCheck]
        public void BakingAndMemberCentringKeepThePoints()
        {
            MakeMainCamera(10f);
            ShapeGroup group = MakeGroup("Baked", new Vector3(1f, 1f, 0f), new Vector3(3f, 1f, 0f), new Vector3(-1f, 4f, 0f));
            group.transform.rotation = Quaternion.AngleAxis(30f, new Vector3(0f, 0f, 1f));
            group.transform.localScale = new Vector3(2f, 2f, 1f);
            group.Rebuild();
            List<Vector3> before = WorldPoints(group);
            float width = group.GetMembers()[0].spline.GetShape().outlineWidth;
            var pivot = group.gameObject.AddComponent<GroupPivot>();
            pivot.BakeTransforms();
            Assert.AreEqual(Vector3.one, group.transform.localScale, "the scale is baked");
            Near(0f, Quaternion.Angle(Quaternion.identity, group.transform.rotation), 1e-3f, "the rotation is baked");
            List<Vector3> baked = WorldPoints(group);
            for (int i = 0; i < before.Count; ++i)
                Near(before[i], baked[i], kPointTolerance, "baked point " + i);
            Near(2f * width, group.GetMembers()[0].spline.GetShape().outlineWidth, 1e-5f, "outlines take the scale");

            pivot.mode = PivotMode.MemberCenters;
            pivot.ApplyMode();
            List<Vector3> centred = WorldPoints(group);
            for (int i = 0; i < before.Count; ++i)
                Near(before[i], centred[i], kPointTolerance, "centred point " + i);
        }
    }
}
