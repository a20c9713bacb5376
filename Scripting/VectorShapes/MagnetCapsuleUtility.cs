// Capsule geometry of a magnet: distances that leave out the capsule's straight part, so that a
// capsule weighs points like a sphere, and weights that fade along the capsule's axis.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class MagnetCapsuleUtility
    {
        public const string kNoInnerCollider = "Magnet: there is no inner collider to measure the axis distance with";

        /// The point, turned by q about the inner collider's centre, pulled along the local y axis
        /// onto the middle of its straight part; unchanged for a sphere or a capsule no longer than
        /// its width. Raises an invalid-operation error without an inner collider.
        public static Vector3 CollapseToAxis(ShapeMagnet magnet, Vector3 point, Quaternion rotation)
        {
            Collider inner = magnet.GetInnerCollider();
            if (inner == null)
                throw new InvalidOperationException(kNoInnerCollider);
            return CollapseOnto(inner, point, rotation);
        }

        /// CollapseToAxis on a given collider. The outer and inner capsules of a magnet share one
        /// straight part, so either gives the same point.
        public static Vector3 CollapseOnto(Collider collider, Vector3 point, Quaternion rotation)
        {
            float h = 0f, r;
            var capsule = collider as CapsuleCollider;
            if (capsule != null)
            {
                h = capsule.height;
                r = capsule.radius;
            }
            else
            {
                r = ((SphereCollider)collider).radius;
            }
            if (2f * r >= h)
                return point;
            Vector3 c = collider.bounds.center;
            Vector3 turned = rotation * (point - c) + c;
            float half = h / 2f - r;
            float cy = c.y;
            if (half >= Mathf.Abs(turned.y - cy))
                return new Vector3(turned.x, cy, turned.z);
            return new Vector3(turned.x, cy < turned.y ? turned.y - half : turned.y + half, turned.z);
        }

        public static float CollapsedDistance(ShapeMagnet magnet, Vector3 reference, Vector3 point, Quaternion rotation)
        {
            return Vector3.Distance(CollapseToAxis(magnet, point, rotation), reference);
        }

        /// On a capsule whose local centre is off its object's origin along y, the three weights
        /// fade from farWeight at the axis end away from the origin to nearWeight at the end near
        /// it, held beyond the ends; otherwise they stay.
        public static void AxisWeights(Collider collider, Vector3 position, Vector3 inHandle, Vector3 outHandle,
                                       ref float positionWeight, ref float inHandleWeight, ref float outHandleWeight,
                                       float farWeight, float nearWeight, Quaternion rotation)
        {
            var capsule = collider as CapsuleCollider;
            if (capsule == null)
                return;
            float centreY = capsule.center.y;
            if (centreY == 0f)
                return;
            Vector3 c = capsule.bounds.center;
            float half = capsule.height / 2f - capsule.radius;
            float far = centreY > 0f ? c.y + half : c.y - half;
            float near = centreY > 0f ? c.y - half : c.y + half;
            positionWeight = WeightAt(position, c, far, near, farWeight, nearWeight, rotation);
            inHandleWeight = WeightAt(inHandle, c, far, near, farWeight, nearWeight, rotation);
            outHandleWeight = WeightAt(outHandle, c, far, near, farWeight, nearWeight, rotation);
        }

        static float WeightAt(Vector3 point, Vector3 c, float far, float near, float farWeight, float nearWeight, Quaternion rotation)
        {
            float y = (rotation * (point - c) + c).y;
            return Mathf.Lerp(farWeight, nearWeight, Mathf.InverseLerp(far, near, y));
        }
    }
}
