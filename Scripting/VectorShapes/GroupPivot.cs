// Moves a shape group's pivot (the position of its object) without moving the drawing: the object
// moves and every member's control points, gradient and texture frames shift the opposite way.
// Marker objects are recognised by kMarkerText in their names.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class GroupPivot : MonoBehaviour, IShapeGroupHolder
    {
        public const string kMarkerText = "PivotMarker";
        const string kNoGroup = "Group pivot: the object has no shape group";
        const string kApplied = "Group pivot: applied ";
        const float kGizmoFraction = 0.1f;
        const int kGradientFill = 2;

        public Transform marker;
        public ShapeGroup group;
        public PivotMode mode = PivotMode.GroupCenter;
        public Vector3 storedPosition;
        public bool keepWorldPlacement = true;
        public bool destroyMarkers = true;
        public bool detachChildren = true;
        public float gizmoSize;

        public ShapeGroup GetGroup()
        {
            if (group == null)
                group = GetComponent<ShapeGroup>();
            return group;
        }

        public void SetGroup(ShapeGroup value)
        {
            group = value;
        }

        public bool EnsureGroup()
        {
            if (GetGroup() == null)
            {
                Debug.Log(kNoGroup + " (" + gameObject.name + ")");
                return false;
            }
            group.Rebuild();
            return true;
        }

        public bool PrepareGroup()
        {
            return EnsureGroup();
        }

        public static bool IsMarker(Transform transform)
        {
            return transform != null && transform.gameObject.name.Contains(kMarkerText);
        }

        public void RememberPosition()
        {
            storedPosition = transform.position;
            ShapeGroup own = GetGroup();
            if (own != null && own.bounds != null)
                gizmoSize = Vector3.Distance(own.bounds[0], own.center) * kGizmoFraction;
        }

        public void ApplyMode()
        {
            switch (mode)
            {
            case PivotMode.GroupCenter:
                PivotToCenter();
                break;
            case PivotMode.MarkerObject:
                if (marker == null)
                    return;
                MovePivotTo(marker.position);
                break;
            case PivotMode.MemberCenters:
                CenterMemberPivots();
                break;
            case PivotMode.MarkerHierarchy:
                BuildPivotsFromMarkers();
                break;
            case PivotMode.StoredPosition:
                MovePivotTo(storedPosition);
                break;
            }
            if (GetGroup() != null)
                group.ComputeBounds();
            Debug.Log(kApplied + mode + " (" + gameObject.name + ")");
        }

        public void PivotToCenter()
        {
            if (!EnsureGroup())
                return;
            Vector3 c = group.center;
            if (!keepWorldPlacement)
            {
                transform.position = Vector3.zero;
                group.Rebuild();
            }
            Vector3 d = transform.position - group.center;
            MoveContent(group, d, detachChildren);
            if (!keepWorldPlacement)
                return;
            transform.position = c;
            foreach (GroupMemberRecord record in group.GetMembers())
            {
                if (record == null || record.spline == null || record.spline.GetShape() == null)
                    continue;
                Transform memberTransform = record.spline.GetShape().transform;
                Vector3 p = memberTransform.position;
                memberTransform.position = new Vector3(p.x, p.y, record.worldPosition.z);
            }
        }

        public void MovePivotTo(Vector3 p)
        {
            if (!EnsureGroup())
                return;
            if (keepWorldPlacement)
            {
                MoveContent(group, transform.position - p, detachChildren);
                transform.position = new Vector3(p.x, p.y, transform.position.z);
                return;
            }
            MoveContent(group, p - transform.position, detachChildren);
        }

        public static void MoveContent(ShapeGroup group, Vector3 delta, bool detach)
        {
            if (!detach)
            {
                foreach (GroupMemberRecord record in group.GetMembers())
                    MoveMember(record, delta);
                group.Rebuild();
                return;
            }
            Transform own = group.transform;
            var kept = new List<Transform>();
            for (int i = 0; i < own.childCount; ++i)
                kept.Add(own.GetChild(i));
            foreach (Transform child in kept)
                child.parent = null;
            group.Rebuild();
            foreach (GroupMemberRecord record in group.GetMembers())
                MoveMember(record, delta);
            foreach (Transform child in kept)
            {
                child.parent = own;
                Vector3 p = child.position;
                child.position = new Vector3(p.x + delta.x, p.y + delta.y, p.z);
            }
            group.Rebuild();
        }

        public static void MoveMember(GroupMemberRecord record, Vector3 delta)
        {
            if (record == null || record.spline == null || record.spline.GetShape() == null)
                return;
            VectorShape shape = record.spline.GetShape();
            Transform shapeTransform = shape.transform;
            bool moveGradient = (int)record.spline.GetFillType() == kGradientFill || shape.outlineColorMode != 0;
            bool moveTextures = shape.texture1Mode != 0 || shape.texture2Mode != 0;
            MovePoints(record.spline, delta);
            if (moveGradient)
            {
                Vector3 local = shapeTransform.InverseTransformPoint(record.gradientWorldOffset + new Vector3(delta.x, delta.y, 0f));
                record.spline.GetFill().SetGradientOffset(new Vector2(local.x, local.y));
            }
            if (moveTextures)
            {
                Vector3 t1 = shapeTransform.InverseTransformPoint(new Vector3(record.texture1Offset.x + delta.x, record.texture1Offset.y + delta.y, 0f));
                Vector3 t2 = shapeTransform.InverseTransformPoint(new Vector3(record.texture2Offset.x + delta.x, record.texture2Offset.y + delta.y, 0f));
                shape.texture1Offset = new Vector2(t1.x, t1.y);
                shape.texture2Offset = new Vector2(t2.x, t2.y);
            }
            shape.Rebuild(true, true, true);
        }

        public static void MovePoints(ISpline spline, Vector3 delta)
        {
            VectorShape shape = spline.GetShape();
            for (int i = 0; i < shape.GetPointCount(); ++i)
                shape.SetPointWorldPosition(i, shape.GetPointWorldPosition(i) + delta);
        }

        public static Vector3 GetMeshCenter(ISpline spline)
        {
            GameObject owner = spline.GetGameObject();
            MeshFilter filter = owner.GetComponent<MeshFilter>();
            Mesh mesh = filter != null ? filter.sharedMesh : null;
            if (mesh == null)
                return Vector3.zero;
            Vector3 c = mesh.bounds.center;
            Vector3 s = owner.transform.lossyScale;
            return new Vector3(c.x * s.x, c.y * s.y, c.z * s.z);
        }

        public void CenterMemberPivots()
        {
            if (!EnsureGroup())
                return;
            foreach (GroupMemberRecord record in group.GetMembers())
            {
                if (record == null || record.spline == null || record.spline.GetShape() == null)
                    continue;
                Vector3 c = GetMeshCenter(record.spline);
                MoveMember(record, -c);
                if (keepWorldPlacement)
                {
                    Transform memberTransform = record.spline.GetShape().transform;
                    memberTransform.position = memberTransform.position + c;
                }
            }
        }

        public void BuildPivotsFromMarkers()
        {
            Transform own = transform;
            var direct = new List<Transform>();
            for (int i = 0; i < own.childCount; ++i)
                direct.Add(own.GetChild(i));
            foreach (Transform child in direct)
            {
                if (FindMarkedObject(child) == null)
                    EnsurePivotComponents(child.gameObject, null);
            }
            PivotMarkerNode tree = BuildMarkerTree(own);
            PivotMarkerNode.Process(tree, destroyMarkers);
            if (GetGroup() != null)
                group.Rebuild();
        }

        public static GameObject FindMarkedObject(Transform t)
        {
            foreach (Transform each in t.GetComponentsInSubtree<Transform>(true))
            {
                if (IsMarker(each))
                    return each.gameObject;
            }
            return null;
        }

        /// The tree of the markers below the root, each under the nearest marker above it (the
        /// root's node where there is none), children in the hierarchy's depth-first order.
        public static PivotMarkerNode BuildMarkerTree(Transform root)
        {
            var node = new PivotMarkerNode(root, null);
            // Each transform with the marker node its marked descendants go under; the walk keeps
            // its own stack, so a hierarchy of any depth is walked.
            var pending = new Stack<KeyValuePair<Transform, PivotMarkerNode>>();
            PushChildren(pending, root, node);
            while (pending.Count > 0)
            {
                KeyValuePair<Transform, PivotMarkerNode> at = pending.Pop();
                Transform child = at.Key;
                PivotMarkerNode next = at.Value;
                if (IsMarker(child))
                {
                    next = new PivotMarkerNode(child, at.Value);
                    at.Value.children.Add(next);
                }
                PushChildren(pending, child, next);
            }
            return node;
        }

        // Pushed last child first, so that the first child is walked next.
        static void PushChildren(Stack<KeyValuePair<Transform, PivotMarkerNode>> pending, Transform transform, PivotMarkerNode current)
        {
            for (int i = transform.childCount - 1; i >= 0; --i)
                pending.Push(new KeyValuePair<Transform, PivotMarkerNode>(transform.GetChild(i), current));
        }

        public static void EnsurePivotComponents(GameObject target, Transform markerTransform)
        {
            ShapeGroup targetGroup = target.GetComponent<ShapeGroup>();
            bool addedGroup = targetGroup == null;
            if (addedGroup)
                targetGroup = target.AddComponent<ShapeGroup>();
            targetGroup.Rebuild();
            GroupPivot pivot = target.GetComponent<GroupPivot>();
            bool addedPivot = pivot == null;
            if (addedPivot)
                pivot = target.AddComponent<GroupPivot>();
            pivot.group = targetGroup;
            if (markerTransform == null)
            {
                pivot.PivotToCenter();
            }
            else
            {
                pivot.marker = markerTransform;
                pivot.MovePivotTo(markerTransform.position);
            }
            if (addedGroup)
                SceneUtility.DestroyObject(targetGroup);
            if (addedPivot)
                SceneUtility.DestroyObject(pivot);
        }

        public void BakeTransforms()
        {
            if (!EnsureGroup())
                return;
            group.Rebuild();
            float s = transform.lossyScale.y;
            ResetTransforms(transform);
            foreach (GroupMemberRecord record in group.GetMembers())
            {
                if (record == null || record.spline == null || record.spline.GetShape() == null)
                    continue;
                ISpline spline = record.spline;
                for (int i = 0; i < spline.GetPointCount() && i < record.points.Length; ++i)
                {
                    ISplinePoint point = spline.GetPoint(i);
                    point.SetWorldPosition(record.points[i].position);
                    point.SetInCtrlWorldPosition(record.points[i].inCtrlPosition);
                    point.SetOutCtrlWorldPosition(record.points[i].outCtrlPosition);
                }
                if ((int)spline.GetFillType() == kGradientFill)
                {
                    ISplineFill fill = spline.GetFill();
                    fill.SetGradientScale(fill.GetGradientScale() * (1f / record.lossyScale.x));
                    fill.SetGradientAngle(fill.GetGradientAngle() - record.rotation.eulerAngles.z);
                    Vector3 local = spline.GetShape().transform.InverseTransformPoint(record.gradientWorldOffset);
                    fill.SetGradientOffset(new Vector2(local.x, local.y));
                }
                spline.GetShape().Rebuild(true, true, true);
            }
            GroupMemberOps.SetOutlineWidth(group.GetMembers(), s, true, true);
        }

        /// The root's scale and world rotation, and the local ones of everything below it, reset.
        public static void ResetTransforms(Transform root)
        {
            root.localScale = Vector3.one;
            root.rotation = Quaternion.identity;
            var pending = new Stack<Transform>();
            pending.Push(root);
            while (pending.Count > 0)
            {
                Transform parent = pending.Pop();
                for (int i = parent.childCount - 1; i >= 0; --i)
                {
                    Transform child = parent.GetChild(i);
                    child.localRotation = Quaternion.identity;
                    child.localScale = Vector3.one;
                    if (child.childCount > 0)
                        pending.Push(child);
                }
            }
        }
    }
}
