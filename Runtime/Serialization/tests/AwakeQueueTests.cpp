// The awake queue: buckets by object kind, the two awakening orders, script execution order and
// the registration of queued objects.
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Serialization/tests/SerializationTestSupport.h"

#include <gtest/gtest.h>

namespace {

class AwakeQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSerializationTestClasses();
        AwakeCalls().clear();
        SetScriptExecutionOrderFunction(
            [](Object& script) { return static_cast<TestScript&>(script).executionOrder; });
    }
    void TearDown() override
    {
        SetScriptExecutionOrderFunction(nullptr);
        DestroyAllTestObjects();
    }

    Object& Make(int classID, int32_t instanceID = 0)
    {
        return *Object::Produce(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
    }
    TestScript& MakeScript(int order, int32_t instanceID)
    {
        TestScript& script = static_cast<TestScript&>(Make(TestScript::kClassID, instanceID));
        script.executionOrder = order;
        return script;
    }
    std::vector<int32_t> AwakenedIDs() const
    {
        std::vector<int32_t> ids;
        for (const auto& call : AwakeCalls())
            ids.push_back(call.first);
        return ids;
    }
};

} // namespace

TEST_F(AwakeQueueTest, BucketsFollowTheFirstMatchingRule)
{
    struct Case
    {
        int classID;
        int bucket;
    };
    const Case cases[] = {
        {95, 5},   // an animator, although a component
        {114, 7},  // script components
        {156, 6},  // terrain data, although an asset
        {50, 2},  {54, 2},  // rigid bodies
        {1, 4},    // game objects
        {223, 3},  // canvases
        {4, 4},  {2, 4},  // other components
        {5, 0},    // game managers
        {43, 1},  {18, 1},  // assets and anything else
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bucket, AwakeQueue::GetBucketForClassID(c.classID)) << c.classID;

    AwakeQueue queue;
    queue.Init(kMemSerialization);
    Object& animator = Make(95);
    Object& manager = Make(5);
    queue.Add(animator);
    queue.Add(manager);
    ASSERT_EQ(1u, queue.GetBucketSize(5));
    EXPECT_EQ(&animator, queue.GetItem(5, 0).object);
    EXPECT_EQ(animator.GetInstanceID(), queue.GetItem(5, 0).instanceID);
    EXPECT_EQ(95, queue.GetItem(5, 0).classID);
    EXPECT_EQ(1u, queue.GetBucketSize(0));
}

TEST_F(AwakeQueueTest, AwakeAllRunsBucketsInOrderEachByAscendingInstanceID)
{
    AwakeQueue queue;
    queue.Init(kMemSerialization);
    queue.Reserve(8);
    Object& script = MakeScript(-10, 300);
    Object& asset = Make(43, 120);
    Object& laterAsset = Make(43, 100);
    Object& gameObject = Make(1, 200);
    Object& manager = Make(5, 400);
    for (Object* object : {&script, &asset, &laterAsset, &gameObject, &manager})
        queue.Add(*object);
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(std::vector<int32_t>({400, 100, 120, 200, 300}), AwakenedIDs());
    for (const auto& call : AwakeCalls())
        EXPECT_EQ(3, call.second);
}

TEST_F(AwakeQueueTest, ScriptsAwakenByExecutionOrderThenByInstanceID)
{
    struct Script
    {
        int order;
        int32_t id;
    };
    const Script scripts[] = {{5, 10}, {-10, 40}, {0, 20}, {0, 30}};
    AwakeQueue inOrder;
    AwakeQueue byID;
    inOrder.Init(kMemSerialization);
    byID.Init(kMemSerialization);
    Object& gameObject = Make(1, 2);
    inOrder.Add(gameObject);
    for (const Script& s : scripts)
    {
        TestScript& script = MakeScript(s.order, s.id);
        inOrder.Add(script);
        byID.Add(script);
    }

    inOrder.AwakeAllInExecutionOrder(kActivateAwakeFromLoad);
    EXPECT_EQ(std::vector<int32_t>({2, 40, 30, 20, 10}), AwakenedIDs());
    AwakeCalls().clear();
    byID.AwakeAll(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(std::vector<int32_t>({10, 20, 30, 40}), AwakenedIDs());

    EXPECT_TRUE(CompareByScriptExecutionOrder(40, 10));
    EXPECT_TRUE(CompareByScriptExecutionOrder(20, 30));
    EXPECT_FALSE(CompareByScriptExecutionOrder(30, 20));
    EXPECT_EQ(-10, GetScriptExecutionOrder(40));
    // Not a script, no object, or no lookup: order 0.
    EXPECT_EQ(0, GetScriptExecutionOrder(2));
    EXPECT_EQ(0, GetScriptExecutionOrder(-7777));
    SetScriptExecutionOrderFunction(nullptr);
    EXPECT_EQ(0, GetScriptExecutionOrder(40));
}

TEST_F(AwakeQueueTest, DestroyedObjectsAreSkippedAndClearedBucketsAreEmpty)
{
    AwakeQueue queue;
    queue.Init(kMemSerialization);
    Object& kept = Make(43, 10);
    Object& destroyed = Make(43, 12);
    Object& manager = Make(5, 14);
    queue.Add(kept);
    queue.Add(destroyed);
    queue.Add(manager);
    DestroySingleObject(&destroyed);

    queue.AwakeBucket(0, kDidLoadFromDisk);
    queue.ClearBucket(0);
    EXPECT_EQ(std::vector<int32_t>({14}), AwakenedIDs());
    EXPECT_EQ(0u, queue.GetBucketSize(0));
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(std::vector<int32_t>({14, 10}), AwakenedIDs());
    queue.Clear();
    for (int bucket = 0; bucket < AwakeQueue::kBucketCount; ++bucket)
        EXPECT_EQ(0u, queue.GetBucketSize(bucket));
}

TEST_F(AwakeQueueTest, RegisterInstanceIDsMapsObjectsReadOffTheMainThread)
{
    // Objects read on a loading thread are produced unregistered and mapped as a batch.
    Object* first = Object::Produce(43, 50, kMemBaseObject, kCreateObjectFromNonMainThread);
    Object* second = Object::Produce(5, 52, kMemBaseObject, kCreateObjectFromNonMainThread);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(50));
    AwakeQueue queue;
    queue.Init(kMemSerialization);
    queue.Add(*first);
    queue.Add(*second);
    queue.RegisterInstanceIDs();
    EXPECT_EQ(first, InstanceIDMap::Lookup(50));
    EXPECT_EQ(second, InstanceIDMap::Lookup(52));
    EXPECT_EQ(43, first->GetCachedClassID());
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(std::vector<int32_t>({52, 50}), AwakenedIDs());
}
