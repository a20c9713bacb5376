// The path request queue: its eight slots, the iteration budget shared in order, collecting and
// dropping finished searches, handles, truncated paths and stale marks.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/PathRequestQueue.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

namespace {

/// A queue over a strip of 20 unit cells along x.
class NavPathQueue : public ::testing::Test {
protected:
    // The strip is one cell wide, so the path from cell 0 to cell n is the n + 1 cells 0 to n in
    // order, and tests can state expected paths and counts outright. The queue comes last because
    // its reserve takes the loaded mesh.
    void SetUp() override
    {
        NavTileBuilder tile(0, 0);
        tile.addGrid(20, 1, 1, 0, 0, 0);
        NavTileSetBuilder set(navLayoutParams(20, 20));
        set.addTile(tile.build());
        m_Mesh = loadNavTileSet(set.build());
        ASSERT_TRUE(m_Queue.reserve(kNavCrowdQueuePathLength, kNavCrowdQueueNodes, m_Mesh.get()));
    }

    NavPolyRef cell(uint32_t index) const { return navTilePolygon(m_Mesh.get(), 0, index); }
    /// A search from cell 0 to cell `to`.
    uint32_t submitTo(uint32_t to)
    {
        const float start[3] = {0.5f, 0, 0.5f}, end[3] = {to + 0.5f, 0, 0.5f};
        return m_Queue.submitPath(cell(0), cell(to), start, end, &m_Filter);
    }
    /// Advances until the search is no longer running; the number of calls.
    int advanceUntilFinished(uint32_t handle, int budget)
    {
        int calls = 0;
        // Status 0 counts as not finished, so a request still waiting its turn is advanced as
        // well. The limit of 1000 keeps a search that never ends from hanging the test.
        while (calls < 1000 && (m_Queue.requestStatus(handle) & (kNavSuccess | kNavFailure)) == 0) {
            m_Queue.advanceSearches(budget);
            ++calls;
        }
        return calls;
    }

    // Declared before the queue so that it is destroyed after it: members go in reverse order, and
    // the queue was reserved with a pointer to this mesh.
    NavMeshPointer m_Mesh;
    PathRequestQueue m_Queue;
    dtQueryFilter m_Filter = navUniformFilter();
};

}  // namespace

TEST_F(NavPathQueue, TheNinthSubmissionIsRefused)
{
    std::vector<uint32_t> handles;
    for (int i = 0; i < kNavPathQueueSlots; ++i)
        handles.push_back(submitTo(3));
    for (uint32_t handle : handles)
        EXPECT_NE(0u, handle);
    EXPECT_EQ(0u, submitTo(3));
    NavPolyRef path[4];
    int count;
    // No update has run, so this request is taken unfinished; the call still succeeds and frees
    // the slot that the next submission gets.
    EXPECT_EQ(kNavSuccess, m_Queue.takePath(handles[2], path, &count, nullptr, 4));
    EXPECT_NE(0u, submitTo(3));
}

TEST_F(NavPathQueue, AFinishedSearchIsKeptForTwoUpdatesThenDropped)
{
    uint32_t dropped = submitTo(4);
    m_Queue.advanceSearches(100);
    EXPECT_EQ(kNavSuccess, m_Queue.requestStatus(dropped));
    // The update above finished the search; these two leave it in place, and the third after it
    // drops it, so its handle then reports failure.
    m_Queue.advanceSearches(100);
    m_Queue.advanceSearches(100);
    EXPECT_EQ(kNavSuccess, m_Queue.requestStatus(dropped));
    m_Queue.advanceSearches(100);
    EXPECT_EQ(kNavFailure, m_Queue.requestStatus(dropped));

    uint32_t collected = submitTo(4);
    m_Queue.advanceSearches(100);
    m_Queue.advanceSearches(100);
    m_Queue.advanceSearches(100);
    // Taken at the last moment before the drop. Taking ends the handle, so a second take fails.
    NavPolyRef path[8];
    int count = -1;
    uint32_t stamp = 0;
    EXPECT_EQ(kNavSuccess, m_Queue.takePath(collected, path, &count, &stamp, 8));
    EXPECT_EQ(navCellRefs(m_Mesh.get(), {0, 1, 2, 3, 4}), std::vector<NavPolyRef>(path, path + count));
    EXPECT_EQ(m_Mesh->changeStamp, stamp);
    EXPECT_EQ(kNavFailure, m_Queue.takePath(collected, path, &count, &stamp, 8));
    EXPECT_EQ(kNavFailure, m_Queue.requestStatus(0));
}

TEST_F(NavPathQueue, WithABudgetOfOneTheSecondSearchWaitsForTheFirst)
{
    uint32_t first = submitTo(5), second = submitTo(5);
    int calls = 0;
    while (calls < 1000 && !navStatusSucceeded(m_Queue.requestStatus(first))) {
        m_Queue.advanceSearches(1);
        ++calls;
        // While the first search runs, the second keeps status 0, not even in progress: requests
        // are served in order and one iteration leaves nothing over.
        if (!navStatusSucceeded(m_Queue.requestStatus(first))) {
            EXPECT_EQ(0u, m_Queue.requestStatus(second)) << calls;
        }
    }
    EXPECT_GT(calls, 1);
    EXPECT_EQ(0u, m_Queue.requestStatus(second));
    advanceUntilFinished(second, 1);
    EXPECT_EQ(kNavSuccess, m_Queue.requestStatus(second));
}

TEST_F(NavPathQueue, HandlesSkipZeroWhenTheCounterWraps)
{
    // Handle 0 means a refused submission, so the counter steps from 0xFFFFFFFF to 1, and setting
    // it to 0 gives 1 as well.
    m_Queue.setNextHandle(0xFFFFFFFFu);
    uint32_t last = submitTo(1), wrapped = submitTo(1);
    EXPECT_EQ(0xFFFFFFFFu, last);
    EXPECT_EQ(1u, wrapped);
    m_Queue.setNextHandle(0);
    EXPECT_EQ(1u, m_Queue.nextHandle());
}

TEST_F(NavPathQueue, TakingATruncatedPathFreesTheSlot)
{
    uint32_t handle = submitTo(19);
    advanceUntilFinished(handle, 100);
    ASSERT_EQ(kNavSuccess, m_Queue.requestStatus(handle));
    NavPolyRef path[10];
    int count = -1;
    // The full path has 20 polygons. With room for ten, the take returns the first ten and plain
    // success, and the rest is gone with the slot.
    EXPECT_EQ(kNavSuccess, m_Queue.takePath(handle, path, &count, nullptr, 10));
    EXPECT_EQ(10, count);
    EXPECT_EQ(navCellRefs(m_Mesh.get(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), std::vector<NavPolyRef>(path, path + 10));
    EXPECT_EQ(kNavFailure, m_Queue.requestStatus(handle));
}

TEST_F(NavPathQueue, OnlyRunningSearchesAreMarkedStale)
{
    uint32_t finished = submitTo(2);
    advanceUntilFinished(finished, 100);
    uint32_t running = submitTo(19);
    // Two iterations are too few for 20 cells, so this search is caught running. The finished one
    // ages meanwhile: this update and one more of 100 are the two it survives, so further updates
    // before its take would lose it.
    m_Queue.advanceSearches(2);
    ASSERT_TRUE(navStatusInProgress(m_Queue.requestStatus(running)));
    m_Queue.markRequestStale(finished);
    m_Queue.markRequestStale(running);
    advanceUntilFinished(running, 100);

    NavPolyRef path[32];
    int count;
    uint32_t stamp = 7;
    ASSERT_EQ(kNavSuccess, m_Queue.takePath(finished, path, &count, &stamp, 32));
    EXPECT_EQ(m_Mesh->changeStamp, stamp);
    ASSERT_EQ(kNavSuccess, m_Queue.takePath(running, path, &count, &stamp, 32));
    // A stale mark shows as stamp 0 on collection, while the path itself arrives whole.
    EXPECT_EQ(0u, stamp);
    EXPECT_EQ(20, count);
}

TEST_F(NavPathQueue, AFailedSearchKeepsItsFailureUntilDropped)
{
    const float point[3] = {0.5f, 0, 0.5f};
    uint32_t handle = m_Queue.submitPath(0, cell(3), point, point, &m_Filter);
    m_Queue.advanceSearches(100);
    EXPECT_TRUE(navStatusFailed(m_Queue.requestStatus(handle)));
    NavPolyRef path[4];
    int count = -1;
    // Success tells that the handle was found, not that a path was: the failed search gives a
    // count of 0. The failure shows in the status, which must be asked for before the take ends
    // the handle.
    EXPECT_EQ(kNavSuccess, m_Queue.takePath(handle, path, &count, nullptr, 4));
    EXPECT_EQ(0, count);
}

TEST_F(NavPathQueue, AFailedReserveLeavesAQueueThatRefusesSubmissions)
{
    // Failing at the first, fourth and ninth allocation stops the reserve at different stages.
    // After each one the queue must refuse work yet still accept an update, and a later full
    // reserve makes it usable.
    for (int allowed : {0, 3, 8}) {
        setNavMemoryFailureAfter(allowed);
        EXPECT_FALSE(m_Queue.reserve(16, 64, m_Mesh.get())) << allowed;
        setNavMemoryFailureAfter(-1);
        EXPECT_EQ(0u, submitTo(3)) << allowed;
        m_Queue.advanceSearches(100);
    }
    ASSERT_TRUE(m_Queue.reserve(16, 64, m_Mesh.get()));
    EXPECT_NE(0u, submitTo(3));
}
