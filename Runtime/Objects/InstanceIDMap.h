// The process-wide map from instance ID to live object. Every registered object is in it, so
// references between objects can be plain integers that are resolved by one hash lookup.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include <sparsehash/dense_hash_map>

#include "Runtime/Objects/STLAllocator.h"

class Object;

/// The map's 32-bit integer mixing hash of an instance ID.
uint32_t HashInstanceID(int32_t instanceID);

struct InstanceIDHash {
    size_t operator()(int32_t instanceID) const { return HashInstanceID(instanceID); }
};

/// Keys the table reserves for its own bookkeeping. Instance IDs are even and never -2 (run-time
/// IDs count down from -12, loaded IDs are positive), so neither can name an object.
enum { kInstanceIDMapEmptyKey = -1, kInstanceIDMapDeletedKey = -2 };

/// Created and destroyed through the start-up callbacks; before start-up lookups find nothing.
/// Changes happen under the object lock (LockObjectMap); main-thread reads take no lock.
class InstanceIDMap {
public:
    typedef google::dense_hash_map<int32_t, Object*, InstanceIDHash, std::equal_to<int32_t>,
                                   LabelledSTLAllocator<std::pair<const int32_t, Object*>, kMemSTL>>
        Map;
    typedef Map::const_iterator const_iterator;

    /// Buckets of a fresh map: 131,072, so it first grows past 65,536 used buckets.
    enum { kInitialBucketCount = 0x20000 };
    /// How many entries ahead a walk over many objects asks for what it will read next (a
    /// bucket through Prefetch, or an object itself), so their cache misses overlap.
    enum { kLookAhead = 8 };

    static void Create();
    static void Destroy();
    static bool Exists();

    /// Inserts the object under its own instance ID; an entry already there stays. IDs that
    /// cannot name an object (0 and the reserved keys) are refused with an error.
    static void Insert(Object* object);
    /// Removes the ID; a missing ID is ignored.
    static void Erase(int32_t instanceID);
    /// Grows the buckets at once so that `count` more entries fit without a rehash, as a load
    /// does before it registers a file's objects. Under the object lock, on the main thread.
    static void Reserve(size_t count);
    /// Gives back the buckets its entries no longer need (erasing never does): once most objects
    /// are gone, walks of the map and lookups touch a table sized for those left. Under the
    /// object lock, on the main thread; iterators into the map are invalid afterwards.
    static void ShrinkToFit();

    /// The mapped object or null; null when the map does not exist yet.
    static Object* Lookup(int32_t instanceID);
    /// Asks the processor for the bucket where a lookup of the ID starts and changes nothing: a
    /// walk over many IDs that asks a few ahead overlaps their cache misses instead of waiting
    /// for each in turn. Any ID may be asked, one that is not mapped too.
    static void Prefetch(int32_t instanceID);
    /// The entry of the ID or End().
    static const_iterator Find(int32_t instanceID);
    static const_iterator Begin();
    static const_iterator End();

    static size_t Size();
    static size_t BucketCount();
    /// Entries inserted since the process started. While it stays the same no object joined the
    /// map: a list of the IDs taken at one count holds every registered object but those erased.
    static uint64_t RegistrationCount();
};
