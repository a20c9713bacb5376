// The local-motion steps of the crowd's update: neighbours within two seconds, nearby walls,
// steering with braking and separation, avoidance planning, integration and the resolution of
// overlaps. Priorities decide who gives way: a member ignores less important members, takes half
// of the avoidance against equals and all of it against more important members and obstacles.
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/Core/CrowdSteps.h"
#include "Runtime/Navigation/Core/NavCornerPath.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// Neighbour candidates one grid query returns.
constexpr int kMaxNeighbourCandidates = 64;
/// Seconds ahead within which a body that will touch the member is a neighbour.
constexpr float kNeighbourHorizon = 2.0f;
constexpr float kTouchingGap = 0.00001f;
/// Walls are regathered once the member moved this share of its range from where they were.
constexpr float kWallRegatherShare = 0.25f;
constexpr float kArrivalSlack = 0.0001f;
constexpr float kSeparationRadii = 2.5f;
constexpr float kSeparationWeight = 0.7f;
constexpr float kSeparationMinDistanceSq = 0.00001f;
constexpr int kCollisionIterations = 4;
constexpr float kCollisionWeight = 0.7f;
constexpr float kCoincidentDistance = 0.0001f;
constexpr float kCoincidentPush = 0.01f;
/// Obstacles count as this important.
constexpr int32_t kObstaclePriority = 255;

/// A neighbour as the steps see it: another member or an obstacle.
struct Body {
    const float* position;
    const float* velocity;
    const float* desiredVelocity;
    float radius;
    float height;
    int32_t priority;
    int slot;  ///< the member's slot; -1 for an obstacle
};

// Ids below gridMemberCount index the active member list, and those from there on index the active
// obstacles. With 100 members in the grid, id 99 is the last member and id 102 the third obstacle.
// An id past the active obstacles returns false and leaves the body unset, so callers must skip
// it.
bool bodyOf(const CrowdJobContext& context, int id, Body& out)
{
    if (id < context.gridMemberCount) {
        out.slot = context.activeMembers[id];
        const CrowdMember& member = context.members[out.slot];
        out.position = member.position;
        out.velocity = member.velocity;
        out.desiredVelocity = member.desiredVelocity;
        out.radius = member.settings.radius;
        out.height = member.settings.height;
        out.priority = member.settings.priority;
        return true;
    }
    const int obstacle = id - context.gridMemberCount;
    if (obstacle >= context.activeObstacleCount)
        return false;
    const CrowdObstacle& record = context.obstacles[context.activeObstacles[obstacle]];
    out.slot = -1;
    out.position = record.position;
    out.velocity = record.velocity;
    // An obstacle has no steering of its own, so its present velocity stands in for the desired
    // one.
    out.desiredVelocity = record.velocity;
    out.radius = record.radius;
    out.height = record.height;
    out.priority = kObstaclePriority;
    return true;
}

/// 1 for equal priorities, `higher` when the other's is higher, 0 when it is lower.
float priorityFactor(int32_t own, int32_t other, float higher)
{
    return other == own ? 1.0f : (other > own ? higher : 0.0f);
}

float length3(const float* v)
{
    return std::sqrt(navDot3(v, v));
}

/// Keeps the 8 smallest times in ascending order.
void insertNeighbour(CrowdMember& member, int id, float time)
{
    int at = member.neighbourCount;
    while (at > 0 && member.neighbours[at - 1].timeToTouch > time)
        --at;
    // Reached when the list is full and no kept time is later than the new one. Equal times keep
    // the earlier arrival, because the search stops at the first entry that is not later.
    if (at >= kCrowdMaxNeighbours)
        return;
    // In a full list the last entry is given up to make room. With 8 held and the new one going to
    // place 3, kept is 7 and entries 3 to 6 move to 4 to 7.
    const int kept = member.neighbourCount < kCrowdMaxNeighbours ? member.neighbourCount : kCrowdMaxNeighbours - 1;
    if (kept > at)
        std::memmove(&member.neighbours[at + 1], &member.neighbours[at], sizeof(CrowdNeighbour) * size_t(kept - at));
    member.neighbours[at].id = id;
    member.neighbours[at].timeToTouch = time;
    if (member.neighbourCount < kCrowdMaxNeighbours)
        ++member.neighbourCount;
}

/// v moves toward target by at most maxStep (3D).
void stepToward(float* v, const float* target, float maxStep)
{
    float change[3];
    navSubtract3(change, target, v);
    const float length = length3(change);
    // A change of length 5 with a maxStep of 2 is scaled by 0.4. A zero change takes the factor 1,
    // which avoids dividing by its length.
    const float scale = length > maxStep ? maxStep / length : 1.0f;
    navAddScaled3(v, v, change, scale);
}

}  // namespace

// Reads other members' positions and velocities but writes only this member's list, which ends up
// sorted by time to touch. The ids stored are grid ids and not slots, so they hold only while the
// active lists keep the order the grid was built from.
void crowdFindNeighbours(const CrowdJobContext& context, int index)
{
    const int slot = context.activeMembers[index];
    CrowdMember& member = context.members[slot];
    // Emptied before the early return, so a member that does not avoid or is on a link keeps no
    // old neighbours for separation and collision.
    member.neighbourCount = 0;
    if ((member.settings.flags & kCrowdAvoidObstacles) == 0 || member.state == kCrowdOnLink || context.grid == nullptr)
        return;
    const float* p = member.position;
    const float* v = member.velocity;
    const float radius = member.settings.radius;
    float box[4];
    crowdSweptBox(p, v, radius, box);
    const uint32_t order = (v[0] < 0.0f ? kNavGridDescendingX : 0u) | (v[2] < 0.0f ? kNavGridDescendingZ : 0u);
    uint16_t ids[kMaxNeighbourCandidates];
    const int count = context.grid->collectInBox(box, ids, kMaxNeighbourCandidates, order);
    for (int k = 0; k < count; ++k) {
        Body other;
        // The member lies in its own swept box, so the query can return it as well.
        if (!bodyOf(context, ids[k], other) || other.slot == slot)
            continue;
        // Less important members are dropped here, which leaves them out of separation, avoidance
        // and collision alike. Obstacles stay whatever the member's priority.
        if (other.slot >= 0 && other.priority < member.settings.priority)
            continue;
        if (other.position[1] > p[1] + member.settings.height || other.position[1] + other.height < p[1])
            continue;  // one stands above the other
        const float dx = other.position[0] - p[0], dz = other.position[2] - p[2];
        const float distance = std::sqrt(dx * dx + dz * dz);
        const float gap = distance - other.radius - radius;
        // Bodies that already touch get time 0, even when they are moving apart, and so sort
        // before all that are still approaching.
        float time = 0.0f;
        if (gap > kTouchingGap) {
            // Gap divided by closing speed, where the closing speed is the relative velocity
            // projected on the line between the two. At distance 5 with radii of 0.5 each, the gap
            // is 4; closing at 3 along x gives 5 * 4 / 15, about 1.33 seconds. No closing speed
            // gives infinity, a receding body a negative time, and the negated test below rejects
            // both, and NaN too.
            time = distance * gap / (dx * (v[0] - other.velocity[0]) + dz * (v[2] - other.velocity[2]));
            if (!(time >= 0.0f && time <= kNeighbourHorizon))
                continue;  // receding, parallel or too far off
        }
        insertNeighbour(member, ids[k], time);
    }
}

// Within the job step this runs before crowdUpdateCorners, so the corner flags it tests are those
// from before this step's corner update.
void crowdUpdateWalls(const CrowdJobContext& context, int index, dtNavMeshQuery* query)
{
    const int slot = context.activeMembers[index];
    CrowdMember& member = context.members[slot];
    if ((member.settings.flags & kCrowdAvoidObstacles) == 0 || member.state == kCrowdOnLink)
        return;
    const PolygonCorridor& corridor = member.corridor;
    // No walls are kept when the path is empty or lies in one polygon, or when the next corner is
    // the path's end or a link. Walls there could hold the member off the point it has to reach.
    if (corridor.pathCount() == 0 || corridor.firstPolygon() == corridor.lastPolygon() ||
        (member.cornerCount > 0 && (member.cornerFlags[0] & (kNavCornerEnd | kNavCornerOffMeshLink)) != 0)) {
        member.walls.clear();
        return;
    }
    // Covers two seconds of travel plus the radius. At speed 3 and radius 0.5 the range is 6.5, so
    // the walls are gathered again after a move of 1.625; until then the member plans against the
    // segments it has.
    const float range = 2.0f * length3(member.velocity) + member.settings.radius;
    const float regather = kWallRegatherShare * range;
    if (navDistanceSq2D(member.walls.centre, member.position) >= regather * regather)
        member.walls.rebuildWalls(corridor.firstPolygon(), member.position, range, query, &context.filters[slot]);
}

// Sets the desired velocity from the next corner, lowers it near the path's end and then adds
// separation. On arrival it also moves the member, while other jobs may be steering its
// neighbours, which is why separation reads the copied steeringPositions instead of the members'
// positions.
void crowdSteer(const CrowdJobContext& context, int index)
{
    const int slot = context.activeMembers[index];
    CrowdMember& member = context.members[slot];
    member.braking = 0;
    if (member.state == kCrowdIdle || member.state == kCrowdOnLink) {
        navSet3(member.desiredVelocity, 0.0f, 0.0f, 0.0f);
        member.desiredSpeed = 0.0f;
        return;
    }
    const CrowdMemberSettings& settings = member.settings;
    PolygonCorridor& corridor = member.corridor;
    const float* heading = nullptr;
    // Only a walking member gets a direction: toward the first corner or, without corners, toward
    // the corridor's target. For other states it stays zero, and so does the desired velocity
    // before separation.
    if (member.state == kCrowdWalking)
        heading = member.cornerCount > 0 ? member.cornerPoints : (corridor.pathCount() > 0 ? corridor.target() : nullptr);
    float direction[3] = {0.0f, 0.0f, 0.0f};
    if (heading != nullptr) {
        direction[0] = heading[0] - member.position[0];
        direction[2] = heading[2] - member.position[2];
        const float length = std::sqrt(direction[0] * direction[0] + direction[2] * direction[2]);
        if (length > 0.0f) {
            direction[0] /= length;
            direction[2] /= length;
        }
    }
    member.desiredSpeed = member.stopped || member.state == kCrowdWaitingForLink ? 0.0f : settings.maxSpeed;

    if (settings.flags & kCrowdAutoBrake) {
        const float* end = nullptr;
        const int last = member.cornerCount - 1;
        if (member.cornerCount == 0)
            end = corridor.target();
        else if (member.cornerFlags[last] & kNavCornerEnd)
            end = &member.cornerPoints[last * 3];
        if (end != nullptr) {
            const float g = navDistance2D(end, member.position);
            const float speed = length3(member.velocity);
            const float step = speed * context.deltaTime;
            const float stopRange = 2.0f * settings.radius;
            // The member arrives when this step's travel would reach the end. With radius 0.5,
            // speed 3 and a step of 0.1 seconds it covers 0.3, so an end 0.25 away counts as
            // reached. The second half serves steps longer than the stop range: at speed 20 the
            // step is 2, and an end 1.5 away would otherwise be overrun.
            if ((g < stopRange && g < step + kArrivalSlack) || (stopRange < step && g < step)) {
                // Arrival: the member stands on the end of its path.
                member.desiredSpeed = 0.0f;
                // The corridor has to snap first, because the member then takes over the
                // corridor's position.
                corridor.snapToTarget();
                navCopy3(member.position, corridor.position());
                navSet3(member.velocity, 0.0f, 0.0f, 0.0f);
                member.walls.clear();
                member.braking = 1;
            } else if (g < stopRange && g * settings.maxSpeed < stopRange * speed) {
                // One step of the constant deceleration, speed squared over 2g, that brings the
                // member to rest at distance g. At speed 2, g 0.5 and a step of 0.1 seconds the
                // result is 2 - 4 * 0.1 / 1 = 1.6. The arrival test has already taken every g
                // below the step's travel, so g is not zero here and the result stays above half
                // the speed.
                member.desiredSpeed = speed - speed * speed * context.deltaTime / (2.0f * g);
                member.walls.clear();
                member.braking = 1;
            }
        }
    }
    navSet3(member.desiredVelocity, direction[0] * member.desiredSpeed, 0.0f, direction[2] * member.desiredSpeed);

    // Separation from neighbour members where they stood when steering began.
    const float range = kSeparationRadii * settings.radius;
    float push[3] = {0.0f, 0.0f, 0.0f};
    float count = 0.0f;
    for (int k = 0; k < member.neighbourCount; ++k) {
        const int id = member.neighbours[k].id;
        // Obstacles do not take part in separation, and steeringPositions is indexed by member id,
        // which obstacle ids would overrun.
        if (id >= context.gridMemberCount)
            continue;
        const float* other = &context.steeringPositions[id * 3];
        const float dx = member.position[0] - other[0], dz = member.position[2] - other[2];
        const float distanceSq = dx * dx + dz * dz;
        // The lower bound also keeps the division by distance below away from zero.
        if (distanceSq < kSeparationMinDistanceSq || distanceSq > range * range)
            continue;
        const float distance = std::sqrt(distanceSq);
        const int32_t otherPriority = context.members[context.activeMembers[id]].settings.priority;
        const float ratio = distance / range;
        // Falls from 0.7 at no distance to 0 at the range. With radius 0.6 the range is 1.5; at
        // distance 0.75 the weight is 0.7 * 0.75 = 0.525 against an equal and 1.05 against a more
        // important member.
        const float weight =
            kSeparationWeight * (1.0f - ratio * ratio) * priorityFactor(settings.priority, otherPriority, 2.0f);
        push[0] += dx * weight / distance;
        push[2] += dz * weight / distance;
        count += 1.0f;
    }
    if (count > 0.0001f) {
        member.desiredVelocity[0] += push[0] / count;
        member.desiredVelocity[2] += push[2] / count;
        const float lengthSq = navDot3(member.desiredVelocity, member.desiredVelocity);
        const float speedSq = member.desiredSpeed * member.desiredSpeed;
        // With a desired speed of 0 the scale is 0, so separation does not move a member that is
        // stopped, waiting for a link or arriving.
        if (lengthSq > speedSq) {
            const float scale = speedSq / lengthSq;
            for (float& axis : member.desiredVelocity)
                axis *= scale;
        }
    }
}

// Writes only plannedVelocity and the job's own sampler, while bodyOf reads the neighbours'
// positions, velocities and desired velocities. The result therefore does not depend on which job
// plans first.
void crowdPlanVelocity(const CrowdJobContext& context, int index, AvoidanceSampler& sampler)
{
    const int slot = context.activeMembers[index];
    CrowdMember& member = context.members[slot];
    if (member.state == kCrowdOnLink)
        return;
    const CrowdMemberSettings& settings = member.settings;
    if ((settings.flags & kCrowdAvoidObstacles) == 0) {
        navCopy3(member.plannedVelocity, member.desiredVelocity);
        return;
    }
    sampler.clear();
    for (int k = 0; k < member.neighbourCount; ++k) {
        Body other;
        if (!bodyOf(context, member.neighbours[k].id, other))
            continue;
        // Gives 0.5 against an equal and 1 against a more important member, so two equals share
        // one evasion. An obstacle gets 1 directly, whatever the member's own priority.
        const float weight = other.slot < 0 ? 1.0f : 0.5f * priorityFactor(settings.priority, other.priority, 2.0f);
        sampler.addDisc(other.position, other.radius, weight, other.velocity, other.desiredVelocity);
    }
    const float* m = member.position;
    for (int k = 0; k < member.walls.count; ++k) {
        const float* p = member.walls.segments[k].start;
        const float* q = member.walls.segments[k].end;
        // The sign tells which way the wall runs as seen from the member, and only one sense is
        // kept. From the origin, a wall from x -1 to x 1 at z 2 gives 2 * 1 + 1 * 2 = 4 and is
        // added; with its ends swapped it gives -4 and is left out. A wall in line with the member
        // gives 0 and is added.
        if ((p[2] - m[2]) * (q[0] - m[0]) - (p[0] - m[0]) * (q[2] - m[2]) >= 0.0f)
            sampler.addSamplerWall(p, q);
    }
    // A preset index past the last preset samples with the last.
    const int preset =
        settings.avoidancePreset < kCrowdAvoidancePresetCount ? settings.avoidancePreset : kCrowdAvoidancePresetCount - 1;
    // The desired speed is passed as the maximum, so a member slowed by braking is not planned at
    // its full speed.
    sampler.sampleVelocity(m, settings.radius, member.desiredSpeed, member.velocity, member.desiredVelocity,
                           member.plannedVelocity, context.presets[preset]);
}

void crowdIntegrate(const CrowdJobContext& context, int index)
{
    const int slot = context.activeMembers[index];
    CrowdMember& member = context.members[slot];
    const float dt = context.deltaTime;
    // Holds the position before the move, not a velocity, when this function returns. It is stored
    // ahead of the link test, so members on a link have it too.
    navCopy3(member.actualVelocity, member.position);
    if (member.state == kCrowdOnLink)
        return;
    // The position advances with the velocity from before this step's change, so the velocity set
    // below first moves the member at the next integration.
    navAddScaled3(member.position, member.position, member.velocity, dt);
    const float maxStep = member.settings.maxAcceleration * dt;
    // A braking member follows its desired velocity and ignores the planned one, so avoidance
    // cannot carry it past the end of its path.
    if (!member.braking) {
        stepToward(member.velocity, member.plannedVelocity, maxStep);
        return;
    }
    // Speeding up while braking is limited; slowing down is not.
    if (navDot3(member.desiredVelocity, member.desiredVelocity) > navDot3(member.velocity, member.velocity))
        stepToward(member.velocity, member.desiredVelocity, maxStep);
    else
        navCopy3(member.velocity, member.desiredVelocity);
    // Brings all three velocities into agreement, so neither the desired nor the planned one is
    // left ahead of what the acceleration limit allowed.
    navCopy3(member.desiredVelocity, member.velocity);
    navCopy3(member.plannedVelocity, member.velocity);
}

// Each iteration first works out every displacement from unchanged positions and applies them
// afterwards. Moving members inside the first loop would make the outcome depend on their order in
// the active list. It reads and writes across the whole active list, so it is not divided into
// ranges.
void crowdResolveCollisions(const CrowdJobContext& context)
{
    for (int iteration = 0; iteration < kCollisionIterations; ++iteration) {
        for (int i = 0; i < context.activeMemberCount; ++i) {
            const int slot = context.activeMembers[i];
            CrowdMember& member = context.members[slot];
            if (member.state == kCrowdOnLink)
                continue;
            // The second loop applies the displacement to every member off a link, so without this
            // reset one that overlaps nothing would repeat its push from the iteration before.
            navSet3(member.displacement, 0.0f, 0.0f, 0.0f);
            float count = 0.0f;
            for (int k = 0; k < member.neighbourCount; ++k) {
                Body other;
                if (!bodyOf(context, member.neighbours[k].id, other))
                    continue;
                float diff[3] = {member.position[0] - other.position[0], 0.0f, member.position[2] - other.position[2]};
                const float reach = member.settings.radius + other.radius;
                const float distanceSq = diff[0] * diff[0] + diff[2] * diff[2];
                if (distanceSq > reach * reach)
                    continue;
                const float distance = std::sqrt(distanceSq);
                float penetration;
                if (distance < kCoincidentDistance) {
                    // On one spot: part sideways to the desired direction, in opposite senses.
                    const int key = other.slot >= 0 ? other.slot : context.activeMemberCount;
                    const float sense = slot <= key ? 1.0f : -1.0f;
                    // The desired velocity turned by a right angle on x/z. When slots 3 and 5
                    // coincide and both want to go along z at speed 1, slot 3 is pushed 0.01
                    // toward positive x and slot 5 as far toward negative x.
                    diff[0] = sense * member.desiredVelocity[2];
                    diff[2] = -sense * member.desiredVelocity[0];
                    penetration = kCoincidentPush;
                } else {
                    const float factor = 0.5f * priorityFactor(member.settings.priority, other.priority, 2.0f);
                    // Dividing by the distance makes the push a length, since diff is not
                    // normalised. Two equals with radii of 0.5 at distance 0.8 overlap by 0.2 and
                    // each moves 0.2 * 0.5 * 0.7 = 0.07, which leaves 0.06 for the next iteration.
                    // Against a more important body the member moves 0.14 by itself.
                    penetration = (reach - distance) * factor * kCollisionWeight / distance;
                }
                navAddScaled3(member.displacement, member.displacement, diff, penetration);
                count += 1.0f;
            }
            // The pushes are averaged and not summed, so a member pressed from several sides is
            // not thrown out by their total.
            if (count > 0.0001f)
                for (float& axis : member.displacement)
                    axis /= count;
        }
        for (int i = 0; i < context.activeMemberCount; ++i) {
            CrowdMember& member = context.members[context.activeMembers[i]];
            if (member.state != kCrowdOnLink)
                navAddScaled3(member.position, member.position, member.displacement, 1.0f);
        }
    }
}
