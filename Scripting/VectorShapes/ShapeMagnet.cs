// Bends the splines of one shape group with a collider. At set-up the magnet records the control
// points of the group's splines inside its outer collider, each with weights (1 inside the inner
// collider, falling to 0 at the outer radius); afterwards, whenever the collider moves, turns or
// is rescaled, every recorded point follows at its weights (a point several magnets hold takes
// the average of their proposals) and the changed shapes are refreshed through their group.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapeMagnet : MonoBehaviour, IShapeGroupHolder
    {
        const string kNoGroupStart = "Shape magnet '";
        const string kNoGroupEnd = "' has no shape group above it; it bends nothing";
        const string kNoOuterCollider = "Shape magnet: no collider of its kind on the magnet's object; nothing is captured";
        public const string kActiveIcon = "ShapeMagnetActive";
        public const string kSelectedIcon = "ShapeMagnetSelected";
        public const string kInactiveIcon = "ShapeMagnetInactive";
        static readonly Color kPointOutside = new Color(0f, 0f, 0f, 1f);
        const float kPointAlpha = 0.2f;

        /// The size of the point gizmos.
        public static float gizmoPointSize = 1f;

        public MagnetPointRecord[] affectedPoints = new MagnetPointRecord[0];
        public ShapeGroup group;
        public ShapeGroup previousGroup;
        public GameObject innerColliderObject;
        /// Every spline of the group examined by the last capture.
        [System.NonSerialized]
        public ISpline[] affectedSplines = new ISpline[0];
        public MagnetColliderKind colliderKind = MagnetColliderKind.Sphere;
        public bool groupActiveCache;
        public float innerRadiusPercent = 50f;
        /// Capsule magnets only: the weights start from a gradient along the capsule's axis.
        public bool axisGradient;
        /// The weight at the axis end away from the magnet's origin.
        public float axisGradientStart = 0.2f;
        /// The weight at the axis end near the magnet's origin.
        public float axisGradientEnd = 1f;
        public bool drawIcon = true;
        public bool drawPoints = true;
        /// The collider moved, turned or was rescaled since the previous frame.
        public bool changed;
        public Quaternion restRotation = new Quaternion(0f, 0f, 0f, 0f);
        public Vector3 restCenter;
        public Vector3 restScale;
        public bool innerColliderDirty;
        public Vector3 lastScale;
        public Vector3 lastCenter;
        public Quaternion lastRotation = Quaternion.identity;
        /// Recompute the influences at the next update although the magnet did not move.
        public bool forceUpdate;

        void Start()
        {
            Initialize();
        }

        void OnDrawGizmos()
        {
            DrawGizmos(kActiveIcon, kInactiveIcon);
        }

        void OnDrawGizmosSelected()
        {
            DrawGizmos(kSelectedIcon, kInactiveIcon);
        }

        public bool GetChanged()
        {
            return changed;
        }

        public void SetChanged(bool value)
        {
            changed = value;
        }

        // ---- The group and its shared flags ----

        public bool FindGroup()
        {
            if (group != null)
                return true;
            group = SceneUtility.FindGroupInParents(gameObject);
            return group != null;
        }

        public ShapeGroup GetGroup()
        {
            return FindGroup() ? group : null;
        }

        public void SetGroup(ShapeGroup value)
        {
            if (value == group)
                return;
            previousGroup = group;
            group = value;
            RegisterGroupMagnets();
        }

        public bool GetGroupActive()
        {
            ShapeGroup owner = GetGroup();
            if (owner == null)
                return false;
            groupActiveCache = owner.GetMagnetFlags().active;
            return groupActiveCache;
        }

        public void SetGroupActive(bool value)
        {
            ShapeGroup owner = GetGroup();
            if (owner == null)
                return;
            owner.GetMagnetFlags().active = value;
            groupActiveCache = value;
        }

        public bool GetShowPoints()
        {
            return GetGroup().GetMagnetFlags().showPoints;
        }

        public void SetShowPoints(bool value)
        {
            GetGroup().GetMagnetFlags().showPoints = value;
        }

        public bool GetSpareFlag()
        {
            return GetGroup().GetMagnetFlags().spareFlag;
        }

        public void SetSpareFlag(bool value)
        {
            GetGroup().GetMagnetFlags().spareFlag = value;
        }

        public bool GetNormalizeWeights()
        {
            return GetGroup().GetMagnetFlags().normalizeWeights;
        }

        public void SetNormalizeWeights(bool value)
        {
            GetGroup().GetMagnetFlags().normalizeWeights = value;
        }

        /// Adds every magnet of the scene whose group is this one's to the group's magnet list.
        public void RegisterGroupMagnets()
        {
            if (!FindGroup())
                return;
            List<ShapeMagnet> magnets = group.GetMagnets();
            foreach (ShapeMagnet magnet in FindObjectsOfType(typeof(ShapeMagnet)))
            {
                if (magnet.GetGroup() == group && !magnets.Contains(magnet))
                    magnets.Add(magnet);
            }
        }

        // ---- The colliders ----

        public Collider GetOuterCollider()
        {
            return colliderKind != MagnetColliderKind.Sphere ? (Collider)GetOuterCapsule() : GetOuterSphere();
        }

        public Collider GetInnerCollider()
        {
            return colliderKind == MagnetColliderKind.Capsule ? (Collider)GetInnerCapsule() : GetInnerSphere();
        }

        public SphereCollider GetOuterSphere()
        {
            return GetComponent<SphereCollider>();
        }

        public CapsuleCollider GetOuterCapsule()
        {
            return GetComponent<CapsuleCollider>();
        }

        public SphereCollider GetInnerSphere()
        {
            return innerColliderObject != null ? innerColliderObject.GetComponent<SphereCollider>() : null;
        }

        public CapsuleCollider GetInnerCapsule()
        {
            return innerColliderObject != null ? innerColliderObject.GetComponent<CapsuleCollider>() : null;
        }

        public bool IsSphere()
        {
            return colliderKind == MagnetColliderKind.Sphere;
        }

        public float GetRadius()
        {
            return RadiusOf(GetOuterCollider());
        }

        /// The radius of a sphere or capsule collider; 0 for anything else.
        static float RadiusOf(Collider collider)
        {
            var sphere = collider as SphereCollider;
            if (sphere != null)
                return sphere.radius;
            var capsule = collider as CapsuleCollider;
            return capsule != null ? capsule.radius : 0f;
        }

        /// Both of the magnet's own colliders.
        public void SetRadius(float radius)
        {
            SphereCollider sphere = GetOuterSphere();
            if (sphere != null)
                sphere.radius = radius;
            CapsuleCollider capsule = GetOuterCapsule();
            if (capsule != null)
                capsule.radius = radius;
        }

        public float GetHeight()
        {
            CapsuleCollider capsule = GetOuterCapsule();
            return capsule != null ? capsule.height : 0f;
        }

        public void SetHeight(float height)
        {
            CapsuleCollider capsule = GetOuterCapsule();
            if (capsule != null)
                capsule.height = height;
        }

        Vector3 GetCenter()
        {
            Collider outer = GetOuterCollider();
            var capsule = outer as CapsuleCollider;
            if (capsule != null)
                return capsule.center;
            var sphere = outer as SphereCollider;
            return sphere != null ? sphere.center : Vector3.zero;
        }

        void SetCenter(Vector3 center)
        {
            Collider outer = GetOuterCollider();
            var capsule = outer as CapsuleCollider;
            if (capsule != null)
                capsule.center = center;
            var sphere = outer as SphereCollider;
            if (sphere != null)
                sphere.center = center;
        }

        public float GetCenterX() { return GetCenter().x; }
        public float GetCenterY() { return GetCenter().y; }
        public float GetCenterZ() { return GetCenter().z; }

        public void SetCenterX(float x)
        {
            Vector3 c = GetCenter();
            SetCenter(new Vector3(x, c.y, c.z));
        }

        public void SetCenterY(float y)
        {
            Vector3 c = GetCenter();
            SetCenter(new Vector3(c.x, y, c.z));
        }

        public void SetCenterZ(float z)
        {
            Vector3 c = GetCenter();
            SetCenter(new Vector3(c.x, c.y, z));
        }

        /// The own capsule's axis: 0 x, 1 y, 2 z; any other value reads and writes as 0.
        public int GetDirection()
        {
            CapsuleCollider capsule = GetOuterCapsule();
            int direction = capsule != null ? capsule.direction : 0;
            return direction >= 0 && direction <= 2 ? direction : 0;
        }

        public void SetDirection(int direction)
        {
            CapsuleCollider capsule = GetOuterCapsule();
            if (capsule != null)
                capsule.direction = direction >= 0 && direction <= 2 ? direction : 0;
        }

        public float GetInnerRadius()
        {
            return RadiusOf(GetInnerCollider());
        }

        // ---- Set-up and capture ----

        public void Initialize()
        {
            ShapeGroup owner = GetGroup();
            if (owner == null)
                return;
            RegisterGroupMagnets();
            MagnetColliderUtility.Refresh(this);
            owner.SetUpMagnets();
            if (owner.GetMagnetFlags().normalizeWeights)
                NormalizeWeights();
        }

        /// Records the rest pose (the outer collider's centre, the rotation and the scale) and
        /// captures the group's points again.
        public void Rebuild()
        {
            ShapeGroup owner = GetGroup();
            if (owner == null)
            {
                Debug.Log(kNoGroupStart + gameObject.name + kNoGroupEnd);
                return;
            }
            owner.Rebuild();
            Collider outer = GetOuterCollider();
            if (outer == null)
            {
                Debug.Log(kNoOuterCollider);
                return;
            }
            restCenter = outer.bounds.center;
            restRotation = transform.rotation;
            restScale = transform.localScale;
            CollectPoints();
        }

        public void CollectPoints()
        {
            affectedSplines = null;
            MagnetPointRecord.RemoveMagnetFromRecords(this, affectedPoints);
            var splines = new List<ISpline>();
            var points = new List<MagnetPointRecord>();
            foreach (GroupMemberRecord member in group.GetMembers())
            {
                if (member == null || member.spline == null || member.spline.GetShape() == null)
                    continue;
                ISpline spline = member.spline;
                for (int i = 0; i < spline.GetPointCount(); ++i)
                {
                    AddPointIfAffected(points, spline, i);
                    if (!splines.Contains(spline))
                        splines.Add(spline);
                }
            }
            affectedSplines = splines.ToArray();
            affectedPoints = points.ToArray();
        }

        /// Captures the control point when it lies inside the outer collider. Without an inner
        /// collider every point counts as outside it, with an inner radius of 0.
        public void AddPointIfAffected(List<MagnetPointRecord> points, ISpline spline, int index)
        {
            if (!MagnetColliderUtility.IsSplinePointInOuter(this, spline, index))
                return;
            float wPos = 1f, wIn = 1f, wOut = 1f;
            ISplinePoint point = spline.GetPoint(index);
            Vector3 p = point.GetWorldPosition();
            Vector3 a = point.GetInCtrlWorldPosition();
            Vector3 b = point.GetOutCtrlWorldPosition();
            Collider outer = GetOuterCollider();
            Quaternion inverse = Quaternion.Inverse(transform.rotation);
            if (axisGradient)
                MagnetCapsuleUtility.AxisWeights(outer, p, a, b, ref wPos, ref wIn, ref wOut, axisGradientStart, axisGradientEnd, inverse);
            Collider inner = GetInnerCollider();
            if (inner == null || !MagnetColliderUtility.IsPointInCollider(this, inner, p))
            {
                float outerRadius = GetRadius();
                float innerRadius = inner != null ? GetInnerRadius() : 0f;
                Vector3 c = outer.bounds.center;
                wPos *= Falloff(outerRadius, innerRadius, c, p, inner, outer, inverse);
                if (inner == null || !inner.bounds.Contains(a))
                    wIn *= Falloff(outerRadius, innerRadius, c, a, inner, outer, inverse);
                if (inner == null || !inner.bounds.Contains(b))
                    wOut *= Falloff(outerRadius, innerRadius, c, b, inner, outer, inverse);
            }
            points.Add(MagnetPointRecord.Attach(this, spline, index, wPos, wIn, wOut, p, a, b, restCenter));
        }

        /// 1 at the inner radius, 0 at the outer one, by the distance from the centre to the point's
        /// nearest place on the axis.
        float Falloff(float outerRadius, float innerRadius, Vector3 c, Vector3 x, Collider inner, Collider outer, Quaternion inverse)
        {
            float d = inner != null ? MagnetCapsuleUtility.CollapsedDistance(this, c, x, inverse)
                                    : Vector3.Distance(MagnetCapsuleUtility.CollapseOnto(outer, x, inverse), c);
            return Mathf.InverseLerp(outerRadius, innerRadius, d);
        }

        /// For every record the group's magnets hold: full weights when its position weights sum
        /// below the number of its influences (two or more); scaled to that number when they sum
        /// above 1.
        public void NormalizeWeights()
        {
            foreach (MagnetPointRecord record in MagnetPointRecord.CollectRecords(GetGroup()))
            {
                MagnetInfluence[] influences = record.influences;
                if (influences == null)
                    continue;
                float sumPosition = 0f, sumIn = 0f, sumOut = 0f;
                int n = 0;
                foreach (MagnetInfluence influence in influences)
                {
                    if (influence == null)
                        continue;
                    sumPosition += influence.positionWeight;
                    sumIn += influence.inHandleWeight;
                    sumOut += influence.outHandleWeight;
                    ++n;
                }
                if (sumPosition < n && n >= 2)
                {
                    foreach (MagnetInfluence influence in influences)
                    {
                        if (influence != null)
                            influence.positionWeight = influence.inHandleWeight = influence.outHandleWeight = 1f;
                    }
                }
                else if (sumPosition > 1f)
                {
                    foreach (MagnetInfluence influence in influences)
                    {
                        if (influence == null)
                            continue;
                        influence.positionWeight *= n / sumPosition;
                        influence.inHandleWeight *= n / sumIn;
                        influence.outHandleWeight *= n / sumOut;
                    }
                }
            }
        }

        // ---- Each frame ----

        void Update()
        {
            UpdateMagnet();
        }

        /// The change detection and deformation of one frame. A magnet without its outer collider
        /// skips the frame.
        public void UpdateMagnet()
        {
            if (!GetGroupActive())
                return;
            Collider outer = GetOuterCollider();
            if (outer == null)
                return;
            Vector3 scale = transform.localScale;
            Vector3 center = outer.bounds.center;
            Quaternion rotation = transform.rotation;
            changed = !(Same(scale, lastScale) && Same(center, lastCenter) && Same(rotation, lastRotation));
            if (!changed && !forceUpdate)
                return;
            Vector3 scaleChange = scale - restScale;
            Vector3 move = center - restCenter;
            if (affectedPoints == null)
                Rebuild();
            if (affectedPoints == null)
                return;
            group.MarkMagnetsForUpdate();
            foreach (MagnetPointRecord record in affectedPoints)
            {
                if (record != null)
                    MagnetDeformUtility.DeformInfluence(this, record, move, scaleChange);
            }
            forceUpdate = false;
            if (!changed)
                return;
            WriteBackPoints();
            MarkSplinesChanged();
            lastScale = scale;
            lastCenter = center;
            lastRotation = rotation;
        }

        static bool Same(Vector3 a, Vector3 b)
        {
            return a.x == b.x && a.y == b.y && a.z == b.z;
        }

        static bool Same(Quaternion a, Quaternion b)
        {
            return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
        }

        /// Writes every moved record to its spline and marks the spline changed. Records shared
        /// with a magnet set up later hold that magnet's wrapper of the shape, so this magnet's
        /// own wrapper of the shape is marked too.
        public void WriteBackPoints()
        {
            if (affectedPoints == null)
                return;
            foreach (MagnetPointRecord record in affectedPoints)
            {
                if (record == null || !record.moved)
                    continue;
                MagnetDeformUtility.ApplyToSpline(record);
                ISpline spline = record.GetSpline();
                if (spline != null)
                {
                    spline.SetMagnetChanged(true);
                    ISpline own = OwnSplineOf(spline);
                    if (own != null)
                        own.SetMagnetChanged(true);
                }
                record.moved = false;
            }
        }

        ISpline OwnSplineOf(ISpline spline)
        {
            if (affectedSplines == null)
                return null;
            long shapeId = spline.GetShapeId();
            foreach (ISpline own in affectedSplines)
            {
                if (own != null && own.GetShapeId() == shapeId)
                    return own;
            }
            return null;
        }

        /// Flags the changed shapes for the group's flagged refresh and asks for one.
        public void MarkSplinesChanged()
        {
            if (affectedSplines != null)
            {
                foreach (ISpline spline in affectedSplines)
                {
                    if (spline != null && spline.GetMagnetChanged())
                        spline.SetGroupRefreshFlag(true);
                }
            }
            group.RequestFlaggedRefresh();
        }

        // ---- Gizmos ----

        public void DrawGizmos(string activeIcon, string inactiveIcon)
        {
            IGizmoLines sink = VectorShape.GetGizmoLines();
            if (drawIcon)
                sink.DrawIcon(transform.position, GetGroupActive() ? activeIcon : inactiveIcon);
            ShapeGroup owner = GetGroup();
            if (owner != null && owner.GetMagnetFlags().showPoints && drawPoints)
                DrawPointGizmos();
        }

        /// A solid sphere coloured by its weight at each point with a weight, a black wire sphere
        /// of half the size where this magnet proposes each point of weight 0.
        public void DrawPointGizmos()
        {
            if (affectedPoints == null)
                return;
            IGizmoLines sink = VectorShape.GetGizmoLines();
            float size = gizmoPointSize;
            foreach (MagnetPointRecord record in affectedPoints)
            {
                if (record == null)
                    continue;
                MagnetInfluence influence = record.GetInfluence(this);
                if (influence == null)
                    continue;
                float w = influence.positionWeight;
                if (w > 0f)
                {
                    sink.SetColor(new Color(w, 0f, 1f - w, kPointAlpha));
                    sink.DrawSphere(record.GetSpline().GetPoint(record.pointIndex).GetWorldPosition(), size);
                }
                else
                {
                    sink.SetColor(kPointOutside);
                    sink.DrawWireSphere(influence.resultPosition, size / 2f);
                }
            }
        }
    }
}
