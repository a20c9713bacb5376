// libFuzzer target of the crowd and its building blocks. ORVEL_NAV_CROWD_UNIT picks the unit an
// input drives: "sampler" (discs, walls and a preset; the SSE scoring must give the scalar
// reference's bits), "grid" (reserves, resets, boxes and queries, checked against the boxes
// entered), "queue" (submissions, budgets, stale marks and collections on a walled grid mesh) or
// "crowd" (members with any settings, destinations, nudges, positions, obstacles and updates on
// a mesh with off-mesh links, as the engine's components hand them over).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "Runtime/Navigation/Core/AvoidanceSampler.h"
#include "Runtime/Navigation/Core/CrowdSimulation.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/Core/NeighbourGrid.h"
#include "Runtime/Navigation/Core/PathRequestQueue.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"
#include "Tools/FuzzSupport/FuzzTarget.h"

using fuzzlimits::Require;

namespace {

/// Reads the input as a stream of values; past its end every value is 0.
class InputReader {
public:
    // Keeps the pointer without copying, so the bytes must outlive the reader. The offset only
    // moves forward, and one reader serves one whole input.
    InputReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size), m_Offset(0) {}

    // The unit loops run until this is true. Each pass reads at least one byte for its switch, so
    // they end; an operation begun on the last bytes is completed with zeros.
    bool done() const { return m_Offset >= m_Size; }
    /// True once a value that is not a number, infinite or of any bit pattern was handed out.
    bool gaveSpecialValue() const { return m_Special; }
    uint8_t byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    uint32_t word()
    {
        // Puts the first byte lowest whatever the machine's byte order: bytes 01 02 00 00 give
        // 0x0201, which is 513. A word cut off by the end of the input has zeros in its upper
        // bytes.
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(byte()) << (8 * i);
        return value;
    }
    /// A value in [low, high] in 1/256 steps, or now and then any float bit pattern.
    float number(float low, float high)
    {
        // This byte only selects the kind of value and is then dropped. An ordinary number
        // therefore takes two bytes and a bit pattern five.
        if (byte() == 0xFF) {
            // Set before the bits are known, so a pattern that happens to be an ordinary float
            // counts as special too.
            m_Special = true;
            uint32_t bits = word();
            float value;
            std::memcpy(&value, &bits, sizeof(value));
            return value;
        }
        // Both ends can be reached: byte 0 gives low and byte 255 gives high. In [-5, 5], byte 51
        // gives -5 + 10 * 0.2 = -3.
        return bounded(low, high);
    }
    /// A value in [low, high] in 1/256 steps.
    float bounded(float low, float high) { return low + (high - low) * (float(byte()) / 255.0f); }
    /// A value in [low, high], or now and then one that is not a number or infinite.
    float coordinate(float low, float high)
    {
        // Unlike number(), this never hands out an arbitrary finite float: a finite result stays
        // in the range.
        if (byte() != 0xFF)
            return bounded(low, high);
        m_Special = true;
        static const float kSpecials[3] = {std::nanf(""), INFINITY, -INFINITY};
        // With the input used up the index is 0, which gives the NaN.
        return kSpecials[byte() % 3];
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset;
    // Never cleared, so a single special value anywhere in the input switches off FuzzCrowd's
    // closing check for finite positions and velocities, for all members.
    bool m_Special = false;
};

// Builds one scene, copies the sampler, and has the vector and the scalar scoring choose a
// velocity from the same arguments. Neither result is judged by itself, apart from the number of
// samples scored; the two have to agree.
void FuzzSampler(InputReader& input)
{
    AvoidanceSampler vector;
    // Zero to nine of each are offered without regard to the sampler's capacity.
    int discs = input.byte() % 10, walls = input.byte() % 10;
    for (int i = 0; i < discs; ++i) {
        const float position[3] = {input.number(-5, 5), input.number(-1, 1), input.number(-5, 5)};
        const float velocity[3] = {input.number(-3, 3), 0, input.number(-3, 3)};
        const float desired[3] = {input.number(-3, 3), 0, input.number(-3, 3)};
        vector.addDisc(position, input.number(0, 2), input.number(0, 1), velocity, desired);
    }
    for (int i = 0; i < walls; ++i) {
        const float start[3] = {input.number(-5, 5), 0, input.number(-5, 5)};
        const float end[3] = {input.number(-5, 5), 0, input.number(-5, 5)};
        vector.addSamplerWall(start, end);
    }
    // However many discs and walls were offered, the counts must stay within the fixed capacities.
    Require(vector.discCount <= kNavMaxAvoidanceDiscs && vector.wallCount <= kNavMaxAvoidanceWalls);
    AvoidancePreset preset = kNavDefaultAvoidancePreset;
    preset.velocityBias = input.number(0, 1);
    preset.desiredVelocityWeight = input.number(0, 2);
    preset.currentVelocityWeight = input.number(0, 2);
    preset.sideWeight = input.number(0, 2);
    preset.timeOfImpactWeight = input.number(0, 4);
    preset.horizon = input.number(0.1f, 5);
    // Divisions and rings take the full range 0 to 255, zero included, while depth stays within 0
    // to 7 and so limits the number of samples the check below allows.
    preset.divisions = input.byte();
    preset.rings = input.byte();
    preset.depth = input.byte() % 8;
    const float position[3] = {input.number(-1, 1), 0, input.number(-1, 1)};
    const float velocity[3] = {input.number(-3, 3), 0, input.number(-3, 3)};
    const float desired[3] = {input.number(-3, 3), 0, input.number(-3, 3)};
    float radius = input.number(0, 2), maxSpeed = input.number(0, 4);

    AvoidanceSampler scalar;
    // Copies the raw bytes before either call, so both samplers start from the same state even if
    // scoring changes it. This holds only while AvoidanceSampler owns no memory through a pointer,
    // since both copies would then release it.
    std::memcpy(static_cast<void*>(&scalar), &vector, sizeof(vector));
    float fromVector[3], fromScalar[3];
    int scoredVector = vector.sampleVelocity(position, radius, maxSpeed, velocity, desired, fromVector, preset);
    int scoredScalar = scalar.sampleVelocityScalar(position, radius, maxSpeed, velocity, desired, fromScalar, preset);
    int patternPoints = kNavMaxAvoidancePatternPoints;
    // The bound grows with depth: depth 3 allows three full patterns, and depth 0 requires that
    // nothing was scored.
    Require(scoredVector >= 0 && scoredVector <= preset.depth * patternPoints);
    Require(scoredVector == scoredScalar);
    // Compares bits, not values: equal NaN patterns pass, where == would reject them, and 0
    // differs from -0, where == would not notice.
    Require(std::memcmp(fromVector, fromScalar, sizeof(fromVector)) == 0);
}

// The test's own record of a box given to the grid, kept as the inclusive range of cells it
// covers.
struct EnteredBox {
    uint16_t id;
    int cells[4];  ///< min x, min z, max x, max z
};

// Runs the grid beside a simple model: the boxes entered, the current cell size and whether the
// grid has dropped items. Each operation that empties the grid must reset the model with it, or
// later queries are compared with boxes that are gone.
void FuzzGrid(InputReader& input)
{
    NeighbourGrid* grid = NeighbourGrid::create();
    Require(grid != nullptr);
    // The model counts on cells of size 1 in a new grid and again after each successful reserve.
    float cellSize = 1;
    std::vector<EnteredBox> entered;
    // True once an insertion stored fewer items than it covers cells. It stays true until the grid
    // is emptied, because queries may miss boxes from then on.
    bool truncated = false;
    while (!input.done()) {
        switch (input.byte() % 4) {
        case 0: {
            // Gives a pool of 0 to 1023 items.
            int pool = int(input.byte()) * 4 + input.byte() % 4;
            // A refused reserve leaves the model as it is, so the grid must keep its contents and
            // cell size in that case.
            if (grid->reserveGrid(pool)) {
                entered.clear();
                truncated = false;
                cellSize = 1;
            }
            break;
        }
        case 1:
            // Any size, 0 and sizes that are not numbers included.
            cellSize = input.number(0, 8);
            grid->resetCells(cellSize, cellSize);
            entered.clear();
            truncated = false;
            break;
        case 2:
        case 3: {
            // Boxes on the mesh, no wider than a cell, as the crowd's cell sizes make them.
            float x = input.coordinate(-1000, 1000), z = input.coordinate(-1000, 1000);
            // The extents come from bounded(), so the factor stays within 0 to 1 and no special
            // value enters through the width.
            const float box[4] = {x, z, x + input.bounded(0, 1) * cellSize, z + input.bounded(0, 1) * cellSize};
            // A size of 0, a NaN or a size so small that its inverse overflows falls back to 1.
            // The grid has to use the same fallback, or the cells computed here would not be those
            // it fills.
            float inverse = std::isfinite(1.0f / cellSize) ? 1.0f / cellSize : 1.0f;
            int cells[4] = {navGridCell(box[0], inverse), navGridCell(box[1], inverse), navGridCell(box[2], inverse),
                            navGridCell(box[3], inverse)};
            if (input.byte() & 1) {
                // The crowd enters each body once, under its own id.
                uint16_t id = uint16_t(entered.size());
                // Taken before the insertion, since only the difference tells how many items this
                // box added.
                int before = grid->itemCount();
                grid->insertBox(id, box);
                // Both ends are inclusive: cells 1 to 2 in x and 4 to 4 in z want 2 * 1 = 2 items.
                // Special values can turn a range round, and such a box wants none.
                int wanted = cells[0] <= cells[2] && cells[1] <= cells[3]
                                 ? (cells[2] - cells[0] + 1) * (cells[3] - cells[1] + 1)
                                 : 0;
                Require(grid->itemCount() <= grid->poolSize());
                truncated |= grid->itemCount() - before < wanted;
                // Recorded even when items were dropped, because the part that was stored may
                // still be found.
                entered.push_back(EnteredBox{id, {cells[0], cells[1], cells[2], cells[3]}});
            } else {
                uint16_t ids[64];
                // Between 1 and 64, so the limit never exceeds the ids array.
                int maxIds = 1 + input.byte() % 64;
                int count = grid->collectInBox(box, ids, maxIds, input.byte() % 4);
                Require(count >= 0 && count <= maxIds);
                std::set<uint16_t> found(ids, ids + count), expected, possible;
                Require(found.size() == size_t(count));  // no id twice
                for (const EnteredBox& other : entered) {
                    possible.insert(other.id);
                    // Ranges that share just one cell overlap: 1 to 2 meets 2 to 3. The test is by
                    // cell, so a box counts as expected even if its coordinates do not touch the
                    // queried box.
                    if (other.cells[0] <= cells[2] && cells[0] <= other.cells[2] && other.cells[1] <= cells[3] &&
                        cells[1] <= other.cells[3])
                        expected.insert(other.id);
                }
                // After dropped items an id need only have been entered; otherwise it must belong
                // to a box that shares a cell with the query.
                for (uint16_t id : found)
                    Require(truncated ? possible.count(id) == 1 : expected.count(id) == 1);
                // A full result may have left ids out, so completeness is checked only when there
                // was room for more.
                if (!truncated && count < maxIds)
                    Require(found == expected);
            }
            break;
        }
        }
    }
    NeighbourGrid::destroy(grid);
}

// Loaded once by LLVMFuzzerInitialize when the queue unit is chosen and shared by all inputs; null
// for the other units.
dtNavMesh* g_QueueMesh = nullptr;
// The references of the polygons in the mesh's first tile, so that an input can name a real
// polygon with one byte.
std::vector<NavPolyRef> g_QueuePolygons;

// Drives a queue made anew for each input, so no request carries over to the next one and a crash
// can be repeated from its input alone.
void FuzzQueue(InputReader& input)
{
    PathRequestQueue queue;
    int maxPath = 1 + input.byte() % 64;
    Require(queue.reserve(maxPath, 1 + int(input.byte()) * 4, g_QueueMesh));
    // The high start lies sixteen below the wrap to 0, the value that stands for a refused
    // submission, so a short input can carry the counter past it.
    queue.setNextHandle(input.byte() & 1 ? 0xFFFFFFF0u : 1u);
    dtQueryFilter filter;
    for (float& cost : filter.areaCosts)
        cost = 1.0f;
    filter.includeMask = 0xFFFFFFFFu;
    // Handles are never taken out, so later picks also reach requests already collected or marked
    // stale.
    std::vector<uint32_t> handles;
    while (!input.done()) {
        // Without any handle an arbitrary number is used, which tries unknown handles and avoids a
        // remainder by zero.
        uint32_t pick = handles.empty() ? input.word() : handles[input.byte() % handles.size()];
        switch (input.byte() % 6) {
        case 0: {
            uint8_t startIndex = input.byte(), endIndex = input.byte();
            // An index past the list is passed on as the reference itself, so references that were
            // not taken from the mesh are tried too.
            NavPolyRef startRef = startIndex < g_QueuePolygons.size() ? g_QueuePolygons[startIndex] : startIndex;
            NavPolyRef endRef = endIndex < g_QueuePolygons.size() ? g_QueuePolygons[endIndex] : endIndex;
            const float start[3] = {input.number(-1, 11), 0, input.number(-1, 11)};
            const float end[3] = {input.number(-1, 11), 0, input.number(-1, 11)};
            uint32_t handle = queue.submitPath(startRef, endRef, start, end, &filter);
            if (handle != 0)
                handles.push_back(handle);
            break;
        }
        case 1:
        case 2:
            // The budget runs from -8 to 247, so zero and negative budgets occur.
            queue.advanceSearches(int(input.byte()) - 8);
            break;
        case 3:
            queue.markRequestStale(pick);
            break;
        case 4:
            queue.requestStatus(pick);
            break;
        case 5: {
            NavPolyRef path[80];
            // Runs from -1 to 79, which keeps within the path array and includes limits that allow
            // nothing to be taken.
            int maxTaken = int(input.byte() % 81) - 1;
            // Starts at an impossible count, so the check below also proves that takePath sets it
            // when it fails.
            int count = -1;
            uint32_t stamp;
            NavStatus status = queue.takePath(pick, path, &count, &stamp, maxTaken);
            // Both limits apply: with maxPath 10 and maxTaken 79 at most 10 polygons may come
            // back, and with maxTaken -1 none.
            Require(count >= 0 && count <= (maxTaken > 0 ? maxTaken : 0) && count <= maxPath);
            if (navStatusSucceeded(status))
                for (int i = 0; i < count; ++i)
                    Require(checkPolyRef(g_QueueMesh, path[i]));
            break;
        }
        }
    }
}

dtNavMesh* g_CrowdMesh = nullptr;

// Makes settings in which only radius and height are held to a minimum; the other numbers may be
// NaN, infinite or negative.
CrowdMemberSettings fuzzedSettings(InputReader& input)
{
    CrowdMemberSettings settings;
    // The components keep radius and height at 0.00001 or more.
    settings.radius = std::fmax(input.number(0.00001f, 2), 0.00001f);
    // std::fmax returns its other operand for a NaN, so a NaN or a negative value becomes 0.00001.
    // Positive infinity still passes.
    settings.height = std::fmax(input.number(0.00001f, 3), 0.00001f);
    settings.maxAcceleration = input.number(0, 20);
    settings.maxSpeed = input.number(0, 8);
    settings.priority = int32_t(input.word());
    settings.flags = input.byte();
    settings.avoidancePreset = input.byte();
    settings.walkableMask = input.byte() & 1 ? 0xFFFFFFFFu : input.word();
    return settings;
}

/// A destination as a component finds one: the polygon nearest the point, or none.
NavPolyRef destinationOf(const CrowdSimulation& crowd, float* point)
{
    dtQueryFilter filter;
    for (float& cost : filter.areaCosts)
        cost = 1.0f;
    filter.includeMask = 0xFFFFFFFFu;
    // Stays 0 when nothing is found. In that case nearest may hold no value, so it is copied only
    // for a nonzero reference and the caller's point remains as it was.
    NavPolyRef ref = 0;
    float nearest[3];
    findNearestPoly(crowd.mainQuery(), point, crowd.queryExtents(), &filter, &ref, nearest);
    if (ref != 0)
        std::memcpy(point, nearest, sizeof(nearest));
    return ref;
}

// Drives one crowd through a series of operations, with the handle lists as the model of what is
// alive. Some results are checked at once; the members' inner state is checked after the last
// operation.
void FuzzCrowd(InputReader& input)
{
    CrowdSimulation crowd;
    Require(crowd.init(1 + input.byte() % 8, 1 + input.byte()));
    Require(crowd.attachNavMesh(g_CrowdMesh, input.bounded(0.1f, 2)));
    crowd.setJobScheduler(nullptr);
    std::vector<int> members, obstacles;
    // Gives -1 for an empty list and then reads no byte; the cases test for that before they pass
    // the handle on.
    auto pick = [&input](const std::vector<int>& handles) {
        return handles.empty() ? -1 : handles[input.byte() % handles.size()];
    };
    while (!input.done()) {
        // The numbers 9 to 11 have no case of their own, so a quarter of the operation values lead
        // to simulate().
        switch (input.byte() % 12) {
        case 0: {
            float point[3] = {input.coordinate(-1, 5), input.coordinate(-1, 1), input.coordinate(-1, 5)};
            // A failed addMember must leave -1 here, so that a caller cannot mistake the result
            // for a member.
            int handle = -1;
            if (crowd.addMember(point, fuzzedSettings(input), handle)) {
                Require(handle >= 0 && handle < crowd.memberCapacity());
                members.push_back(handle);
            } else {
                Require(handle == -1);
            }
            break;
        }
        case 1: {
            if (members.empty())
                break;
            size_t index = input.byte() % members.size();
            crowd.removeMember(members[index]);
            // The call must clear the handle in the caller's own variable. The list entry is
            // erased only afterwards, because it is that variable.
            Require(members[index] == -1);
            members.erase(members.begin() + long(index));
            break;
        }
        case 2:
        case 3: {
            int handle = pick(members);
            float point[3] = {input.coordinate(-1, 5), input.coordinate(-1, 1), input.coordinate(-1, 5)};
            // Runs before the handle is tested, so the polygon search sees special coordinates
            // even in a crowd without members.
            NavPolyRef ref = destinationOf(crowd, point);
            if (handle < 0)
                break;
            if (input.byte() & 1)
                crowd.setMemberDestination(handle, ref, point);
            else
                crowd.nudgeMemberDestination(handle, ref, point);
            break;
        }
        case 4:
            if (int handle = pick(members); handle >= 0)
                crowd.setMemberSettings(handle, fuzzedSettings(input));
            break;
        case 5: {
            int handle = pick(members);
            float costs[kNavAreaCount];
            for (float& cost : costs)
                cost = input.number(0, 10);
            // The count runs from -2 to 37 and is drawn apart from the array's length, so negative
            // counts are tried as well.
            if (handle >= 0)
                crowd.setMemberAreaCosts(handle, costs, int(input.byte() % 40) - 2);
            break;
        }
        case 6: {
            int handle = pick(members);
            float point[3] = {input.coordinate(-1, 5), input.coordinate(-1, 1), input.coordinate(-1, 5)};
            if (handle < 0)
                break;
            // Whichever operation is chosen, the remaining distance is asked for straight after
            // it, while the member may be between states.
            switch (input.byte() % 6) {
            case 0:
                crowd.setMemberPosition(handle, point);
                break;
            case 1:
                crowd.relocateMember(handle);
                break;
            case 2:
                crowd.clearMemberDestination(handle);
                break;
            case 3:
                crowd.stopMember(handle);
                break;
            case 4:
                crowd.resumeMember(handle);
                break;
            case 5:
                crowd.finishTraversal(handle);
                break;
            }
            float distance = crowd.remainingDistance(handle);
            // The second test is true only for a NaN. Zero, positive and infinite distances pass
            // too; a negative one aborts.
            Require(distance >= 0.0f || distance != distance);
            break;
        }
        case 7: {
            int handle = -1;
            // An empty list always leads to an addition, so the other branch has an entry to
            // choose and no remainder by zero.
            if (input.byte() & 1 || obstacles.empty()) {
                // A refused obstacle is not listed, and the count compared below must not have
                // changed either.
                if (crowd.addObstacle(handle))
                    obstacles.push_back(handle);
            } else {
                size_t index = input.byte() % obstacles.size();
                crowd.removeObstacle(obstacles[index]);
                obstacles.erase(obstacles.begin() + long(index));
            }
            Require(crowd.obstacleCount() == int(obstacles.size()));
            break;
        }
        case 8: {
            int handle = pick(obstacles);
            const float position[3] = {input.coordinate(-1, 5), input.coordinate(-1, 1), input.coordinate(-1, 5)};
            const float velocity[3] = {input.number(-4, 4), 0, input.number(-4, 4)};
            if (handle < 0)
                break;
            crowd.setObstaclePosition(handle, position);
            crowd.setObstacleVelocity(handle, velocity);
            crowd.setObstacleShape(handle, input.number(0, 2), input.number(0, 3));
            break;
        }
        default:
            // The time step is 0 to 0.1, or now and then a special value.
            crowd.simulate(input.number(0, 0.1f), nullptr);
            break;
        }
    }
    // Removed members have left the list, so each handle still in it must lead to an active
    // member.
    for (int handle : members) {
        const CrowdMember* member = crowd.memberAt(handle);
        Require(member != nullptr && member->active);
        // Takes kCrowdWaitingForLink as the highest state; a state added after it would need this
        // bound moved.
        Require(member->state <= kCrowdWaitingForLink);
        Require(member->cornerCount >= 0 && member->cornerCount <= kCrowdMaxCorners);
        Require(member->neighbourCount >= 0 && member->neighbourCount <= kCrowdMaxNeighbours);
        Require(member->corridor.pathCount() <= kCrowdCorridorCapacity);
        // Ordinary numbers in, ordinary numbers out.
        if (!input.gaveSpecialValue())
            for (int axis = 0; axis < 3; ++axis)
                Require(std::isfinite(member->position[axis]) && std::isfinite(member->velocity[axis]));
    }
}

enum class Unit { Sampler, Grid, Queue, Crowd };
// Chosen once per process, not by the input. The same bytes mean something else to each unit, so a
// saved input has to be replayed with the same setting.
Unit g_Unit = Unit::Sampler;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzlimits::StartFuzzTarget();
    // An unset variable or an unknown name leaves the sampler chosen, without a message.
    const char* unit = std::getenv("ORVEL_NAV_CROWD_UNIT");
    if (unit != nullptr && std::strcmp(unit, "grid") == 0)
        g_Unit = Unit::Grid;
    else if (unit != nullptr && std::strcmp(unit, "queue") == 0)
        g_Unit = Unit::Queue;
    else if (unit != nullptr && std::strcmp(unit, "crowd") == 0)
        g_Unit = Unit::Crowd;
    // Only the chosen unit's mesh is built; the other mesh pointer stays null.
    if (g_Unit == Unit::Queue) {
        std::vector<uint8_t> set = navWalledGridTileSet();
        g_QueueMesh = createNavMesh();
        // Require is a function and not an assert, so the load in its argument runs in every
        // build.
        Require(g_QueueMesh != nullptr && !navStatusFailed(loadTileSet(g_QueueMesh, set.data(), set.size())));
        const dtMeshTile* tile = tileAtIndex(g_QueueMesh, 0);
        // The first reference has its polygon bits at zero, so or-ing in p gives the reference of
        // polygon p.
        for (int32_t p = 0; p < tile->header->polyCount; ++p)
            g_QueuePolygons.push_back(firstPolyRefOf(g_QueueMesh, tile) | uint32_t(p));
    }
    if (g_Unit == Unit::Crowd) {
        std::vector<uint8_t> set = navOffMeshLinkTileSet();
        g_CrowdMesh = createNavMesh();
        Require(g_CrowdMesh != nullptr && !navStatusFailed(loadTileSet(g_CrowdMesh, set.data(), set.size())));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Declared first and so destroyed last: the time limit also covers the release of everything
    // the unit built.
    fuzzlimits::InputCpuTimeScope limit;
    InputReader input(data, size);
    switch (g_Unit) {
    case Unit::Sampler:
        FuzzSampler(input);
        break;
    case Unit::Grid:
        FuzzGrid(input);
        break;
    case Unit::Queue:
        FuzzQueue(input);
        break;
    case Unit::Crowd:
        FuzzCrowd(input);
        break;
    }
    return 0;
}
