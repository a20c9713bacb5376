// The awake queue's buckets, orders and the script execution order lookup.
#include "Runtime/Objects/AwakeQueue.h"

#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/LoadedHierarchyRepair.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {


std::atomic<ScriptExecutionOrderFunction> s_ScriptExecutionOrder{nullptr};

} // namespace

AwakeQueue::AwakeQueue()
{
    Init(kMemDynamicArray);
}

void AwakeQueue::Init(MemoryLabel label)
{
    for (dynamic_array<Item>& bucket : m_Buckets)
    {
        bucket.clear();
        bucket.set_memory_label(label);
    }
}

void AwakeQueue::Reserve(size_t count)
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        bucket.reserve(count);
}

int AwakeQueue::GetBucketForClassID(int classID)
{
    if (classID == kAnimatorClassID)
        return 5;
    if (classID == kMonoBehaviourClassID)
        return 7;
    if (classID == kTerrainDataClassID)
        return 6;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID)
        return 2;
    if (classID == kGameObjectClassID)
        return 4;
    if (classID == kCanvasClassID)
        return 3;
    if (Object::IsDerivedFromClassID(classID, kComponentClassID))
        return 4;
    if (Object::IsDerivedFromClassID(classID, kGameManagerClassID))
        return 0;
    return 1;
}

void AwakeQueue::Add(Object& object)
{
    const int classID = object.GetCachedClassID();
    m_Buckets[GetBucketForClassID(classID)].push_back(Item{&object, object.GetInstanceID(), classID});
}

void AwakeQueue::RegisterInstanceIDs()
{
    LockObjectMap();
    size_t count = 0;
    for (const dynamic_array<Item>& bucket : m_Buckets)
        count += bucket.size();
    InstanceIDMap::Reserve(count);
    for (dynamic_array<Item>& bucket : m_Buckets)
    {
        for (Item& item : bucket)
            Object::RegisterInstanceIDNoLock(item.object);
    }
    UnlockObjectMap();
}

void AwakeQueue::AwakeItems(const dynamic_array<Item>& items, AwakeFromLoadMode mode)
{
    // A transform's wake-up leaves the batch's transforms below it to their own.
    auto markTransforms = [&items](bool inBatch) {
        for (const Item& item : items)
            if (Object::IsDerivedFromClassID(item.classID, Transform::kClassID))
                if (Object* object = InstanceIDMap::Lookup(item.instanceID))
                    static_cast<Transform*>(object)->SetInAwakeBatch(inBatch);
    };
    markTransforms(true);
    for (const Item& item : items)
    {
        // Resolved again: an object destroyed since it was queued is skipped.
        if (Object* object = ResolveInstanceID(item.instanceID))
            object->AwakeAfterLoad(mode);
    }
    markTransforms(false);
}

void AwakeQueue::AwakeBucket(int bucket, AwakeFromLoadMode mode)
{
    if (bucket < 0 || bucket >= kBucketCount)
        return;
    dynamic_array<Item>& items = m_Buckets[bucket];
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
    AwakeItems(items, mode);
}

void AwakeQueue::CheckConsistencyAll()
{
    std::vector<int32_t> batch;
    for (const dynamic_array<Item>& bucket : m_Buckets)
        for (const Item& item : bucket)
            batch.push_back(item.instanceID);
    LoadedHierarchyRepair hierarchy;
    {
        ParentChainCheckScope chains;
        // The hierarchy's links first, across the batch; that is a game object's whole check.
        hierarchy.RepairLinks(batch);
        for (int32_t instanceID : batch)
            if (Object* object = ResolveInstanceID(instanceID))
                if (!object->IsDerivedFrom(kGameObjectClassID))
                    object->CheckConsistency();
    }
    // Waking may run scripts, which may reparent: outside the scope.
    hierarchy.WakeReattachedComponents();
}

void AwakeQueue::AwakeAll(AwakeFromLoadMode mode)
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        AwakeBucket(bucket, mode);
}

void AwakeQueue::AwakeAllInExecutionOrder(AwakeFromLoadMode mode)
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
    {
        dynamic_array<Item>& items = m_Buckets[bucket];
        if (bucket == kScriptBucket)
        {
            // Orders are looked up once per item, before sorting.
            struct Ordered
            {
                int order;
                Item item;
            };
            std::vector<Ordered> ordered;
            ordered.reserve(items.size());
            for (const Item& item : items)
                ordered.push_back(Ordered{GetScriptExecutionOrder(item.instanceID), item});
            std::sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) {
                if (a.order != b.order)
                    return a.order < b.order;
                return a.item.instanceID > b.item.instanceID;
            });
            for (size_t i = 0; i < ordered.size(); ++i)
                items[i] = ordered[i].item;
        }
        AwakeItems(items, mode);
    }
}

void AwakeQueue::ClearBucket(int bucket)
{
    if (bucket >= 0 && bucket < kBucketCount)
        m_Buckets[bucket].clear();
}

void AwakeQueue::Clear()
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        bucket.clear();
}

int GetScriptExecutionOrder(int32_t instanceID)
{
    Object* object = ResolveInstanceID(instanceID);
    if (object == nullptr || !object->IsDerivedFrom(kMonoBehaviourClassID))
        return 0;
    ScriptExecutionOrderFunction function = s_ScriptExecutionOrder.load();
    return function ? function(*object) : 0;
}

bool CompareByScriptExecutionOrder(int32_t a, int32_t b)
{
    const int orderA = GetScriptExecutionOrder(a);
    const int orderB = GetScriptExecutionOrder(b);
    if (orderA != orderB)
        return orderA < orderB;
    return a < b;
}

void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function)
{
    s_ScriptExecutionOrder.store(function);
}
