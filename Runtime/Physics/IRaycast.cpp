// The box helpers of the batch raycast.
#include "Runtime/Physics/IRaycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/Intersection.h"

// Reduces a batch of segments to one enclosing min/max box and tests such a box against a list of
// AABBs, stopping at the first one it touches.
void BoundsOfSegments(const std::vector<RaycastSegment>& segments, Vector3f& min, Vector3f& max)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // Starting inverted lets the first point replace both corners.
    min = Vector3f(infinity, infinity, infinity);
    max = Vector3f(-infinity, -infinity, -infinity);
    for (const RaycastSegment& segment : segments)
        for (const Vector3f* point : {&segment.start, &segment.end})
        {
            min = Vector3f(std::min(min.x, point->x), std::min(min.y, point->y), std::min(min.z, point->z));
            max = Vector3f(std::max(max.x, point->x), std::max(max.y, point->y), std::max(max.z, point->z));
        }
}

bool BoxIntersectsAnyBox(const Vector3f& min, const Vector3f& max, const AABB* boxes, int count)
{
    Vector3f half = (max - min) * 0.5f;
    // AABB takes centre and extent: corners x = 0 and x = 4 give centre 2, extent 2. With the
    // corners swapped, half is -2, yet fabs keeps the extent at 2.
    AABB box(min + half, Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
    for (int i = 0; i < count; ++i)
        if (IntersectAABBAABBInclusive(box, boxes[i]))
            return true;
    return false;
}
