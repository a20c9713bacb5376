// The body shared by the serialized-file fuzz target and the broken-file corpus test: the bytes
// are taken in as a memory file by a persistent manager of their own, every object it lists is
// read and written back, and everything is destroyed again. Whatever the bytes hold, this must
// end without a crash, an out-of-bounds access or an unbounded allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Objects/TransferUtility.h"

/// The number of objects read.
inline size_t ReadEveryObjectOfSerializedBytes(const uint8_t* data, size_t size)
{
    const size_t kBlockSize = 102400;
    std::vector<uint8_t*> blocks;
    for (size_t start = 0; start < size; start += kBlockSize)
        blocks.push_back(const_cast<uint8_t*>(data) + start);
    size_t count = 0;
    {
        PathNamePersistentManager manager(2);
        const EngineString path = "fuzzed";
        manager.Lock();
        std::vector<Object*> loaded;
        if (manager.LoadFileFromMemory(path, blocks.empty() ? nullptr : blocks.data(), 0, size))
        {
            dynamic_array<SerializedObjectEntry> entries;
            manager.GetObjectsOfFile(path, entries);
            std::set<Object*> seen;
            for (const SerializedObjectEntry& entry : entries)
            {
                Object* object = manager.LoadObject(manager.InstanceIDForPathAndLocalID(path, entry.pathID));
                if (object != nullptr && seen.insert(object).second)
                    loaded.push_back(object);
            }
            dynamic_array<uint8_t> bytes;
            for (Object* object : loaded)
                WriteObjectToVector(*object, bytes);
        }
        count = loaded.size();
        for (Object* object : loaded)
            DestroySingleObject(object);
        manager.Unlock();
    }
    return count;
}
