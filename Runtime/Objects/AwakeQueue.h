// Batches the after-load calls of freshly loaded or created objects so that they run only once
// every object of the set exists, in a fixed order of kinds: game managers, assets, rigid bodies,
// canvases, game objects and components, animators, terrain data, script components. Filled by
// one thread; instance IDs are registered under the object lock; awakening runs on the main thread.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"

#include <cstdint>

class Object;

class AwakeQueue
{
public:
    enum { kBucketCount = 8, kManagerBucket = 0, kAssetBucket = 1, kScriptBucket = 7 };

    struct Item
    {
        Object* object;
        int32_t instanceID;
        int32_t classID;
    };

    AwakeQueue();

    /// Eight empty buckets whose storage is charged to `label`.
    void Init(MemoryLabel label);
    /// Room for `count` items in every bucket.
    void Reserve(size_t count);
    /// Appends the object to the bucket of the class ID in its flags word.
    void Add(Object& object);
    /// Under the object lock, stores each object's class ID and maps it under its instance ID.
    void RegisterInstanceIDs();

    /// Repairs every queued object that still exists before any of them awakens: first the
    /// hierarchy's links across the whole batch (LoadedHierarchyRepair), then each other
    /// object's CheckConsistency. A loaded object must be consistent before its wake-up walks
    /// its links.
    void CheckConsistencyAll();
    /// Bucket by bucket, each sorted by instance ID, awakens every object that still exists.
    void AwakeAll(AwakeFromLoadMode mode);
    void AwakeBucket(int bucket, AwakeFromLoadMode mode);
    /// Bucket by bucket in the order added, except the script bucket, which is sorted by script
    /// execution order and, within one order, by descending instance ID.
    void AwakeAllInExecutionOrder(AwakeFromLoadMode mode);

    void ClearBucket(int bucket);
    void Clear();

    size_t GetBucketSize(int bucket) const { return m_Buckets[bucket].size(); }
    const Item& GetItem(int bucket, size_t index) const { return m_Buckets[bucket][index]; }

    /// The bucket of a class, by the first matching rule.
    static int GetBucketForClassID(int classID);

private:
    void AwakeItems(const dynamic_array<Item>& items, AwakeFromLoadMode mode);

    dynamic_array<Item> m_Buckets[kBucketCount];
};

/// The script execution order of an object: 0 unless it is a script component whose script is
/// known; the scripting layer supplies the lookup.
int GetScriptExecutionOrder(int32_t instanceID);
/// a before b: the smaller execution order, then the smaller instance ID.
bool CompareByScriptExecutionOrder(int32_t a, int32_t b);

/// How the scripting layer answers the execution order of a live script component (its script's
/// "m_ExecutionOrder", 0 when the script is missing).
typedef int (*ScriptExecutionOrderFunction)(Object& scriptComponent);
/// Installs (or, with null, removes) the lookup; without one every order is 0.
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);
