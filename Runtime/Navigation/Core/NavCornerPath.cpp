// The funnel over the portals of a polygon corridor.
#include "Runtime/Navigation/Core/NavCornerPath.h"

#include "Runtime/Navigation/Core/NavGeometry.h"
#include "Runtime/Navigation/Core/NavQueryPortals.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// A first portal this close to the start (squared, on x/z) is the start polygon's own edge.
constexpr float kStartPortalDistanceSq = 1.0000001e-6f;

/// The output buffers and how much of them is written.
class CornerWriter {
public:
    CornerWriter(float* points, uint8_t* flags, NavPolyRef* refs, int maxPoints)
        : m_Points(points), m_Flags(flags), m_Refs(refs), m_MaxPoints(maxPoints), m_Count(0)
    {
    }

    int count() const { return m_Count; }
    bool full() const { return m_Count >= m_MaxPoints; }
    const float* last() const { return &m_Points[(m_Count - 1) * 3]; }
    NavStatus fullness() const { return full() ? kNavBufferTooSmall : 0u; }

    void write(const float* point, uint8_t flag, NavPolyRef ref)
    {
        navCopy3(&m_Points[m_Count * 3], point);
        setLast(flag, ref, m_Count);
        ++m_Count;
    }

    void replaceLastInfo(uint8_t flag, NavPolyRef ref) { setLast(flag, ref, m_Count - 1); }
    void dropLast() { --m_Count; }

private:
    void setLast(uint8_t flag, NavPolyRef ref, int index)
    {
        if (m_Flags != nullptr)
            m_Flags[index] = flag;
        if (m_Refs != nullptr)
            m_Refs[index] = ref;
    }

    float* m_Points;
    uint8_t* m_Flags;
    NavPolyRef* m_Refs;
    int m_MaxPoints;
    int m_Count;
};

uint8_t cornerFlag(NavPolyRef ref, uint8_t type)
{
    if (ref == 0)
        return kNavCornerEnd;
    return type == kNavPolygonOffMeshLink ? kNavCornerOffMeshLink : 0;
}

/// Appends a corner; true when the path ends there (the goal, or the buffer is full).
bool appendCorner(CornerWriter& writer, const float* point, uint8_t flag, NavPolyRef ref)
{
    if (navPointsEqual(point, writer.last())) {
        writer.replaceLastInfo(flag, ref);
        return false;
    }
    // The start point may already fill the buffer; nothing is written past it.
    if (writer.full())
        return true;
    writer.write(point, flag, ref);
    return flag == kNavCornerEnd || writer.full();
}

/// One side of the funnel: its point, the reference beyond it, that reference's type and the
/// path index where it was last tightened.
struct FunnelSide {
    float point[3];
    NavPolyRef ref;
    uint8_t type;
    int index;
};

}  // namespace

NavStatus buildCornerPath(const dtNavMeshQuery* query, const float* startPos, const float* endPos,
                          const NavPolyRef* path, int pathCount, float* outPoints, uint8_t* outFlags,
                          NavPolyRef* outRefs, int* outCount, int maxPoints)
{
    *outCount = 0;
    if (path == nullptr || pathCount < 1 || path[0] == 0 || maxPoints < 1)
        return kNavInvalidParamFailure;
    CornerWriter writer(outPoints, outFlags, outRefs, maxPoints);
    writer.write(startPos, kNavCornerStart, path[0]);

    if (pathCount >= 2) {
        float apex[3];
        navCopy3(apex, startPos);
        FunnelSide leftSide = {{startPos[0], startPos[1], startPos[2]}, path[0], 0, 0};
        FunnelSide rightSide = leftSide;
        // Each corner restarts the scan after the side that made it, and with finite points the
        // next corner comes from a later portal, so the scan takes fewer steps than this. A side
        // whose portal points are not numbers never tightens and can make the same corner again
        // and again; the funnel then ends here.
        const int64_t maxSteps = (int64_t(pathCount) + 1) * (int64_t(pathCount) + 1);
        int64_t steps = 0;
        for (int i = 0; i < pathCount && steps < maxSteps; ++i, ++steps) {
            float left[3], right[3];
            uint8_t toType = 0;
            if (i + 1 < pathCount) {
                uint8_t fromType;
                if (navStatusFailed(portalBetween(query, path[i], path[i + 1], left, right, &fromType, &toType))) {
                    // The corridor breaks here: end at the boundary point of this polygon nearest
                    // the goal.
                    float boundary[3];
                    if (navStatusFailed(projectOntoPolyBoundary(query, path[i], endPos, boundary)))
                        return kNavInvalidParamFailure;
                    if (!writer.full())
                        writer.write(boundary, 0, path[i]);
                    *outCount = writer.count();
                    return kNavSuccess | kNavPartialResult | writer.fullness();
                }
            } else {
                navCopy3(left, endPos);
                navCopy3(right, endPos);
            }
            if (i == 0) {
                float t;
                if (pointSegmentDistanceSq2D(apex, left, right, t) < kStartPortalDistanceSq)
                    continue;
            }
            NavPolyRef nextRef = i + 1 < pathCount ? path[i + 1] : 0;

            // Right side of the funnel.
            if (navTriArea2D(apex, rightSide.point, right) <= 0.0f) {
                if (navPointsEqual(apex, rightSide.point) || navTriArea2D(apex, leftSide.point, right) > 0.0f) {
                    rightSide = {{right[0], right[1], right[2]}, nextRef, toType, i};
                } else {
                    // The left side crosses over: its point is a corner and the new apex.
                    if (appendCorner(writer, leftSide.point, cornerFlag(leftSide.ref, leftSide.type), leftSide.ref)) {
                        *outCount = writer.count();
                        return kNavSuccess | writer.fullness();
                    }
                    navCopy3(apex, leftSide.point);
                    navCopy3(rightSide.point, apex);
                    rightSide.index = leftSide.index;
                    i = leftSide.index;
                    continue;
                }
            }
            // Left side of the funnel.
            if (navTriArea2D(apex, leftSide.point, left) >= 0.0f) {
                if (navPointsEqual(apex, leftSide.point) || navTriArea2D(apex, rightSide.point, left) < 0.0f) {
                    leftSide = {{left[0], left[1], left[2]}, nextRef, toType, i};
                } else {
                    if (appendCorner(writer, rightSide.point, cornerFlag(rightSide.ref, rightSide.type),
                                     rightSide.ref)) {
                        *outCount = writer.count();
                        return kNavSuccess | writer.fullness();
                    }
                    navCopy3(apex, rightSide.point);
                    navCopy3(leftSide.point, apex);
                    leftSide.index = rightSide.index;
                    i = rightSide.index;
                    continue;
                }
            }
        }
    }

    if (navPointsEqual(endPos, writer.last()))
        writer.dropLast();
    if (!writer.full())
        writer.write(endPos, kNavCornerEnd, 0);
    *outCount = writer.count();
    return kNavSuccess | writer.fullness();
}
