// The instance-ID map: its hash, its starting size and growth, and the reserved keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/tests/ObjectTestSupport.h"

TEST(InstanceIDMap, HashMatchesTheMixingFunction)
{
    struct Case {
        int32_t key;
        uint32_t hash;
    };
    const Case cases[] = {{0, 0x6B4ED927u}, {1, 0xB48681B6u}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(HashInstanceID(c.key), c.hash) << c.key;
        EXPECT_EQ(HashInstanceID(c.key) & (InstanceIDMap::kInitialBucketCount - 1), c.hash & 0x1FFFFu);
    }
    EXPECT_EQ(HashInstanceID(0) & 0x1FFFF, 0xD927u);
    EXPECT_EQ(HashInstanceID(1) & 0x1FFFF, 0x81B6u);
}

TEST(InstanceIDMap, StartsWith131072BucketsAndGrowsPastHalfOfThem)
{
    // A fresh map: erased entries of earlier tests count towards growth until a rehash.
    ASSERT_EQ(InstanceIDMap::Size(), 0u);
    InstanceIDMap::Destroy();
    EXPECT_FALSE(InstanceIDMap::Exists());
    EXPECT_EQ(InstanceIDMap::Lookup(-12), nullptr);
    EXPECT_TRUE(InstanceIDMap::Find(-12) == InstanceIDMap::End());
    EXPECT_TRUE(InstanceIDMap::Begin() == InstanceIDMap::End());
    InstanceIDMap::Create();
    EXPECT_EQ(InstanceIDMap::BucketCount(), 0x20000u);

    RegisterProgramClassesForTests();
    std::vector<Object*> objects;
    while (InstanceIDMap::Size() < 0x10000)
        objects.push_back(Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(InstanceIDMap::BucketCount(), 0x20000u);
    objects.push_back(Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(InstanceIDMap::BucketCount(), 0x40000u);
    for (Object* object : objects)
        DestroySingleObject(object);
}

// A load makes room for a file's objects at once: registering them then never rehashes.
TEST(InstanceIDMap, ReserveGrowsOnceForTheEntriesToCome)
{
    ASSERT_EQ(InstanceIDMap::Size(), 0u);
    InstanceIDMap::Destroy();
    InstanceIDMap::Create();
    RegisterProgramClassesForTests();
    const size_t count = 0x10001;
    InstanceIDMap::Reserve(count);
    const size_t buckets = InstanceIDMap::BucketCount();
    EXPECT_EQ(buckets, 0x40000u);
    std::vector<Object*> objects;
    while (InstanceIDMap::Size() < count)
        objects.push_back(Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(InstanceIDMap::BucketCount(), buckets);
    // Room that is there already takes nothing more.
    InstanceIDMap::Reserve(0);
    EXPECT_EQ(InstanceIDMap::BucketCount(), buckets);
    for (Object* object : objects)
        DestroySingleObject(object);
}

// After most objects are gone the table is made small again; what is left is still found, by ID
// and by a walk, and a table still well filled keeps its size.
TEST(InstanceIDMap, ShrinkToFitKeepsTheEntriesLeftInASmallerTable)
{
    ASSERT_EQ(InstanceIDMap::Size(), 0u);
    InstanceIDMap::Destroy();
    InstanceIDMap::Create();
    RegisterProgramClassesForTests();
    std::vector<Object*> objects;
    while (InstanceIDMap::Size() <= 0x10000)
        objects.push_back(Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_EQ(InstanceIDMap::BucketCount(), 0x40000u);
    std::vector<Object*> left;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (i % 64 == 0)
            left.push_back(objects[i]);
        else
            DestroySingleObject(objects[i]);
    }
    InstanceIDMap::ShrinkToFit();
    EXPECT_EQ(InstanceIDMap::BucketCount(), 0x1000u);
    EXPECT_EQ(InstanceIDMap::Size(), left.size());
    for (Object* object : left)
        EXPECT_EQ(InstanceIDMap::Lookup(object->GetInstanceID()), object);
    size_t walked = 0;
    for (InstanceIDMap::const_iterator i = InstanceIDMap::Begin(); i != InstanceIDMap::End(); ++i)
        walked += std::find(left.begin(), left.end(), i->second) != left.end() ? 1 : 0;
    EXPECT_EQ(walked, left.size());
    InstanceIDMap::ShrinkToFit();
    EXPECT_EQ(InstanceIDMap::BucketCount(), 0x1000u);
    for (Object* object : left)
        DestroySingleObject(object);
}

TEST(InstanceIDMap, ReservedKeysNeverReachTheTable)
{
    LogRecorder log;
    RegisterProgramClassesForTests();
    const int32_t reserved[] = {kInstanceIDMapEmptyKey, kInstanceIDMapDeletedKey};
    for (int32_t key : reserved)
    {
        EXPECT_EQ(InstanceIDMap::Lookup(key), nullptr);
        EXPECT_TRUE(InstanceIDMap::Find(key) == InstanceIDMap::End());
        InstanceIDMap::Erase(key);

        // An object claiming a reserved key (say, from a damaged file) is refused, not inserted.
        Object* object = Object::Produce(18, key, kMemBaseObject, kCreateObjectFromNonMainThread);
        size_t before = InstanceIDMap::Size();
        log.Clear();
        Object::RegisterInstanceID(object);
        EXPECT_EQ(InstanceIDMap::Size(), before);
        EXPECT_EQ(log.Reports().size(), 1u);
        DestroySingleObject(object);
    }
}

// Asking for an ID's bucket ahead of a lookup changes nothing, whatever the ID names.
TEST(InstanceIDMap, PrefetchLeavesTheMapAsItWas)
{
    RegisterProgramClassesForTests();
    Object* object = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
    const int32_t mapped = object->GetInstanceID();
    const size_t size = InstanceIDMap::Size(), buckets = InstanceIDMap::BucketCount();
    const uint64_t registrations = InstanceIDMap::RegistrationCount();
    const int32_t asked[] = {mapped, mapped - 2, 0, 4000, kInstanceIDMapEmptyKey, kInstanceIDMapDeletedKey};
    for (int32_t instanceID : asked)
    {
        SCOPED_TRACE(instanceID);
        InstanceIDMap::Prefetch(instanceID);
        EXPECT_EQ(InstanceIDMap::Size(), size);
        EXPECT_EQ(InstanceIDMap::BucketCount(), buckets);
        EXPECT_EQ(InstanceIDMap::RegistrationCount(), registrations);
        EXPECT_EQ(InstanceIDMap::Lookup(mapped), object);
        EXPECT_EQ(InstanceIDMap::Lookup(instanceID), instanceID == mapped ? object : nullptr);
    }
    DestroySingleObject(object);
}
