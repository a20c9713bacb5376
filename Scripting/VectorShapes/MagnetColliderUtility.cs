// A magnet's two trigger volumes: the outer collider on its own object and a smaller inner one
// on a child, both a sphere and a capsule of which the magnet's kind is enabled, on kinematic
// bodies without gravity. Keeps them in step with the magnet's settings and answers whether a
// point lies inside one.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class MagnetColliderUtility
    {
        /// The name of a magnet's inner object among its children.
        public const string kInnerObjectName = "MagnetInner";
        const float kPercent = 100f;

        public static void Refresh(ShapeMagnet magnet)
        {
            SyncColliders(magnet);
            ResizeIfDirty(magnet);
            ResizeInner(magnet);
        }

        /// Enables the pair of the magnet's kind on both objects and the other pair not, copies the
        /// centres to the inner colliders, and makes both objects' colliders when the magnet has
        /// none of its kind. Inner colliders that are missing are left out.
        public static void SyncColliders(ShapeMagnet magnet)
        {
            bool capsuleKind = magnet.colliderKind != MagnetColliderKind.Sphere;
            CapsuleCollider capsule = magnet.GetOuterCapsule();
            SphereCollider sphere = magnet.GetOuterSphere();
            CapsuleCollider innerCapsule = magnet.GetInnerCapsule();
            SphereCollider innerSphere = magnet.GetInnerSphere();
            if (capsule != null)
            {
                magnet.innerColliderDirty = true;
                capsule.enabled = capsuleKind;
                if (innerCapsule != null)
                    innerCapsule.enabled = capsule.enabled;
            }
            if (sphere != null)
            {
                magnet.innerColliderDirty = true;
                sphere.enabled = !capsuleKind;
                if (innerSphere != null)
                    innerSphere.enabled = sphere.enabled;
            }
            if (sphere != null && innerSphere != null)
                innerSphere.center = sphere.center;
            if (capsule != null && innerCapsule != null)
                innerCapsule.center = capsule.center;
            if (magnet.GetOuterCollider() == null)
            {
                AddTriggerBody(magnet.gameObject);
                EnsureInnerObject(magnet);
            }
        }

        public static void ResizeIfDirty(ShapeMagnet magnet)
        {
            if (!magnet.innerColliderDirty)
                return;
            magnet.innerColliderDirty = false;
            if (magnet.GetOuterCollider() != null)
                ResizeInner(magnet);
        }

        /// Inner radii are the outer ones times the magnet's percentage; the inner capsule keeps
        /// the outer one's axis and straight part.
        public static void ResizeInner(ShapeMagnet magnet)
        {
            if (magnet.GetOuterCollider() == null)
                return;
            float share = magnet.innerRadiusPercent / kPercent;
            CapsuleCollider capsule = magnet.GetOuterCapsule();
            CapsuleCollider innerCapsule = magnet.GetInnerCapsule();
            if (capsule != null && innerCapsule != null)
            {
                innerCapsule.radius = capsule.radius * share;
                innerCapsule.direction = capsule.direction;
                innerCapsule.height = capsule.height - 2f * (capsule.radius - innerCapsule.radius);
            }
            SphereCollider sphere = magnet.GetOuterSphere();
            SphereCollider innerSphere = magnet.GetInnerSphere();
            if (sphere != null && innerSphere != null)
                innerSphere.radius = sphere.radius * share;
        }

        /// A sphere and a capsule trigger and a kinematic body that ignores gravity.
        public static void AddTriggerBody(GameObject target)
        {
            target.AddComponent<SphereCollider>().isTrigger = true;
            target.AddComponent<CapsuleCollider>().isTrigger = true;
            Rigidbody body = target.AddComponent<Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
        }

        public static void EnsureInnerObject(ShapeMagnet magnet)
        {
            CreateInnerObject(magnet, ref magnet.innerColliderObject);
        }

        /// The inner object at the magnet's pose, parented to it, in the slot unless the slot holds
        /// a live object.
        public static void CreateInnerObject(ShapeMagnet magnet, ref GameObject slot)
        {
            if (slot != null)
                return;
            var inner = new GameObject(kInnerObjectName);
            slot = inner;
            Transform own = magnet.transform;
            inner.transform.position = own.position;
            inner.transform.rotation = own.rotation;
            inner.transform.parent = own;
            AddTriggerBody(inner);
        }

        public static void SetColliderDepth(ShapeMagnet magnet, float z)
        {
            SetSphereDepth(magnet, z);
            SetCapsuleDepth(magnet, z);
        }

        public static void SetSphereDepth(ShapeMagnet magnet, float z)
        {
            SphereCollider sphere = magnet.GetOuterSphere();
            if (sphere == null)
                return;
            Vector3 center = sphere.center;
            sphere.center = new Vector3(center.x, center.y, z);
            SphereCollider inner = magnet.GetInnerSphere();
            if (inner != null)
                inner.center = sphere.center;
        }

        public static void SetCapsuleDepth(ShapeMagnet magnet, float z)
        {
            CapsuleCollider capsule = magnet.GetOuterCapsule();
            if (capsule == null)
                return;
            Vector3 center = capsule.center;
            capsule.center = new Vector3(center.x, center.y, z);
            CapsuleCollider inner = magnet.GetInnerCapsule();
            if (inner != null)
                inner.center = capsule.center;
        }

        /// Inside the collider's world bounds and, in the magnet's local space about the outer
        /// collider's centre, inside its sphere, or its capsule along the local y axis. A missing
        /// collider holds nothing.
        public static bool IsPointInCollider(ShapeMagnet magnet, Collider collider, Vector3 point)
        {
            if (collider == null || !collider.bounds.Contains(point))
                return false;
            Collider outer = magnet.GetOuterCollider();
            Transform own = magnet.transform;
            Vector3 local = own.InverseTransformPoint(point);
            Vector3 center = own.InverseTransformPoint((outer != null ? outer : collider).bounds.center);
            if (magnet.colliderKind == MagnetColliderKind.Sphere)
                return Vector3.Distance(local, center) <= ((SphereCollider)collider).radius;
            var capsule = (CapsuleCollider)collider;
            float r = capsule.radius;
            if (r < Mathf.Abs(local.x - center.x))
                return false;
            float half = capsule.height / 2f - r;
            if (!(half > 0f))
                return Vector3.Distance(local, center) <= r;
            float low = center.y - half;
            float high = center.y + half;
            if (low <= local.y && local.y <= high)
                return true;
            Vector3 end = new Vector3(center.x, local.y > center.y ? high : low, center.z);
            return Vector3.Distance(local, end) <= r;
        }

        public static bool IsSplinePointInCollider(ShapeMagnet magnet, Collider collider, ISpline spline, int index)
        {
            return IsPointInCollider(magnet, collider, spline.GetPoint(index).GetWorldPosition());
        }

        public static bool IsSplinePointInOuter(ShapeMagnet magnet, ISpline spline, int index)
        {
            return IsSplinePointInCollider(magnet, magnet.GetOuterCollider(), spline, index);
        }

        public static bool IsSplinePointInInner(ShapeMagnet magnet, ISpline spline, int index)
        {
            return IsSplinePointInCollider(magnet, magnet.GetInnerCollider(), spline, index);
        }

        public static bool IsPointInOuter(ShapeMagnet magnet, Vector3 point)
        {
            return IsPointInCollider(magnet, magnet.GetOuterCollider(), point);
        }
    }
}
