// The crowd's life cycle, its slots and the operations on members, obstacles and move requests.
// The update is in CrowdUpdate.cpp, its link steps in CrowdLinks.cpp.
#include "Runtime/Navigation/Core/CrowdSimulation.h"

#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Navigation/Core/CrowdJobs.h"
#include "Runtime/Navigation/Core/NavCornerPath.h"
#include "Runtime/Navigation/Core/NavLocalQueries.h"
#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// Polygons the wall cast of relocateMember may visit.
constexpr int kRelocateCastPolygons = 32;

/// Reallocates to `count` elements; on failure the array stays as it was.
template <typename T>
bool reallocArray(T*& array, int count)
{
    // The elements are moved bytewise, without constructors, so T must tolerate that. Elements
    // past the old count hold garbage until the caller fills them, and pointers into the old block
    // are dead once this succeeds.
    void* grown = reallocNavMemory(array, sizeof(T) * size_t(count));
    if (grown == nullptr)
        return false;
    array = static_cast<T*>(grown);
    return true;
}

// Runs no destructors, so whatever the elements own has to be released first, as purge does with
// the corridors. The null lets a later reallocArray start from nothing and keeps a second purge
// from freeing the block twice.
template <typename T>
void freeArray(T*& array)
{
    freeNavMemory(array);
    array = nullptr;
}

// A cost of 1 for each area leaves none preferred; the mask alone then decides which polygons may
// be walked.
void setDefaultFilter(dtQueryFilter& filter, uint32_t includeMask)
{
    for (float& cost : filter.areaCosts)
        cost = 1.0f;
    filter.includeMask = includeMask;
}

}  // namespace

// Allocates no slots or queries. addMember fails until attachNavMesh has made the main query, and
// the path buffer exists only after init.
CrowdSimulation::CrowdSimulation()
    : m_MemberCapacity(0), m_FreeMemberHead(0), m_IterationBudget(0), m_Members(nullptr), m_Traversals(nullptr),
      m_Filters(nullptr), m_Grid(nullptr), m_PathBuffer(nullptr), m_ActiveMembers(nullptr), m_ActiveMemberCount(0),
      m_ActiveObstacles(nullptr), m_ActiveObstacleCount(0), m_SteeringPositions(nullptr), m_ObstacleCapacity(0),
      m_ObstacleCount(0), m_ObstacleInUse(nullptr), m_Obstacles(nullptr), m_QueryExtents(), m_MoveRequests(nullptr),
      m_MoveRequestCount(0), m_MainQuery(nullptr), m_Scheduler(nullptr), m_HasScheduler(false), m_LastJobCount(0)
{
    for (AvoidancePreset& preset : m_Presets)
        preset = kNavDefaultAvoidancePreset;
}

// purge leaves the occupied links and the path queue alone, so they are released here.
CrowdSimulation::~CrowdSimulation()
{
    purge();
    m_OccupiedLinks.release();
    m_PathQueue.releaseAll();
}

// Leaves the crowd as empty as after construction as far as slots, grid and queries go, so it may
// run repeatedly. Presets, scheduler, search budget and query extents are kept.
void CrowdSimulation::purge()
{
    // Must come before the member array is freed and the capacity is zeroed: the corridors hold
    // memory of their own, which freeArray does not know about.
    for (int i = 0; i < m_MemberCapacity; ++i)
        m_Members[i].corridor.release();
    freeArray(m_Members);
    freeArray(m_Traversals);
    freeArray(m_Filters);
    freeArray(m_MoveRequests);
    freeArray(m_ActiveMembers);
    freeArray(m_SteeringPositions);
    freeArray(m_ObstacleInUse);
    freeArray(m_Obstacles);
    freeArray(m_ActiveObstacles);
    freeArray(m_PathBuffer);
    NeighbourGrid::destroy(m_Grid);
    m_Grid = nullptr;
    destroyNavMeshQuery(m_MainQuery);
    m_MainQuery = nullptr;
    destroyCrowdJobQueries();
    m_MemberCapacity = 0;
    m_FreeMemberHead = 0;
    m_ActiveMemberCount = 0;
    m_ObstacleCapacity = 0;
    m_ObstacleCount = 0;
    m_ActiveObstacleCount = 0;
    m_MoveRequestCount = 0;
}

bool CrowdSimulation::init(int capacity, int iterationBudget)
{
    purge();
    m_IterationBudget = iterationBudget;
    for (AvoidancePreset& preset : m_Presets)
        preset = kNavDefaultAvoidancePreset;
    // A capacity of 0 is accepted: the slots then appear on demand, as addMember and addObstacle
    // grow from 0 to 1 and double after that.
    if (capacity > 0 && (!growMembers(capacity) || !growObstacles(capacity)))
        return false;
    return reallocArray(m_PathBuffer, kCrowdCorridorCapacity);
}

// Adds slots and threads them into the free list, which runs through neighbourCount. Growing from
// 0 to 4 leaves 1, 2, 3 and 4 in slots 0 to 3; the final 4 equals the capacity and so means that
// no slot is left.
bool CrowdSimulation::growMembers(int capacity)
{
    // Unlike growObstacles, a request that adds nothing is a failure here, since callers come for
    // a free slot.
    if (capacity <= m_MemberCapacity)
        return false;
    // Each array that grew stays grown; the capacity changes only when all did.
    if (!reallocArray(m_Members, capacity) || !reallocArray(m_MoveRequests, capacity) ||
        !reallocArray(m_Filters, capacity) || !reallocArray(m_Traversals, capacity) ||
        !reallocArray(m_ActiveMembers, capacity) || !reallocArray(m_SteeringPositions, capacity * 3))
        return false;
    // Only the new slots are initialised; existing members keep their state, though their
    // addresses may have changed.
    for (int i = m_MemberCapacity; i < capacity; ++i) {
        setDefaultFilter(m_Filters[i], 0xFFFFFFFFu);
        CrowdMember* member = new (&m_Members[i]) CrowdMember();
        member->walls.clear();
        member->neighbourCount = i + 1;
        // A link of 0 means not crossing, which finishTraversal relies on when it is called for a
        // member that never entered a link.
        std::memset(&m_Traversals[i], 0, sizeof(LinkTraversal));
    }
    // This replaces the list head, so it is right only when the free list is empty. Both callers
    // see to that: init has just purged, and addMember grows only when the head has reached the
    // capacity. Growing earlier would lose the slots still in the list.
    m_FreeMemberHead = m_MemberCapacity;
    m_MemberCapacity = capacity;
    // Reads both capacities, so it has to follow the assignment above.
    reserveGrid();
    return true;
}

bool CrowdSimulation::growObstacles(int capacity)
{
    if (capacity <= m_ObstacleCapacity)
        return true;
    if (!reallocArray(m_ObstacleInUse, capacity) || !reallocArray(m_Obstacles, capacity) ||
        !reallocArray(m_ActiveObstacles, capacity))
        return false;
    // Clears only the flags of the added slots, one byte each; addObstacle takes a zero flag as
    // free.
    std::memset(m_ObstacleInUse + m_ObstacleCapacity, 0, size_t(capacity - m_ObstacleCapacity));
    m_ObstacleCapacity = capacity;
    reserveGrid();
    return true;
}

// Builds the new grid before dropping the old one, so when memory is short the previous grid
// stays. Nothing is copied over from the old grid. init(100, ...) gets here twice: with 4 * (100 +
// 0) = 400 after the members grew, then with 4 * (100 + 100) = 800 after the obstacles did.
void CrowdSimulation::reserveGrid()
{
    NeighbourGrid* grid = NeighbourGrid::create();
    if (grid == nullptr)
        return;
    if (!grid->reserveGrid(4 * (m_MemberCapacity + m_ObstacleCapacity))) {
        NeighbourGrid::destroy(grid);
        return;
    }
    NeighbourGrid::destroy(m_Grid);
    m_Grid = grid;
}

bool CrowdSimulation::attachNavMesh(const dtNavMesh* mesh, float largestAgentRadius)
{
    if (!m_PathQueue.reserve(kNavCrowdQueuePathLength, kNavCrowdQueueNodes, mesh))
        return false;
    // The replacement is made before the old query is destroyed, so a failure here leaves
    // m_MainQuery usable.
    dtNavMeshQuery* query = createNavMeshQuery(mesh, kCrowdMainQueryNodes);
    if (query == nullptr)
        return false;
    destroyNavMeshQuery(m_MainQuery);
    m_MainQuery = query;
    if (!replaceCrowdJobQueries(mesh))
        return false;
    // Set only after all queries exist. A largest radius of 0.5 gives 1, 0.75 and 1; addMember and
    // relocateMember look for a polygon no farther away than this.
    navSet3(m_QueryExtents, 2.0f * largestAgentRadius, 1.5f * largestAgentRadius, 2.0f * largestAgentRadius);
    return true;
}

// Reaches the queries that exist at the time of the call. attachNavMesh makes a new main query and
// does not hand the height query on, so this belongs after it.
void CrowdSimulation::setHeightQuery(dtHeightQuery* heightQuery)
{
    if (m_MainQuery != nullptr)
        m_MainQuery->heightQuery = heightQuery;
    setCrowdJobQueriesHeightQuery(heightQuery);
    m_PathQueue.setHeightQuery(heightQuery);
}

void CrowdSimulation::setAvoidancePreset(int index, const AvoidancePreset& preset)
{
    if (index >= 0 && index < kCrowdAvoidancePresetCount)
        m_Presets[index] = preset;
}

const AvoidancePreset& CrowdSimulation::avoidancePreset(int index) const
{
    // A negative index reads preset 0 and one past the end reads the last: -3 gives 0, 9 gives 4.
    // A member's avoidancePreset therefore needs no check before it is used here.
    if (index < 0)
        index = 0;
    return m_Presets[index < kCrowdAvoidancePresetCount ? index : kCrowdAvoidancePresetCount - 1];
}

bool CrowdSimulation::addMember(const float* point, const CrowdMemberSettings& settings, int& outHandle)
{
    outHandle = -1;
    // Growth may move the member array, so the reference to the slot is taken only afterwards. A
    // full crowd of 4 grows to 8 and the new member gets slot 4.
    if (m_FreeMemberHead >= m_MemberCapacity && !growMembers(m_MemberCapacity > 0 ? m_MemberCapacity * 2 : 1))
        return false;
    if (m_MainQuery == nullptr)
        return false;
    // A local filter is used because the slot's own still carries its former mask until
    // setMemberSettings runs at the end.
    dtQueryFilter filter;
    setDefaultFilter(filter, settings.walkableMask);
    NavPolyRef ref = 0;
    float nearest[3];
    findNearestPoly(m_MainQuery, point, m_QueryExtents, &filter, &ref, nearest);
    const int slot = m_FreeMemberHead;
    CrowdMember& member = m_Members[slot];
    // The slot is taken from the free list only once nothing can fail any more.
    if (ref == 0 || !member.corridor.allocate(m_MainQuery->mesh, kCrowdCorridorCapacity))
        return false;
    // Pops the slot from the free list. The link has to be read before neighbourCount goes back to
    // being a count and is zeroed below.
    m_FreeMemberHead = member.neighbourCount;
    outHandle = slot;

    member.corridor.restartAt(ref, nearest);
    member.walls.clear();
    // What a former occupant left is reset before the settings are compared with the filter.
    member.neighbourCount = 0;
    member.cornerCount = 0;
    navSet3(member.displacement, 0.0f, 0.0f, 0.0f);
    navSet3(member.desiredVelocity, 0.0f, 0.0f, 0.0f);
    navSet3(member.velocity, 0.0f, 0.0f, 0.0f);
    navSet3(member.plannedVelocity, 0.0f, 0.0f, 0.0f);
    navSet3(member.actualVelocity, 0.0f, 0.0f, 0.0f);
    navCopy3(member.position, nearest);
    // A negative value marks the cache as empty, so remainingDistance measures the path until an
    // update stores a length.
    member.remainingDistance = -1.0f;
    member.shortcutTimer = 0.0f;
    member.desiredSpeed = 0.0f;
    member.state = kCrowdIdle;
    member.active = 1;
    member.stopped = 0;
    member.braking = 0;
    member.destinationPending = 0;
    // Comes last because a changed mask leads to markPathsStale, which looks at the corners, the
    // corridor and the pending flag; they must already describe the new member.
    setMemberSettings(slot, settings);
    return true;
}

// Pushes the slot onto the head of the free list, so the next addMember reuses it first. The
// caller's handle becomes -1 in each case, and a slot that is already free is not pushed twice.
void CrowdSimulation::removeMember(int& handle)
{
    if (!isMember(handle) || !m_Members[handle].active) {
        handle = -1;
        return;
    }
    // Done while the member is still intact, so that a link it was crossing becomes free for
    // others.
    finishTraversal(handle);
    CrowdMember& member = m_Members[handle];
    member.active = 0;
    member.corridor.release();
    member.neighbourCount = m_FreeMemberHead;
    m_FreeMemberHead = handle;
    handle = -1;
}

void CrowdSimulation::setMemberSettings(int handle, const CrowdMemberSettings& settings)
{
    if (!isMember(handle))
        return;
    m_Members[handle].settings = settings;
    // Paths depend on the mask alone among the settings, so a new radius or speed leaves them
    // untouched.
    if (settings.walkableMask != m_Filters[handle].includeMask) {
        m_Filters[handle].includeMask = settings.walkableMask;
        markPathsStale(handle);
    }
}

// A corridor of one polygon with no corners that is not partial has nothing to search again and is
// left alone. A destination still being served has its queued search marked as well, since that
// ran with the old mask.
void CrowdSimulation::markPathsStale(int handle)
{
    CrowdMember& member = m_Members[handle];
    if (member.cornerCount > 0 || member.corridor.pathCount() > 1 || member.corridor.partial())
        member.corridor.markStale(true);
    if (member.destinationPending)
        if (const MoveRequest* request = findMoveRequest(handle))
            m_PathQueue.markRequestStale(request->queueHandle);
}

// Overwrites the first count areas and keeps the rest: a count of 3 changes areas 0 to 2. Paths
// already found are not marked stale, unlike after a mask change.
void CrowdSimulation::setMemberAreaCosts(int handle, const float* costs, int count)
{
    if (!isMember(handle) || count < 1)
        return;
    if (count > kNavAreaCount)
        count = kNavAreaCount;
    std::memcpy(m_Filters[handle].areaCosts, costs, sizeof(float) * size_t(count));
}

void CrowdSimulation::setMemberPosition(int handle, const float* point)
{
    if (!isMember(handle))
        return;
    CrowdMember& member = m_Members[handle];
    navCopy3(member.position, point);
    member.remainingDistance = -1.0f;
    // For a member with a destination only the position changes here; crowdFollowPosition later
    // pulls the corridor after it.
    if (member.state != kCrowdIdle || m_MainQuery == nullptr)
        return;
    member.corridor.followPosition(point, m_MainQuery, &m_Filters[handle]);
    float position[3];
    // The corridor returns a pointer, so the point is copied out before restartAt rewrites the
    // corridor. The member ends at this corridor point, which may differ from the one asked for.
    navCopy3(position, member.corridor.position());
    member.corridor.restartAt(member.corridor.firstPolygon(), position);
    navCopy3(member.position, position);
    member.cornerCount = 0;
}

MoveRequest* CrowdSimulation::findMoveRequest(int handle)
{
    for (int i = 0; i < m_MoveRequestCount; ++i)
        if (m_MoveRequests[i].member == handle)
            return &m_MoveRequests[i];
    return nullptr;
}

// Keeps at most one request per member, which is why an array of member capacity suffices. An
// existing request is returned unchanged, with its old kind; newKind applies only to an appended
// one.
MoveRequest* CrowdSimulation::findOrAppendMoveRequest(int handle, uint8_t newKind)
{
    if (MoveRequest* request = findMoveRequest(handle))
        return request;
    if (m_MoveRequestCount >= m_MemberCapacity)
        return nullptr;
    MoveRequest& request = m_MoveRequests[m_MoveRequestCount++];
    // Zero also means no adjustment and no queue handle, so a fresh request carries neither.
    std::memset(&request, 0, sizeof(request));
    request.kind = newKind;
    request.member = handle;
    return &request;
}

// Overwrites a request the member already has, so the latest destination wins. The work is only
// recorded here; the update does the search.
bool CrowdSimulation::setMemberDestination(int handle, NavPolyRef polygon, const float* point)
{
    if (!isMember(handle))
        return false;
    MoveRequest* request = findOrAppendMoveRequest(handle, kMoveRequestPathWanted);
    if (request == nullptr)
        return false;
    request->destinationPolygon = polygon;
    navCopy3(request->destination, point);
    request->queueHandle = 0;
    // Set again because a request found in the array may be in another phase, such as searching.
    request->kind = kMoveRequestPathWanted;
    request->destinationPath[0] = polygon;
    request->destinationPathCount = 1;
    CrowdMember& member = m_Members[handle];
    // A member on a link keeps its state so that the crossing can finish; one that is idle or
    // waiting for a link goes back to walking.
    if (member.state != kCrowdOnLink)
        member.state = kCrowdWalking;
    member.destinationPending = 1;
    return true;
}

bool CrowdSimulation::nudgeMemberDestination(int handle, NavPolyRef polygon, const float* point)
{
    if (!isMember(handle))
        return false;
    MoveRequest* request = findOrAppendMoveRequest(handle, kMoveRequestTargetMove);
    if (request == nullptr)
        return false;
    // Only the adjustment is written. When a search is already queued or running, its kind and
    // destination stay and the adjustment travels with it; otherwise the new request just moves
    // the corridor's target.
    request->adjustPolygon = polygon;
    navCopy3(request->adjust, point);
    CrowdMember& member = m_Members[handle];
    if (member.state != kCrowdOnLink)
        member.state = kCrowdWalking;
    member.destinationPending = 1;
    return true;
}

void CrowdSimulation::clearMemberDestination(int handle)
{
    if (!isMember(handle))
        return;
    // Has to run first: it sets the state to walking and moves the member to the link's end. The
    // corridor then restarts from that position, and the idle state set below is the one that
    // remains.
    finishTraversal(handle);
    CrowdMember& member = m_Members[handle];
    member.cornerCount = 0;
    member.destinationPending = 0;
    member.corridor.restartAt(member.corridor.firstPolygon(), member.position);
    member.state = kCrowdIdle;
    member.remainingDistance = -1.0f;
    navSet3(member.desiredVelocity, 0.0f, 0.0f, 0.0f);
}

// Snaps the member to the nearest polygon and restarts its corridor there, marked stale and
// partial because the rest of the old path may no longer exist. The remaining code keeps the
// member heading for its first corner meanwhile.
bool CrowdSimulation::relocateMember(int handle)
{
    if (!isMember(handle) || m_MainQuery == nullptr)
        return false;
    CrowdMember& member = m_Members[handle];
    const dtQueryFilter* filter = &m_Filters[handle];
    NavPolyRef ref = 0;
    float nearest[3];
    findNearestPoly(m_MainQuery, member.position, m_QueryExtents, filter, &ref, nearest);
    if (ref == 0) {
        clearMemberDestination(handle);
        // Follows clearMemberDestination because that restarts the corridor; the mark is put on
        // the restarted one.
        member.corridor.markValid(false);
        return false;
    }
    navCopy3(member.position, nearest);
    member.corridor.restartAt(ref, nearest);
    member.corridor.markStale(true);
    member.corridor.markPartial(true);
    if (member.cornerCount == 0)
        return true;

    // Only the first corner is kept, as far toward it as the mesh now lets the member walk.
    float t = 0.0f, hitPoint[3], hitNormal[3];
    NavPolyRef visited[kRelocateCastPolygons];
    int visitedCount = 0;
    castToWall(m_MainQuery, ref, nearest, member.cornerPoints, filter, &t, hitPoint, hitNormal, visited, &visitedCount,
               kRelocateCastPolygons);
    if (visitedCount > 0) {
        float end[3];
        // Limiting t to 1 keeps the end from passing the corner. With the corner 8 units away, t =
        // 0.25 puts the end 2 units along, and t of 1 or more puts it on the corner itself.
        navLerp3(end, nearest, member.cornerPoints, t < 1.0f ? t : 1.0f);
        member.corridor.assignPath(end, visited, visitedCount, true, m_MainQuery);
        navCopy3(member.cornerPoints, end);
        // The last polygon visited is the one the shortened walk ends in, so the corner's point
        // and polygon still match.
        member.cornerPolygons[0] = visited[visitedCount - 1];
    } else {
        navCopy3(member.cornerPoints, nearest);
        member.cornerPolygons[0] = ref;
    }
    // The kept corner is now the end of the path, so an off-mesh link flag it may have had is
    // replaced.
    member.cornerFlags[0] = kNavCornerEnd;
    member.cornerCount = 1;
    return true;
}

void CrowdSimulation::stopMember(int handle)
{
    if (isMember(handle))
        m_Members[handle].stopped = 1;
}

void CrowdSimulation::resumeMember(int handle)
{
    if (isMember(handle))
        m_Members[handle].stopped = 0;
}

// Returns the cached length when there is one, and that may be infinity for a member on a link. A
// measured length is not stored, so each call before the next update measures again.
float CrowdSimulation::remainingDistance(int handle) const
{
    if (!isMember(handle))
        return std::numeric_limits<float>::infinity();
    const CrowdMember& member = m_Members[handle];
    if (member.remainingDistance >= 0.0f)
        return member.remainingDistance;
    if (member.state == kCrowdOnLink || m_MainQuery == nullptr)
        return std::numeric_limits<float>::infinity();
    // Scratch corners: the member's own stay as the last update left them.
    float points[kCrowdMaxCorners * 3];
    uint8_t flags[kCrowdMaxCorners];
    NavPolyRef polygons[kCrowdMaxCorners];
    int count = 0;
    member.corridor.cornerPoints(points, flags, polygons, &count, kCrowdMaxCorners, m_MainQuery);
    return pathLengthToEnd(member.position, count, flags, points, member.corridor);
}

// Free slots are returned too, so check active. The pointer holds only until the member array
// grows or is purged.
const CrowdMember* CrowdSimulation::memberAt(int handle) const
{
    return isMember(handle) ? &m_Members[handle] : nullptr;
}

const dtQueryFilter* CrowdSimulation::memberFilter(int handle) const
{
    return isMember(handle) ? &m_Filters[handle] : nullptr;
}

const LinkTraversal* CrowdSimulation::memberTraversal(int handle) const
{
    return isMember(handle) ? &m_Traversals[handle] : nullptr;
}

// Changes the link alone, neither the member's state nor the set of occupied links. After setting
// 0, finishTraversal does nothing for this member.
void CrowdSimulation::setTraversalLink(int handle, NavPolyRef link)
{
    if (isMember(handle))
        m_Traversals[handle].link = link;
}

bool CrowdSimulation::isLinkOccupied(NavPolyRef link) const
{
    return m_OccupiedLinks.contains(link);
}

void CrowdSimulation::markLinkOccupied(NavPolyRef link)
{
    // Room for one more is secured first; without it the link is not recorded.
    if (m_OccupiedLinks.reserve(m_OccupiedLinks.count() + 1))
        m_OccupiedLinks.add(link);
}

void CrowdSimulation::finishTraversal(int handle)
{
    if (!isMember(handle))
        return;
    LinkTraversal& traversal = m_Traversals[handle];
    // Makes the call harmless for a member that is not crossing, so removeMember and
    // clearMemberDestination need not ask first.
    if (traversal.link == 0)
        return;
    // The reference is the key into the set, so it is removed before the traversal forgets it.
    m_OccupiedLinks.remove(traversal.link);
    traversal.link = 0;
    CrowdMember& member = m_Members[handle];
    member.state = kCrowdWalking;
    navCopy3(member.position, traversal.linkEnd);
}

bool CrowdSimulation::addObstacle(int& outHandle)
{
    outHandle = -1;
    int slot = -1;
    if (m_ObstacleCount < m_ObstacleCapacity) {
        for (int i = 0; i < m_ObstacleCapacity && slot < 0; ++i)
            if (!m_ObstacleInUse[i])
                slot = i;
    } else {
        // The first slot that growth will add, noted before the capacity changes. With 4 obstacles
        // in 4 slots this is 4, the capacity becomes 8, and slots 5 to 7 stay free.
        slot = m_ObstacleCapacity;
        if (!growObstacles(m_ObstacleCapacity > 0 ? m_ObstacleCapacity * 2 : 1))
            return false;
    }
    if (slot < 0)
        return false;
    m_ObstacleInUse[slot] = 1;
    // A reused slot would otherwise keep the position, velocity and size of its former obstacle; a
    // new one has radius and height 0 until setObstacleShape.
    std::memset(&m_Obstacles[slot], 0, sizeof(CrowdObstacle));
    ++m_ObstacleCount;
    outHandle = slot;
    return true;
}

void CrowdSimulation::removeObstacle(int& handle)
{
    // The flag check keeps the count right when a slot that is already free is removed again.
    if (isObstacle(handle) && m_ObstacleInUse[handle]) {
        m_ObstacleInUse[handle] = 0;
        --m_ObstacleCount;
    }
    handle = -1;
}

// Like the other two setters, checks only the slot range; values written to a free slot are wiped
// when addObstacle hands it out.
void CrowdSimulation::setObstaclePosition(int handle, const float* position)
{
    if (isObstacle(handle))
        navCopy3(m_Obstacles[handle].position, position);
}

void CrowdSimulation::setObstacleVelocity(int handle, const float* velocity)
{
    if (isObstacle(handle))
        navCopy3(m_Obstacles[handle].velocity, velocity);
}

void CrowdSimulation::setObstacleShape(int handle, float radius, float height)
{
    if (!isObstacle(handle))
        return;
    m_Obstacles[handle].radius = radius;
    m_Obstacles[handle].height = height;
}

// Unlike memberAt, gives null for a free slot as well.
const CrowdObstacle* CrowdSimulation::obstacleAt(int handle) const
{
    return isObstacle(handle) && m_ObstacleInUse[handle] ? &m_Obstacles[handle] : nullptr;
}

void CrowdSimulation::setJobScheduler(JobScheduler* scheduler)
{
    m_Scheduler = scheduler;
    // Kept apart from the pointer so that a null scheduler set on purpose can be told from none
    // having been set.
    m_HasScheduler = true;
}
