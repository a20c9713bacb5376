// The crowd's update: the serial bookkeeping (active lists, links being crossed, move requests
// and path searches, the search shortcut, the neighbour grid) and the order of its steps.
#include "Runtime/Navigation/Core/CrowdSimulation.h"

#include <cstring>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Navigation/Core/CrowdJobs.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/NavSurfaceMoves.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// Polygons the slide of a nudged destination may visit.
constexpr int kDestinationSlidePolygons = 16;
/// Seconds a member's shortcut timer must pass before it may get the search shortcut.
constexpr float kShortcutDelay = 0.5f;

/// Bracket a phase with a timer when the context times.
class PhaseTimer {
public:
    // The context is kept only when it is set and timing at this moment, so the destructor needs
    // just the null test. Switching the timer off during a phase still ends a timer that was
    // begun, and switching it on never ends one that was not.
    PhaseTimer(dtContext* context, int label)
        : m_Context(context != nullptr && context->timerEnabled() ? context : nullptr), m_Label(label)
    {
        if (m_Context != nullptr)
            m_Context->beginTimer(m_Label);
    }
    ~PhaseTimer()
    {
        if (m_Context != nullptr)
            m_Context->endTimer(m_Label);
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    dtContext* m_Context;
    int m_Label;
};

float absolute(float value)
{
    return value < 0.0f ? -value : value;
}

}  // namespace

// The order of the calls carries the data: the active lists feed every later step, the grid must
// be built from them before neighbours are sought, and the job context is filled once both are
// ready. The serial parts between the steps run on the calling thread. With no active member the
// update ends before requests are looked at, so they stay queued.
void CrowdSimulation::simulate(float dt, dtContext* context)
{
    // A step of no time (or of a time that is not a number) would divide by it.
    if (!(dt > 0.0f))
        return;
    collectActive();
    if (m_ActiveMemberCount == 0)
        return;
    rebuildOccupiedLinks();
    {
        PhaseTimer timer(context, kCrowdTimerRequests);
        processMoveRequests();
        giveSearchShortcut(dt);
    }
    {
        PhaseTimer timer(context, kCrowdTimerNeighbourGrid);
        rebuildGrid();
    }

    fillJobContext(dt);
    // The flag is kept apart from the pointer, so a scheduler that was set replaces the global one
    // even when it is null. A null scheduler counts as 0 workers.
    JobScheduler* scheduler = m_HasScheduler ? m_Scheduler : GetJobScheduler();
    m_LastJobCount = crowdJobCount(m_ActiveMemberCount, scheduler != nullptr ? scheduler->GetWorkerCount() : 0);
    splitCrowdJobRanges(m_LastJobCount);
    runCrowdStep(CrowdStep::NeighboursAndPaths, scheduler);
    triggerLinks();
    // Taken before the first step that moves members, so that later steps can still read where
    // each one stood.
    takeSteeringPositions();
    runCrowdStep(CrowdStep::Steering, scheduler);
    // Planning runs over all members before Integration starts: a member integrated earlier would
    // show the others its new state, and the result would depend on the order of the jobs.
    runCrowdStep(CrowdStep::Planning, scheduler);
    runCrowdStep(CrowdStep::Integration, scheduler);
    crowdResolveCollisions(crowdJobContext());
    crossLinks(dt);
    runCrowdStep(CrowdStep::Following, scheduler);
}

// Slots are scanned upward, so an active index always grows with its slot. The obstacle count is
// cleared before the early return, so no stale obstacles remain listed when there are no members.
void CrowdSimulation::collectActive()
{
    m_ActiveMemberCount = 0;
    for (int i = 0; i < m_MemberCapacity; ++i)
        if (m_Members[i].active)
            m_ActiveMembers[m_ActiveMemberCount++] = i;
    m_ActiveObstacleCount = 0;
    if (m_ActiveMemberCount == 0)
        return;
    for (int i = 0; i < m_ObstacleCapacity; ++i)
        if (m_ObstacleInUse[i])
            m_ActiveObstacles[m_ActiveObstacleCount++] = i;
}

// Built anew at each update from the traversals, so a link is free again as soon as its member's
// entry is 0. A member adds at most one link, which is why reserving the active count is enough.
void CrowdSimulation::rebuildOccupiedLinks()
{
    m_OccupiedLinks.clear();
    m_OccupiedLinks.reserve(m_ActiveMemberCount);
    for (int i = 0; i < m_ActiveMemberCount; ++i) {
        NavPolyRef link = m_Traversals[m_ActiveMembers[i]].link;
        if (link != 0)
            m_OccupiedLinks.add(link);
    }
}

// Preparing all requests first lets a search submitted now share this update's iteration budget,
// and its result may be collected in the last loop at once. That loop also closes the gaps: with
// requests done, searching, path wanted, the second moves to index 0, the third to index 1, and
// the count becomes 2.
void CrowdSimulation::processMoveRequests()
{
    for (int i = 0; i < m_MoveRequestCount; ++i)
        prepareMoveRequest(m_MoveRequests[i]);
    m_PathQueue.advanceSearches(m_IterationBudget);
    int kept = 0;
    for (int i = 0; i < m_MoveRequestCount; ++i) {
        MoveRequest& request = m_MoveRequests[i];
        if (request.kind == kMoveRequestSearching)
            request.kind = collectSearchResult(request);
        if (request.kind == kMoveRequestDropped || request.kind == kMoveRequestDone) {
            // Cleared for dropped requests as well as finished ones, otherwise the member would go
            // on waiting for a destination that no request will deliver.
            m_Members[request.member].destinationPending = 0;
            continue;
        }
        if (kept != i)
            m_MoveRequests[kept] = request;
        ++kept;
    }
    m_MoveRequestCount = kept;
}

// Applies a pending nudge of the destination, then submits the search if the request still wants
// one. The nudge comes first so that a search submitted here already aims at the moved destination
// position.
void CrowdSimulation::prepareMoveRequest(MoveRequest& request)
{
    CrowdMember& member = m_Members[request.member];
    const dtQueryFilter* filter = &m_Filters[request.member];
    if (!member.active || !member.destinationPending) {
        request.kind = kMoveRequestDropped;
        return;
    }
    // A polygon other than 0 marks a nudge as pending. It is cleared below whether or not it could
    // be applied, so one nudge is never applied twice.
    if (request.adjustPolygon != 0) {
        if (request.kind == kMoveRequestTargetMove) {
            member.corridor.followTarget(request.adjust, m_MainQuery, filter);
            request.kind = kMoveRequestDone;
        } else if ((request.kind == kMoveRequestPathWanted || request.kind == kMoveRequestSearching) &&
                   request.destinationPathCount > 0) {
            // The destination itself slides; a search already running is spliced onto it later.
            float result[3];
            NavPolyRef visited[kDestinationSlidePolygons];
            int visitedCount = 0;
            NavStatus status = slideAlongSurface(m_MainQuery, request.destinationPath[request.destinationPathCount - 1],
                                                 request.destination, request.adjust, filter, result, visited,
                                                 &visitedCount, kDestinationSlidePolygons);
            if (!navStatusFailed(status)) {
                request.destinationPathCount =
                    spliceTargetMove(request.destinationPath, request.destinationPathCount,
                                     kCrowdDestinationPathCapacity, visited, visitedCount);
                navCopy3(request.destination, result);
            }
        }
        request.adjustPolygon = 0;
        navSet3(request.adjust, 0.0f, 0.0f, 0.0f);
    }
    if (request.kind != kMoveRequestPathWanted)
        return;
    // The search starts at the corridor's first polygon, and the corridor is cut to that same
    // polygon below. collectSearchResult relies on this when it compares the first polygon found
    // with the corridor's last.
    uint32_t handle = m_PathQueue.submitPath(member.corridor.firstPolygon(), request.destinationPolygon,
                                             member.corridor.position(), request.destination, filter);
    if (handle == 0)
        return;  // the queue is full: submitted again at the next update
    // The member holds still on its polygon while the search runs.
    float position[3];
    // Position and polygon are copied out first, because assignPath rewrites the corridor they are
    // read from.
    navCopy3(position, member.corridor.position());
    const NavPolyRef first = member.corridor.firstPolygon();
    member.corridor.assignPath(position, &first, 1, false, m_MainQuery);
    request.kind = kMoveRequestSearching;
    request.queueHandle = handle;
}

// Returns the request's next kind: still searching, dropped, or done once the corridor holds the
// joined path. A failed search also marks the corridor invalid, while a result that no longer fits
// the corridor is dropped without that mark.
uint8_t CrowdSimulation::collectSearchResult(MoveRequest& request)
{
    PolygonCorridor& corridor = m_Members[request.member].corridor;
    const NavStatus status = m_PathQueue.requestStatus(request.queueHandle);
    if (navStatusFailed(status)) {
        corridor.markValid(false);
        return kMoveRequestDropped;
    }
    if (!navStatusSucceeded(status))
        return kMoveRequestSearching;

    int count = 0;
    uint32_t stamp = 0;
    const NavStatus taken =
        m_PathQueue.takePath(request.queueHandle, m_PathBuffer, &count, &stamp, kCrowdCorridorCapacity);
    corridor.setMeshStamp(stamp);
    // Slides made while the search ran are in the destination path; one polygon alone means there
    // is nothing to splice.
    if (request.destinationPathCount > 1)
        count = spliceTargetMove(m_PathBuffer, count, kCrowdCorridorCapacity, request.destinationPath,
                                 request.destinationPathCount);
    // The search started from the polygon the member stood on when it was submitted, which is
    // still the corridor's last one.
    if (!navStatusSucceeded(taken) || count < 1 || m_PathBuffer[0] != corridor.lastPolygon())
        return kMoveRequestDropped;
    // The polygons before the corridor's last one go in front of the result, and the shared
    // polygon is kept once. A corridor A B C and a result C D E give held = 2; the result moves up
    // to index 2, A B fill the front, and count becomes 5.
    const int held = corridor.pathCount() - 1;
    if (held > 0) {
        // The far end is cut when both parts do not fit. The path then stops short of the
        // destination, which the projection below takes care of.
        if (held + count > kCrowdCorridorCapacity)
            count = kCrowdCorridorCapacity - held;
        // The two ranges may overlap, hence memmove, and it must run before the front is
        // overwritten by the copy.
        std::memmove(m_PathBuffer + held, m_PathBuffer, sizeof(NavPolyRef) * size_t(count));
        std::memcpy(m_PathBuffer, corridor.path(), sizeof(NavPolyRef) * size_t(held));
        count += held;
    }
    // A partial, cut or spliced path can end on another polygon. The destination is then pulled
    // onto the polygon where the path really ends, so that corridor target and last polygon agree.
    if (m_PathBuffer[count - 1] != request.destinationPolygon) {
        float projected[3];
        if (projectOntoPoly(m_MainQuery, m_PathBuffer[count - 1], request.destination, projected) != kNavSuccess)
            return kMoveRequestDropped;
        navCopy3(request.destination, projected);
    }
    corridor.assignPath(request.destination, m_PathBuffer, count, navStatusHasDetail(status, kNavPartialResult),
                        m_MainQuery);
    return kMoveRequestDone;
}

// At most one member gets the search per update, which bounds its cost. The longest waiting one
// wins and only its timer restarts, so the others keep their place. Members that are not walking,
// or have at most two polygons, neither gain nor lose time.
void CrowdSimulation::giveSearchShortcut(float dt)
{
    int chosen = -1;
    for (int i = 0; i < m_ActiveMemberCount; ++i) {
        CrowdMember& member = m_Members[m_ActiveMembers[i]];
        if (member.state != kCrowdWalking || member.corridor.pathCount() <= 2)
            continue;
        member.shortcutTimer += dt;
        // The strict comparison gives a tie to the lower slot: timers of 0.7, 0.9 and 0.9 choose
        // the second member.
        if (member.shortcutTimer > kShortcutDelay &&
            (chosen < 0 || member.shortcutTimer > m_Members[chosen].shortcutTimer))
            chosen = m_ActiveMembers[i];
    }
    if (chosen < 0)
        return;
    m_Members[chosen].corridor.shortcutBySearch(m_MainQuery, &m_Filters[chosen]);
    m_Members[chosen].shortcutTimer = 0.0f;
}

// Two passes are needed, since the cell size depends on every box and must be set before the first
// insertion. Members take the ids first and obstacles share what is left of kNavMaxGridItems; with
// 3 members, obstacle 1 gets id 4. Items past the limit are left out of the grid.
void CrowdSimulation::rebuildGrid()
{
    if (m_Grid == nullptr)
        return;
    const int members = m_ActiveMemberCount < kNavMaxGridItems ? m_ActiveMemberCount : kNavMaxGridItems;
    const int obstacles =
        m_ActiveObstacleCount < kNavMaxGridItems - members ? m_ActiveObstacleCount : kNavMaxGridItems - members;
    // Cells as large as the largest swept box, so that every box covers at most 2 x 2 cells.
    float cellX = 0.0f, cellZ = 0.0f;
    // This is the width of the box from crowdSweptBox and must change with it. A radius of 0.5 and
    // an x velocity of -3 give 1 + 6 = 7, the span from 6.5 below the position to 0.5 above it.
    auto widen = [&cellX, &cellZ](float radius, const float* velocity) {
        float x = 2.0f * radius + 2.0f * absolute(velocity[0]);
        float z = 2.0f * radius + 2.0f * absolute(velocity[2]);
        if (x > cellX)
            cellX = x;
        if (z > cellZ)
            cellZ = z;
    };
    for (int i = 0; i < members; ++i) {
        const CrowdMember& member = m_Members[m_ActiveMembers[i]];
        widen(member.settings.radius, member.velocity);
    }
    for (int j = 0; j < obstacles; ++j) {
        const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[j]];
        widen(obstacle.radius, obstacle.velocity);
    }
    m_Grid->resetCells(cellX, cellZ);
    float box[4];
    for (int i = 0; i < members; ++i) {
        const CrowdMember& member = m_Members[m_ActiveMembers[i]];
        crowdSweptBox(member.position, member.velocity, member.settings.radius, box);
        m_Grid->insertBox(uint16_t(i), box);
    }
    for (int j = 0; j < obstacles; ++j) {
        const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[j]];
        crowdSweptBox(obstacle.position, obstacle.velocity, obstacle.radius, box);
        m_Grid->insertBox(uint16_t(members + j), box);
    }
}

// The context holds pointers, not copies, so the arrays must stay in place until the last step has
// run. As the context is shared by the whole process, two crowds must not run their steps at the
// same time.
void CrowdSimulation::fillJobContext(float dt)
{
    CrowdJobContext& context = crowdJobContext();
    context.deltaTime = dt;
    context.presets = m_Presets;
    context.grid = m_Grid;
    context.filters = m_Filters;
    context.members = m_Members;
    context.obstacles = m_Obstacles;
    context.activeMembers = m_ActiveMembers;
    context.activeMemberCount = m_ActiveMemberCount;
    context.activeObstacles = m_ActiveObstacles;
    context.activeObstacleCount = m_ActiveObstacleCount;
    // Must be the same limit as in rebuildGrid, because the steps use it to tell member ids from
    // obstacle ids.
    context.gridMemberCount = m_ActiveMemberCount < kNavMaxGridItems ? m_ActiveMemberCount : kNavMaxGridItems;
    context.steeringPositions = m_SteeringPositions;
}

// Stored by active index, not by slot, three floats each.
void CrowdSimulation::takeSteeringPositions()
{
    for (int i = 0; i < m_ActiveMemberCount; ++i)
        navCopy3(&m_SteeringPositions[i * 3], m_Members[m_ActiveMembers[i]].position);
}
