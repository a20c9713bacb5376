// The search node pool, the open list and the pools a query object makes.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/NavMeshQuery.h"
#include "Runtime/Navigation/Core/NavOpenList.h"
#include "Runtime/Navigation/Core/NavSearchNodePool.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

namespace {

// Pools come from create and must go back through destroy, so the default delete of a unique_ptr
// would not match. A null result of create is fine, since unique_ptr does not call its deleter for
// null.
struct PoolDeleter {
    void operator()(NavSearchNodePool* pool) const { NavSearchNodePool::destroy(pool); }
};
typedef std::unique_ptr<NavSearchNodePool, PoolDeleter> PoolPointer;

struct ListDeleter {
    void operator()(NavOpenList* list) const { NavOpenList::destroy(list); }
};
typedef std::unique_ptr<NavOpenList, ListDeleter> ListPointer;

std::vector<NavSearchNode> nodesWithTotals(const std::vector<float>& totals)
{
    // The open list holds pointers into this vector, so it must not grow or be destroyed while a
    // list still uses its nodes. Each polygon is its index plus one, which keeps 0 out.
    std::vector<NavSearchNode> nodes(totals.size());
    for (size_t i = 0; i < totals.size(); ++i) {
        nodes[i] = NavSearchNode();
        nodes[i].total = totals[i];
        nodes[i].polygon = NavPolyRef(i + 1);
    }
    return nodes;
}

}  // namespace

TEST(NavSearchNodePool, HandsOutItsCapacityAndFindsKnownReferencesWhenFull)
{
    // Eight nodes share four buckets, so some lookups may have to follow a chain. Nodes are handed
    // out in order, which makes reference 100 node 0 and reference 107 node 7.
    PoolPointer pool(NavSearchNodePool::create(8, 4));
    ASSERT_NE(nullptr, pool);
    std::set<NavSearchNode*> nodes;
    for (NavPolyRef ref = 100; ref < 108; ++ref) {
        NavSearchNode* node = pool->acquireNode(ref);
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(ref, node->polygon);
        EXPECT_EQ(int(ref - 100), pool->nodeIndex(node));
        nodes.insert(node);
    }
    EXPECT_EQ(8u, nodes.size());
    EXPECT_EQ(nullptr, pool->acquireNode(108));
    EXPECT_EQ(nullptr, pool->lookupNode(108));
    for (NavPolyRef ref = 100; ref < 108; ++ref) {
        EXPECT_EQ(pool->nodeAt(int(ref - 100)), pool->lookupNode(ref));
        // Acquiring looks for a known reference before it needs a free node, so this works in a
        // full pool while a new reference gets null.
        EXPECT_EQ(pool->nodeAt(int(ref - 100)), pool->acquireNode(ref));
    }
    EXPECT_EQ(8, pool->nodeCount());
}

TEST(NavSearchNodePool, ClearingForgetsNodesAndStartsAgainAtNodeZero)
{
    PoolPointer pool(NavSearchNodePool::create(4, 2));
    NavSearchNode* first = pool->acquireNode(7);
    // Every field gets a value other than its default, so the checks after clearing show which
    // ones acquireNode resets.
    first->position[0] = 5.0f;
    first->cost = 3.0f;
    first->total = 4.0f;
    first->parentAndFlags = kNavNodeClosed | 2u;
    pool->acquireNode(9);
    pool->clear();
    EXPECT_EQ(0, pool->nodeCount());
    EXPECT_EQ(nullptr, pool->lookupNode(7));
    EXPECT_EQ(nullptr, pool->lookupNode(9));

    NavSearchNode* again = pool->acquireNode(11);
    // Clearing keeps the storage, so an old node pointer still points at memory that a later
    // reference takes over. Pointers must not be kept across clear.
    EXPECT_EQ(first, again);
    EXPECT_EQ(0.0f, again->cost);
    EXPECT_EQ(0.0f, again->total);
    EXPECT_EQ(0u, again->parentAndFlags);
    EXPECT_EQ(5.0f, again->position[0]);  // a new node keeps its old position
}

TEST(NavSearchNodePool, ReferencesOfOneBucketAreBothFoundWithTheLastAtTheHead)
{
    const int hashSize = 4;
    NavPolyRef a = 1, b = 2;
    // Looks for a second reference that hashes to the same bucket as the first, so the test holds
    // whatever the hash function is.
    while (navSearchNodeBucket(b, hashSize) != navSearchNodeBucket(a, hashSize))
        ++b;
    PoolPointer pool(NavSearchNodePool::create(8, hashSize));
    NavSearchNode* nodeA = pool->acquireNode(a);
    NavSearchNode* nodeB = pool->acquireNode(b);
    EXPECT_EQ(nodeA, pool->lookupNode(a));
    EXPECT_EQ(nodeB, pool->lookupNode(b));
    uint32_t bucket = navSearchNodeBucket(a, hashSize);
    // A new node goes in front of its bucket's chain. The chain reads nodeB, nodeA, then the null
    // index that ends it.
    EXPECT_EQ(pool->nodeIndex(nodeB), pool->bucketHead(bucket));
    EXPECT_EQ(pool->nodeIndex(nodeA), pool->nextInChain(pool->nodeIndex(nodeB)));
    EXPECT_EQ(kNavNullNodeIndex, pool->nextInChain(pool->nodeIndex(nodeA)));
}

TEST(NavSearchNodePool, RefusesSizesItsIndicesCannotHold)
{
    EXPECT_EQ(nullptr, NavSearchNodePool::create(0, 1));
    EXPECT_EQ(nullptr, NavSearchNodePool::create(65536, 16384));
    // Three buckets are refused because the bucket count has to be a power of two. 65535 nodes is
    // the largest size accepted, one below the 65536 refused above.
    EXPECT_EQ(nullptr, NavSearchNodePool::create(8, 3));
    PoolPointer largest(NavSearchNodePool::create(65535, 16384));
    EXPECT_NE(nullptr, largest);
}

TEST(NavSearchNodePool, ReversingAChainWritesItFromItsStart)
{
    PoolPointer pool(NavSearchNodePool::create(8, 4));
    NavSearchNode* a = pool->acquireNode(1);
    NavSearchNode* b = pool->acquireNode(2);
    NavSearchNode* c = pool->acquireNode(3);
    // The closed flag shares a field with the parent, so it is set first to show that neither
    // setParent nor the reversal wipes it.
    b->parentAndFlags = kNavNodeClosed;
    pool->setParent(b, a);
    pool->setParent(c, b);
    NavPolyRef path[3];
    bool filled = false;
    // The chain a, b, c has three nodes and the buffer takes two. The result keeps the two at the
    // start, 1 and 2, and sets filled. The whole chain is relinked in place, including the part
    // that did not fit, so the old parent links are gone afterwards.
    EXPECT_EQ(2, pool->writeReversedChain(c, path, 2, filled));
    EXPECT_TRUE(filled);
    EXPECT_EQ(1u, path[0]);
    EXPECT_EQ(2u, path[1]);
    EXPECT_EQ(b, pool->parentOf(a));  // each node now names its follower
    EXPECT_EQ(c, pool->parentOf(b));
    EXPECT_EQ(kNavNodeClosed, b->parentAndFlags & kNavNodeClosed);
}

TEST(NavOpenList, PopsTheSmallestTotalFirst)
{
    ListPointer list(NavOpenList::create(8));
    std::vector<NavSearchNode> nodes = nodesWithTotals({3.0f, 1.0f, 2.0f});
    for (NavSearchNode& node : nodes)
        ASSERT_TRUE(list->push(&node));
    EXPECT_EQ(1.0f, list->pop()->total);
    EXPECT_EQ(2.0f, list->pop()->total);
    EXPECT_EQ(3.0f, list->pop()->total);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(nullptr, list->pop());
}

TEST(NavOpenList, MovesTheLeftOfEqualChildrenUp)
{
    ListPointer list(NavOpenList::create(8));
    std::vector<NavSearchNode> nodes = nodesWithTotals({0.0f, 5.0f, 5.0f, 9.0f});
    // Pushed in this order the heap stores 0, 5, 5, 9 in slots 0 to 3. Popping the 0 leaves two
    // equal children for the top slot, and the left one, nodes[1], must move up. A fixed rule for
    // ties keeps the search order repeatable.
    for (NavSearchNode& node : nodes)
        list->push(&node);
    ASSERT_EQ(&nodes[1], list->at(1));
    ASSERT_EQ(&nodes[2], list->at(2));
    EXPECT_EQ(&nodes[0], list->pop());
    EXPECT_EQ(&nodes[1], list->at(0));
    EXPECT_EQ(&nodes[1], list->pop());
    EXPECT_EQ(&nodes[2], list->pop());
    EXPECT_EQ(&nodes[3], list->pop());
}

TEST(NavOpenList, EqualTotalsDoNotMoveUpAndALoweredTotalRises)
{
    ListPointer list(NavOpenList::create(8));
    std::vector<NavSearchNode> nodes = nodesWithTotals({2.0f, 4.0f, 6.0f, 2.0f});
    // The last 2 enters slot 3, passes the 4 in slot 1, and stops under the equal 2 at the top,
    // since only a strictly smaller total moves up.
    for (NavSearchNode& node : nodes)
        list->push(&node);
    EXPECT_EQ(&nodes[0], list->at(0));  // the later 2 stays below the earlier one
    EXPECT_EQ(&nodes[3], list->at(1));

    // The total is lowered before raise is called, because the list does not notice a change by
    // itself. Here 1 beats the 2 at the top, so the node goes from slot 2 to slot 0. A node that
    // was never pushed is reported with false.
    nodes[2].total = 1.0f;
    EXPECT_TRUE(list->raise(&nodes[2]));
    EXPECT_EQ(&nodes[2], list->at(0));
    NavSearchNode outside = NavSearchNode();
    EXPECT_FALSE(list->raise(&outside));
}

TEST(NavOpenList, SiftDownPlacesANodeBelowASlot)
{
    ListPointer list(NavOpenList::create(8));
    std::vector<NavSearchNode> nodes = nodesWithTotals({1.0f, 2.0f, 3.0f, 8.0f});
    for (int i = 0; i < 3; ++i)
        list->push(&nodes[i]);
    // nodes[3] was never pushed; it takes the place of nodes[0], which drops out. The smaller
    // child, 2, moves up to the top, and the 8 settles in slot 1 where it has no children.
    list->siftDown(0, &nodes[3]);  // replaces the top
    EXPECT_EQ(&nodes[1], list->at(0));
    EXPECT_EQ(&nodes[3], list->at(1));
    EXPECT_EQ(&nodes[2], list->at(2));
}

TEST(NavMeshQueryPools, MainPoolHashIsTheNextPowerOfTwoOfAQuarterOfTheNodes)
{
    struct Case {
        int nodes;
        int buckets;
    };
    // For example 100 / 4 = 25 rounds up to 32, and 3 / 4 = 0 becomes 1. The small pool keeps its
    // fixed size for every node count.
    const Case cases[] = {{1, 1}, {3, 1}, {4, 1}, {8, 2}, {100, 32}, {2048, 512}, {4096, 1024}};
    for (const Case& c : cases) {
        // The pools do not depend on a mesh, so a null mesh is enough for these tests.
        NavQueryPointer query = makeNavQuery(nullptr, c.nodes);
        ASSERT_NE(nullptr, query) << c.nodes;
        EXPECT_EQ(c.nodes, query->nodePool->capacity()) << c.nodes;
        EXPECT_EQ(c.buckets, query->nodePool->hashSize()) << c.nodes;
        EXPECT_EQ(c.nodes, query->openList->capacity()) << c.nodes;
        EXPECT_EQ(kNavSmallPoolNodes, query->smallPool->capacity());
        EXPECT_EQ(kNavSmallPoolBuckets, query->smallPool->hashSize());
    }
}

TEST(NavMeshQueryPools, ZeroNodesMakeOnlyTheSmallPoolAndTooManyAreRefused)
{
    NavQueryPointer query = makeNavQuery(nullptr, 0);
    ASSERT_NE(nullptr, query);
    EXPECT_NE(nullptr, query->smallPool);
    EXPECT_EQ(nullptr, query->nodePool);
    EXPECT_EQ(nullptr, query->openList);
    EXPECT_EQ(nullptr, query->heightQuery);

    EXPECT_EQ(nullptr, makeNavQuery(nullptr, 65536));
    EXPECT_EQ(nullptr, makeNavQuery(nullptr, -1));
    // Calling init directly shows the reason for a refusal as a status, which creating a query
    // reduces to null.
    EXPECT_EQ(kNavFailure | kNavInvalidParam, initNavMeshQuery(query.get(), nullptr, 70000));
}

TEST(NavMeshQueryPools, AFailedAllocationGivesOutOfMemoryOrNoQuery)
{
    // The query object, then each pool object with its three arrays, and the open list with
    // its heap: 11 blocks, of which init makes the last 10.
    for (int allowed = 0; allowed < 11; ++allowed) {
        // The guard lets the given number of allocations succeed and makes the next one fail. Its
        // effect ends with the scope, so each round starts afresh.
        NavMemoryFailureGuard guard(allowed);
        EXPECT_EQ(nullptr, makeNavQuery(nullptr, 16)) << allowed;
    }
    {
        NavMemoryFailureGuard guard(11);
        EXPECT_NE(nullptr, makeNavQuery(nullptr, 16));
    }
    NavQueryPointer query = makeNavQuery(nullptr, 0);
    ASSERT_NE(nullptr, query);
    for (int allowed = 0; allowed < 10; ++allowed) {
        NavMemoryFailureGuard guard(allowed);
        EXPECT_EQ(kNavFailure | kNavOutOfMemory, initNavMeshQuery(query.get(), nullptr, 16)) << allowed;
    }
    // Ten failed attempts on the same query object must leave it fit for another init, which then
    // builds pools of the full size.
    EXPECT_EQ(kNavSuccess, initNavMeshQuery(query.get(), nullptr, 16));
    EXPECT_EQ(16, query->nodePool->capacity());
}
