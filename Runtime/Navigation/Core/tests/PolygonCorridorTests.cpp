// The polygon corridor: the three splices of its path (within its capacity), sliding its ends,
// corner points, shortcuts, the way left, staleness and stepping over an off-mesh link.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/Navigation/Core/NavCornerPath.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/PolygonCorridor.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

namespace {

// Checks the polygon corridor at two levels: the splice functions alone, on small number lists,
// and the whole corridor on generated meshes. The fixture's load makes mesh, query and corridor,
// and has to come before anything that reads a cell or sets a path. A test then gives the corridor
// a position, a path and a target, moves an end, shortens the path or enters a link, and compares
// the polygons and points that remain.
typedef std::vector<NavPolyRef> Refs;
// Takes the path buffer, its count, its capacity, then the other list and its count; returns the
// new path count. The three splice functions share this shape, so one table can drive them.
typedef std::function<int(NavPolyRef*, int, int, const NavPolyRef*, int)> Splice;

struct SpliceCase {
    const char* name;
    Splice splice;
    Refs path;
    int capacity;
    Refs other;
    Refs expected;
};

/// A corridor with its own path buffer, released at the end.
class NavCorridor : public ::testing::Test {
protected:
    // May be called again within a test to change meshes; query and corridor are then made anew,
    // since both work on one mesh.
    void load(const std::vector<uint8_t>& set)
    {
        m_Mesh = loadNavTileSet(set);
        m_Query = makeNavQuery(m_Mesh.get());
        ASSERT_TRUE(m_Corridor.allocate(m_Mesh.get(), 256));
    }
    void TearDown() override { m_Corridor.release(); }

    /// Restarts at `position` and takes `path` toward `target`.
    void setPath(const float* position, const float* target, const Refs& path)
    {
        // The restart sets the position and the first polygon; assigning the path then adds the
        // target and the rest. assignPath is given no position, so without the restart the
        // corridor would keep that of an earlier use.
        m_Corridor.restartAt(path.front(), position);
        m_Corridor.assignPath(target, path.data(), int(path.size()), false, m_Query.get());
    }
    Refs path() const { return Refs(m_Corridor.path(), m_Corridor.path() + m_Corridor.pathCount()); }
    NavPolyRef cell(uint32_t index) const { return navTilePolygon(m_Mesh.get(), 0, index); }

    NavMeshPointer m_Mesh;
    NavQueryPointer m_Query;
    PolygonCorridor m_Corridor;
    dtQueryFilter m_Filter = navUniformFilter();
};

struct Corners {
    NavStatus status;
    std::vector<float> points;
    std::vector<uint8_t> flags;
    Refs polygons;
};

Corners cornersOf(const PolygonCorridor& corridor, const dtNavMeshQuery* query, int maxCorners = 4)
{
    Corners result;
    result.points.assign(size_t(maxCorners) * 3, 0.0f);
    result.flags.assign(size_t(maxCorners), 0);
    result.polygons.assign(size_t(maxCorners), 0);
    // Starts at -1 so that a call that leaves it unset shows at once: the resize below would ask
    // for an impossible size and throw.
    int count = -1;
    result.status = corridor.cornerPoints(result.points.data(), result.flags.data(), result.polygons.data(), &count,
                                          maxCorners, query);
    result.points.resize(size_t(count) * 3);
    result.flags.resize(size_t(count));
    result.polygons.resize(size_t(count));
    return result;
}

}  // namespace

TEST(NavCorridorSplices, TableOfSplicesStaysWithinTheCapacity)
{
    // Moving the start puts the visited list, reversed, before the rest of the path: {1, 4} with
    // {1, 2, 3} gives 3, 2, 1, 4. Moving the target keeps the path up to the match and appends
    // what was visited after it: {1, 2, 3} with {3, 4, 5} gives 1 to 5. A shortcut puts the run up
    // to the match in place of the path's head: {1, 2, 3, 4} with {1, 7, 3} gives 1, 7, 3, 4.
    // Without a match the path stays as it is, and at the capacity the tail is cut.
    const SpliceCase cases[] = {
        {"move: no match", spliceAfterMove, {1, 2}, 4, {5, 6}, {1, 2}},
        {"move: [A, D] over A, B, C", spliceAfterMove, {1, 4}, 4, {1, 2, 3}, {3, 2, 1, 4}},
        {"move: the lowest visited index wins", spliceAfterMove, {1, 9}, 8, {1, 2, 1, 3}, {3, 1, 2, 1, 9}},
        {"move: the furthest path entry", spliceAfterMove, {1, 2, 3}, 4, {2, 5}, {5, 2, 3}},
        {"move: capacity reached", spliceAfterMove, {1, 4, 6}, 3, {1, 2, 3}, {3, 2, 1}},
        {"move: longer than the capacity", spliceAfterMove, {1, 4}, 2, {1, 2, 3}, {3, 2}},
        {"target: no match", spliceTargetMove, {1, 2}, 4, {5, 6}, {1, 2}},
        {"target: onto the end", spliceTargetMove, {1, 2, 3}, 8, {3, 4, 5}, {1, 2, 3, 4, 5}},
        {"target: the lowest visited index wins", spliceTargetMove, {1, 2}, 8, {2, 7, 2, 8}, {1, 2, 7, 2, 8}},
        {"target: the first path entry", spliceTargetMove, {1, 2, 3}, 8, {3, 2, 9}, {1, 2, 9}},
        {"target: capacity reached", spliceTargetMove, {1, 2}, 4, {2, 5, 6, 7}, {1, 2, 5, 6}},
        {"shortcut: no match", spliceShortcut, {1, 2, 3}, 4, {5, 6}, {1, 2, 3}},
        {"shortcut: matching only the first", spliceShortcut, {1, 2, 3}, 4, {1, 5}, {1, 2, 3}},
        {"shortcut: a detour replaced", spliceShortcut, {1, 2, 3, 4}, 4, {1, 7, 3}, {1, 7, 3, 4}},
        {"shortcut: the lowest run index wins", spliceShortcut, {1, 2, 3}, 8, {1, 3, 5, 3}, {1, 3}},
        {"shortcut: capacity reached", spliceShortcut, {1, 2, 3}, 3, {1, 5, 6, 7, 3}, {1, 5, 6}},
    };
    for (const SpliceCase& test : cases) {
        // A heap buffer of exactly the capacity: a write past it is an ASan finding.
        std::unique_ptr<NavPolyRef[]> path(new NavPolyRef[size_t(test.capacity)]);
        std::copy(test.path.begin(), test.path.end(), path.get());
        int count = test.splice(path.get(), int(test.path.size()), test.capacity, test.other.data(),
                                int(test.other.size()));
        // Has to stop the test here: with a larger count the next check would read past the
        // buffer.
        ASSERT_LE(count, test.capacity) << test.name;
        EXPECT_EQ(test.expected, Refs(path.get(), path.get() + count)) << test.name;
    }
}

TEST_F(NavCorridor, FollowingThePositionSplicesTheCrossedPolygonsIn)
{
    load(navWalledGridTileSet());
    const float position[3] = {1.5f, 0, 1.5f}, target[3] = {3.5f, 0, 1.5f};
    // Cells are numbered ten to a row, so (1.5, 1.5) is in cell 11 and the path runs along the
    // second row.
    setPath(position, target, {cell(11), cell(12), cell(13)});

    // Same x and z, another height: nothing moves.
    const float above[3] = {1.5f, 0.5f, 1.5f};
    m_Corridor.followPosition(above, m_Query.get(), &m_Filter);
    expectNavPoint(position, m_Corridor.position());
    EXPECT_EQ((Refs{cell(11), cell(12), cell(13)}), path());

    const float next[3] = {2.5f, 0, 1.5f};
    // The step crosses from cell 11 into 12, so cell 11 leaves the head and the path again begins
    // with the cell the position is in.
    m_Corridor.followPosition(next, m_Query.get(), &m_Filter);
    expectNavPoint(next, m_Corridor.position());
    EXPECT_EQ((Refs{cell(12), cell(13)}), path());
    EXPECT_TRUE(m_Corridor.valid());

    // A slide from a polygon the filter refuses fails: only the valid flag drops.
    const dtQueryFilter none = navUniformFilter(1, 0);
    const float back[3] = {1.5f, 0, 1.5f};
    m_Corridor.followPosition(back, m_Query.get(), &none);
    EXPECT_FALSE(m_Corridor.valid());
    expectNavPoint(next, m_Corridor.position());
    EXPECT_EQ((Refs{cell(12), cell(13)}), path());
}

TEST_F(NavCorridor, FollowingTheTargetInsideTheLastPolygonMovesOnlyTheTarget)
{
    load(navWalledGridTileSet());
    const float position[3] = {1.5f, 0, 1.5f}, target[3] = {2.5f, 0, 1.5f};
    setPath(position, target, {cell(11), cell(12)});
    // Still in cell 12, which spans x from 2 to 3 and z from 1 to 2; the later move to x = 3.5
    // enters cell 13 and appends it.
    const float nearby[3] = {2.7f, 0, 1.2f};
    m_Corridor.followTarget(nearby, m_Query.get(), &m_Filter);
    expectNavPoint(nearby, m_Corridor.target());
    expectNavPoint(position, m_Corridor.position());
    EXPECT_EQ((Refs{cell(11), cell(12)}), path());

    const float onward[3] = {3.5f, 0, 1.5f};
    m_Corridor.followTarget(onward, m_Query.get(), &m_Filter);
    expectNavPoint(onward, m_Corridor.target());
    EXPECT_EQ((Refs{cell(11), cell(12), cell(13)}), path());
}

TEST_F(NavCorridor, CornerPointsDropTheReachedCornerButKeepALinkStart)
{
    load(navLCorridorTileSet());
    Refs lPath = navCellRefs(m_Mesh.get(), {0, 1, 2, 3, 4, 5, 6, 7, 8});
    const float target[3] = {4.5f, 0, 4.5f};
    // 0.005 from the inner corner (4, 0, 1): the corner counts as reached.
    const float atCorner[3] = {3.995f, 0, 1.0f};
    setPath(atCorner, target, Refs(lPath.begin() + 3, lPath.end()));
    Corners reached = cornersOf(m_Corridor, m_Query.get());
    EXPECT_EQ(kNavSuccess, reached.status);
    ASSERT_EQ(1u, reached.flags.size());
    EXPECT_EQ(kNavCornerEnd, reached.flags[0]);
    expectNavPoint(target, &reached.points[0]);

    // At 0.1 from the corner it is far enough away to be kept, so the turn and the target both
    // come back.
    const float before[3] = {3.9f, 0, 1.0f};
    setPath(before, target, Refs(lPath.begin() + 3, lPath.end()));
    Corners ahead = cornersOf(m_Corridor, m_Query.get());
    ASSERT_EQ(2u, ahead.flags.size());
    expectNavPoint(4, 0, 1, &ahead.points[0]);

    load(navOffMeshLinkTileSet());
    // 0.005 from the link's start, as close as the reached corner above: the link's start stays
    // the first corner, and the last one kept.
    NavPolyRef link = navTilePolygon(m_Mesh.get(), 0, 12);
    const float linkStart[3] = {0.5f, 0, 0.5f}, nearLink[3] = {0.505f, 0, 0.5f}, across[3] = {3.8f, 0, 0.2f};
    setPath(nearLink, across, {cell(0), link, cell(2)});
    Corners onLink = cornersOf(m_Corridor, m_Query.get());
    ASSERT_EQ(1u, onLink.flags.size());
    EXPECT_EQ(kNavCornerOffMeshLink, onLink.flags[0]);
    // The corner carries the link's own polygon, the reference that enterLink asks for.
    EXPECT_EQ(link, onLink.polygons[0]);
    expectNavPoint(linkStart, &onLink.points[0]);
}

TEST_F(NavCorridor, AStraightWalkShortcutsADetour)
{
    load(navWalledGridTileSet());
    const float position[3] = {0.5f, 0, 0.5f}, target[3] = {2.5f, 0, 1.5f};
    setPath(position, target, navCellRefs(m_Mesh.get(), {0, 10, 11, 1, 2, 12}));
    // The straight line reaches x = 1 at z = 0.75, in cell 1, crosses z = 1 at x = 1.5 into cell
    // 11 and gets to x = 2 at z = 1.25, in cell 12. That run of 0, 1, 11, 12 replaces the detour.
    m_Corridor.shortcutToPoint(target, m_Query.get(), &m_Filter);
    EXPECT_EQ(navCellRefs(m_Mesh.get(), {0, 1, 11, 12}), path());
}

TEST_F(NavCorridor, ASearchShortcutNeedsThreePolygonsAndReplacesTheHead)
{
    load(navWalledGridTileSet());
    const float position[3] = {0.5f, 0, 0.5f}, target[3] = {1.5f, 0, 0.5f};
    setPath(position, target, {cell(0), cell(1)});
    // A path of two polygons has nothing between its ends to cut out, so the call returns false
    // and changes nothing.
    EXPECT_FALSE(m_Corridor.shortcutBySearch(m_Query.get(), &m_Filter));
    EXPECT_EQ((Refs{cell(0), cell(1)}), path());

    setPath(position, target, navCellRefs(m_Mesh.get(), {0, 10, 11, 1}));
    // Cells 0 and 1 are neighbours, so the run 0, 1 replaces the way round through 10 and 11, up
    // to the shared cell 1.
    EXPECT_TRUE(m_Corridor.shortcutBySearch(m_Query.get(), &m_Filter));
    EXPECT_EQ((Refs{cell(0), cell(1)}), path());
}

TEST(NavCorridorLength, TheLegsAreSummedOnlyUpToTheEnd)
{
    PolygonCorridor corridor;
    const float position[3] = {0, 0, 0};
    const float corners[6] = {3, 0, 4, 3, 0, 8};
    const uint8_t endFlags[2] = {0, kNavCornerEnd}, openFlags[2] = {0, 0};
    // The legs are 5, from the offset (3, 0, 4), and 4, which makes 9; the corridor has no mesh
    // yet and needs none for this. Without the end flag on the last corner the way left is not
    // known, so the length is infinite.
    EXPECT_FLOAT_EQ(9.0f, pathLengthToEnd(position, 2, endFlags, corners, corridor));
    EXPECT_TRUE(std::isinf(pathLengthToEnd(position, 2, openFlags, corners, corridor)));

    NavMeshPointer mesh = loadNavTileSet(navTwoCellTileSet(0, 1));
    NavQueryPointer query = makeNavQuery(mesh.get());
    ASSERT_TRUE(corridor.allocate(mesh.get(), 4));
    const float start[3] = {0.2f, 0, 0.5f}, inFirst[3] = {0.2f, 0, 0.9f}, inSecond[3] = {1.5f, 0, 0.5f};
    NavPolyRef both[2] = {navTilePolygon(mesh.get(), 0, 0), navTilePolygon(mesh.get(), 0, 1)};
    corridor.restartAt(both[0], start);
    corridor.assignPath(inFirst, both, 1, false, query.get());
    // With no corners the distance to the target counts directly, 0.9 - 0.5 = 0.4 along z, as the
    // path is whole and stays in one polygon. The partial path over two polygons below gives
    // infinity instead.
    EXPECT_FLOAT_EQ(0.4f, pathLengthToEnd(start, 0, nullptr, nullptr, corridor));
    corridor.assignPath(inSecond, both, 2, true, query.get());
    EXPECT_TRUE(corridor.partial());
    EXPECT_TRUE(std::isinf(pathLengthToEnd(start, 0, nullptr, nullptr, corridor)));
    // Released by hand while the mesh still exists, since this test has no fixture whose TearDown
    // does it.
    corridor.release();
}

TEST_F(NavCorridor, TheStampFollowsTheMeshUntilMarkedOrRestarted)
{
    load(navTwoCellTileSet(0, 1));
    const float point[3] = {0.5f, 0, 0.5f};
    m_Corridor.restartAt(cell(0), point);
    EXPECT_FALSE(m_Corridor.isStale());
    m_Corridor.markStale(true);
    EXPECT_TRUE(m_Corridor.isStale());
    m_Corridor.restartAt(cell(0), point);
    EXPECT_FALSE(m_Corridor.isStale());
    bumpNavMeshChangeStamp(m_Mesh.get());
    EXPECT_TRUE(m_Corridor.isStale());
    // Unmarking also accepts the change the mesh has just gone through, so the corridor is current
    // again without a restart.
    m_Corridor.markStale(false);
    EXPECT_FALSE(m_Corridor.isStale());
    EXPECT_TRUE(PolygonCorridor().isStale());
}

TEST_F(NavCorridor, EnteringALinkLeavesThePositionAtItsFarEnd)
{
    load(navOffMeshLinkTileSet());
    NavPolyRef link = navTilePolygon(m_Mesh.get(), 0, 12);
    const float position[3] = {0.6f, 0, 0.5f}, target[3] = {3.8f, 0, 0.2f};
    setPath(position, target, {cell(0), link, cell(2)});
    float start[3], end[3];
    // Polygon 13 is not on the path, so the call fails, and the path must stay intact for the real
    // link in the next call.
    EXPECT_FALSE(m_Corridor.enterLink(navTilePolygon(m_Mesh.get(), 0, 13), start, end, m_Query.get()));
    ASSERT_TRUE(m_Corridor.enterLink(link, start, end, m_Query.get()));
    expectNavPoint(0.5f, 0, 0.5f, start);
    expectNavPoint(3.5f, 0, 0.5f, end);
    expectNavPoint(end, m_Corridor.position());
    EXPECT_EQ(Refs{cell(2)}, path());
}

TEST_F(NavCorridor, SnappingToTheTargetKeepsOnlyTheLastPolygon)
{
    load(navWalledGridTileSet());
    const float position[3] = {1.5f, 0, 1.5f}, target[3] = {2.5f, 0, 1.5f};
    setPath(position, target, {cell(11), cell(12)});
    // Takes neither query nor filter: the stored target becomes the position, and the path shrinks
    // to its last polygon, the one holding the target.
    m_Corridor.snapToTarget();
    expectNavPoint(target, m_Corridor.position());
    EXPECT_EQ(Refs{cell(12)}, path());
}
