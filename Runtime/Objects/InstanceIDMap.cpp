// The instance-ID map over sparsehash's dense_hash_map, charged to the STL memory label.
#include "Runtime/Objects/InstanceIDMap.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/Object.h"

namespace {
InstanceIDMap::Map* s_Map;
// Changed with the map, under the object lock; never reset, so it also tells a map made again.
uint64_t s_Registrations;

bool IsReservedKey(int32_t instanceID)
{
    return instanceID == kInstanceIDMapEmptyKey || instanceID == kInstanceIDMapDeletedKey;
}
}

uint32_t HashInstanceID(int32_t instanceID)
{
    uint32_t a = static_cast<uint32_t>(instanceID);
    a = a * 4097u + 0x7ED55D16u;
    a = a ^ 0xC761C23Cu ^ (a >> 19);
    a = a * 33u + 0x165667B1u;
    a = (a + 0xD3A2646Cu) ^ (a << 9);
    a = a * 9u + 0xFD7046C5u;
    a = a ^ 0xB55A4F09u ^ (a >> 16);
    return a;
}

void InstanceIDMap::Create()
{
    if (s_Map != nullptr)
        return;
    // Sized by expected entries: the library picks the smallest power of two that holds
    // them below its 50% load limit, which is exactly kInitialBucketCount.
    s_Map = ORVEL_NEW(Map, kMemSTL)(kInitialBucketCount / 2 - 1);
    s_Map->set_empty_key(kInstanceIDMapEmptyKey);
    s_Map->set_deleted_key(kInstanceIDMapDeletedKey);
}

void InstanceIDMap::Destroy()
{
    ORVEL_DELETE(s_Map, kMemSTL);
    s_Map = nullptr;
}

bool InstanceIDMap::Exists()
{
    return s_Map != nullptr;
}

void InstanceIDMap::Insert(Object* object)
{
    int32_t instanceID = object->GetInstanceID();
    if (instanceID == 0 || IsReservedKey(instanceID))
    {
        ErrorString(FormatString("Object can not be registered under the instance ID %d", instanceID).c_str());
        return;
    }
    if (s_Map == nullptr)
    {
        ErrorString("Object registered before the instance ID map exists");
        return;
    }
    if (s_Map->insert(Map::value_type(instanceID, object)).second)
        ++s_Registrations;
}

void InstanceIDMap::Erase(int32_t instanceID)
{
    if (s_Map == nullptr || IsReservedKey(instanceID))
        return;
    s_Map->erase(instanceID);
}

Object* InstanceIDMap::Lookup(int32_t instanceID)
{
    if (s_Map == nullptr || IsReservedKey(instanceID))
        return nullptr;
    Map::const_iterator found = s_Map->find(instanceID);
    return found == s_Map->end() ? nullptr : found->second;
}

void InstanceIDMap::Prefetch(int32_t instanceID)
{
    if (s_Map == nullptr)
        return;
    // A lookup first probes the hash masked to the power-of-two table; the bucket's reference is
    // only taken, never read.
    const size_t bucket = HashInstanceID(instanceID) & (s_Map->bucket_count() - 1);
    __builtin_prefetch(&*s_Map->begin(bucket));
}

// Without a map, Find, Begin and End all give the same empty iterator.
InstanceIDMap::const_iterator InstanceIDMap::Find(int32_t instanceID)
{
    if (s_Map == nullptr)
        return const_iterator();
    if (IsReservedKey(instanceID))
        return s_Map->end();
    return s_Map->find(instanceID);
}

InstanceIDMap::const_iterator InstanceIDMap::Begin()
{
    return s_Map == nullptr ? const_iterator() : s_Map->begin();
}

InstanceIDMap::const_iterator InstanceIDMap::End()
{
    return s_Map == nullptr ? const_iterator() : s_Map->end();
}

void InstanceIDMap::Reserve(size_t count)
{
    if (s_Map != nullptr)
        s_Map->resize(s_Map->size() + count);
}

void InstanceIDMap::ShrinkToFit()
{
    // Asked to hold no entries, the table halves until its entries fill at least a fifth of it.
    if (s_Map != nullptr)
        s_Map->resize(0);
}

size_t InstanceIDMap::Size()
{
    return s_Map == nullptr ? 0 : s_Map->size();
}

size_t InstanceIDMap::BucketCount()
{
    return s_Map == nullptr ? 0 : s_Map->bucket_count();
}

uint64_t InstanceIDMap::RegistrationCount()
{
    return s_Registrations;
}
