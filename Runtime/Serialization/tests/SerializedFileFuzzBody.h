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
#include "Runtime/Serialization/TransferUtility.h"

struct SerializedBytesReading {
    /// The bytes were taken in as a serialized file.
    bool taken = false;
    /// The objects its table names (entries not destroyed, with a path ID that can name one).
    size_t listed = 0;
    /// The objects read.
    size_t read = 0;
};

inline SerializedBytesReading ReadEveryObjectOfSerializedBytes(const uint8_t* data, size_t size)
{
    const size_t kBlockSize = 102400;
    std::vector<uint8_t*> blocks;
    for (size_t start = 0; start < size; start += kBlockSize)
        blocks.push_back(const_cast<uint8_t*>(data) + start);
    SerializedBytesReading reading;
    {
        PathNamePersistentManager manager(2);
        const EngineString path = "fuzzed";
        manager.Lock();
        std::vector<Object*> loaded;
        reading.taken = manager.LoadFileFromMemory(path, blocks.empty() ? nullptr : blocks.data(), 0, size);
        if (reading.taken)
        {
            dynamic_array<SerializedObjectEntry> entries;
            manager.GetObjectsOfFile(path, entries);
            std::set<Object*> seen;
            for (const SerializedObjectEntry& entry : entries)
            {
                const int32_t instanceID = manager.InstanceIDForPathAndLocalID(path, entry.pathID);
                if (instanceID == 0)
                    continue;
                ++reading.listed;
                Object* object = manager.LoadObject(instanceID);
                if (object != nullptr && seen.insert(object).second)
                    loaded.push_back(object);
            }
            dynamic_array<uint8_t> bytes;
            for (Object* object : loaded)
                WriteObjectToVector(*object, bytes);
        }
        reading.read = loaded.size();
        for (Object* object : loaded)
            DestroySingleObject(object);
        manager.Unlock();
    }
    return reading;
}
