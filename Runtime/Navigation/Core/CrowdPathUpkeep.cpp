// The steps that keep each member's path in shape: its corners, shortcuts toward them, the check
// of the path ahead, and the corridor following the moved member.
#include <limits>

#include "Runtime/Navigation/Core/CrowdSteps.h"
#include "Runtime/Navigation/Core/NavCornerPath.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/NavQueryPortals.h"
#include "Runtime/Navigation/Core/NavSurfaceMoves.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// Corners looked at for shortcuts.
constexpr int kShortcutCorners = 3;
/// A corner this close to the position (squared, x/z) is not worth a shortcut.
constexpr float kShortcutMinDistanceSq = 0.0001f;

/// The travel cost of a straight walk on the surface, and whether it got through unblocked.
bool castCost(const dtNavMeshQuery* query, NavPolyRef from, const float* start, const float* end,
              const dtQueryFilter* filter, float& outCost)
{
    float t = 0.0f;
    uint32_t lastFlags = 0;
    outCost = 0.0f;
    NavStatus status = castAlongSurface(query, from, start, end, filter, &t, nullptr, &lastFlags, &outCost, nullptr);
    return !navStatusFailed(status) && t == 1.0f;
}

}  // namespace

void crowdUpdateCorners(const CrowdJobContext& context, int index, const dtNavMeshQuery* query)
{
    const int slot = context.activeMembers[index];
    CrowdMember& member = context.members[slot];
    if (member.state != kCrowdWalking)
        return;
    const dtQueryFilter* filter = &context.filters[slot];
    PolygonCorridor& corridor = member.corridor;
    NavStatus status = corridor.cornerPoints(member.cornerPoints, member.cornerFlags, member.cornerPolygons,
                                             &member.cornerCount, kShortcutCorners, query);
    const float* position = corridor.position();
    const float* corner0 = &member.cornerPoints[0];
    if (member.cornerCount == 1) {
        if (navStatusHasDetail(status, kNavPartialResult))
            corridor.markValid(false);
        else if (navDistanceSq2D(corner0, position) >= kShortcutMinDistanceSq)
            corridor.shortcutToPoint(corner0, query, filter);
    } else if (member.cornerCount >= 2) {
        const float* corner1 = &member.cornerPoints[3];
        if (navDistanceSq2D(corner1, position) < kShortcutMinDistanceSq)
            return;
        float direct, first, second;
        // Cut the corner when the straight way to the second corner is clear and cheaper than
        // going round the first.
        if (castCost(query, corridor.firstPolygon(), position, corner1, filter, direct)) {
            castCost(query, corridor.firstPolygon(), position, corner0, filter, first);
            castCost(query, member.cornerPolygons[0], corner0, corner1, filter, second);
            if (direct < first + second)
                corridor.shortcutToPoint(corner1, query, filter);
        }
    }
}

void crowdCheckPath(const CrowdJobContext& context, int index, const dtNavMeshQuery* query)
{
    const int slot = context.activeMembers[index];
    CrowdMember& member = context.members[slot];
    PolygonCorridor& corridor = member.corridor;
    if (!corridor.valid())
        return;
    const NavPolyRef* path = corridor.path();
    const int count = corridor.pathCount();
    NavPolyRef lookAhead = 0;
    if (member.cornerCount > 0 && member.cornerPolygons[0] != 0)
        lookAhead = member.cornerPolygons[0];
    else if (count > 1)
        lookAhead = path[1];
    else if (count == 1)
        lookAhead = path[0];
    if (lookAhead == 0)
        return;
    const dtQueryFilter* filter = &context.filters[slot];
    bool passes = true;
    for (int i = 0; i < count && passes; ++i) {
        passes = passesFilter(query, path[i], filter);
        if (path[i] != lookAhead)
            continue;
        // Only run-time links can refuse a polygon they are entered from.
        if (passes && i > 0)
            passes = isReachedFromPrevious(query->mesh, path[i - 1], lookAhead);
        break;
    }
    corridor.markValid(passes);
}

void crowdFollowPosition(const CrowdJobContext& context, int index, dtNavMeshQuery* query)
{
    const int slot = context.activeMembers[index];
    CrowdMember& member = context.members[slot];
    for (int axis = 0; axis < 3; ++axis)
        member.actualVelocity[axis] = (member.position[axis] - member.actualVelocity[axis]) / context.deltaTime;
    if (member.state == kCrowdOnLink) {
        member.remainingDistance = std::numeric_limits<float>::infinity();
        return;
    }
    PolygonCorridor& corridor = member.corridor;
    corridor.followPosition(member.position, query, &context.filters[slot]);
    navCopy3(member.position, corridor.position());
    corridor.cornerPoints(member.cornerPoints, member.cornerFlags, member.cornerPolygons, &member.cornerCount,
                          kCrowdMaxCorners, query);
    member.remainingDistance = pathLengthToEnd(member.position, member.cornerCount, member.cornerFlags,
                                               member.cornerPoints, corridor);
}
