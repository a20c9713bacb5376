// Box operations on AABB and MinMaxAABB: corners, distance, containment, union and transforms.
#include "Runtime/Core/Math/AABB.h"

#include <cmath>

#include "Runtime/Core/Math/Rotations.h"

namespace {
// Computes on boxes by two routes. The matrix and rotation transforms move the centre as a point
// and get the new extents from absolute matrix terms, without visiting corners. AABBEncapsulate
// and TransformAABBSlow gather a minimum and a maximum instead and turn them back into centre and
// half extents through this helper. The functions share no state and write only to their results
// or to the box or array passed in.
AABB FromMinMax(const Vector3f& min, const Vector3f& max)
{
    return AABB((min + max) * 0.5f, (max - min) * 0.5f);
}

// Expects a centre already transformed. Absolute values add up the reach of each box axis along
// each new axis: a turn of 45 degrees about z takes extents (1, 1, 1) to about (1.414, 1.414, 1).
AABB RotateExtents(const Matrix3x3f& r, const Vector3f& center, const Vector3f& extent)
{
    Vector3f newExtent;
    for (int i = 0; i < 3; ++i)
        newExtent[i] = (std::fabs(r.Get(i, 0)) * extent.x + std::fabs(r.Get(i, 1)) * extent.y) +
                       std::fabs(r.Get(i, 2)) * extent.z;
    return AABB(center, newExtent);
}
}

float SqrDistancePointAABB(const Vector3f& p, const AABB& box)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float d = p[i] - box.m_Center[i];
        float e = box.m_Extent[i];
        // On an axis with centre 0 and extent 1, p at 3 gives d = 3 and adds (3 - 1) squared, 4.
        // Between -e and e the axis adds nothing.
        if (d < -e)
            sum += (d + e) * (d + e);
        else if (d > e)
            sum += (d - e) * (d - e);
    }
    return sum;
}

void GetAABBCorners(const AABB& box, Vector3f corners[8])
{
    for (int i = 0; i < 8; ++i) {
        Vector3f offset((i & 1) ? box.m_Extent.x : -box.m_Extent.x, (i & 2) ? box.m_Extent.y : -box.m_Extent.y,
                        (i & 4) ? box.m_Extent.z : -box.m_Extent.z);
        corners[i] = box.m_Center + offset;
    }
}

void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f corners[8])
{
    const Vector3f& lo = box.m_Min;
    const Vector3f& hi = box.m_Max;
    corners[0] = Vector3f(lo.x, lo.y, lo.z);
    corners[1] = Vector3f(hi.x, lo.y, lo.z);
    corners[2] = Vector3f(hi.x, hi.y, lo.z);
    corners[3] = Vector3f(lo.x, hi.y, lo.z);
    corners[4] = Vector3f(lo.x, lo.y, hi.z);
    corners[5] = Vector3f(hi.x, lo.y, hi.z);
    corners[6] = Vector3f(hi.x, hi.y, hi.z);
    corners[7] = Vector3f(lo.x, hi.y, hi.z);
}

bool AABBContainsPoint(const AABB& box, const Vector3f& p)
{
    for (int i = 0; i < 3; ++i) {
        // Written as a negated "inside" test, so a NaN coordinate counts as outside.
        if (!(box.m_Center[i] - box.m_Extent[i] <= p[i] && p[i] <= box.m_Center[i] + box.m_Extent[i]))
            return false;
    }
    return true;
}

void AABBEncapsulate(AABB& box, const Vector3f& p)
{
    Vector3f min = Min(box.GetMin(), p);
    Vector3f max = Max(box.GetMax(), p);
    box = FromMinMax(min, max);
}

MinMaxAABB MinMaxAABBUnion(const MinMaxAABB& a, const MinMaxAABB& b)
{
    MinMaxAABB result;
    // IsEmpty needs only one bound to be infinite. An empty box is therefore left out rather than
    // copied, and the result keeps its default empty state if both are empty.
    if (!a.IsEmpty())
        result = a;
    if (b.IsEmpty())
        return result;
    result.Encapsulate(b.m_Max);
    result.Encapsulate(b.m_Min);
    return result;
}

AABB TransformAABB(const AABB& box, const Matrix4x4f& m)
{
    Vector3f extent;
    for (int i = 0; i < 3; ++i)
        extent[i] = (std::fabs(m.Get(i, 0) * box.m_Extent.x) + std::fabs(m.Get(i, 1) * box.m_Extent.y)) +
                    std::fabs(m.Get(i, 2) * box.m_Extent.z);
    return AABB(m.MultiplyPoint3(box.m_Center), extent);
}

AABB TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f r;
    QuaternionToMatrix(rotation, r);
    return RotateExtents(r, r.MultiplyVector3(box.m_Center) + position, box.m_Extent);
}

// Undoes the rotation overload of TransformAABB in reverse order: the position is subtracted
// first, then the conjugate turns back. The conjugate is the inverse only for a unit quaternion.
AABB InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f r;
    QuaternionToMatrix(Conjugate(rotation), r);
    return RotateExtents(r, r.MultiplyVector3(box.m_Center - position), box.m_Extent);
}

AABB TransformAABBSlow(const AABB& box, const Matrix4x4f& m)
{
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    // Starts empty, so the first corner sets both bounds.
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(m.MultiplyPoint3(corner));
    return FromMinMax(bounds.m_Min, bounds.m_Max);
}
