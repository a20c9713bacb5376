// The body shared by the serialized-file fuzz target and the broken-file corpus test: the bytes
// are taken in as a memory file by a persistent manager of their own, every object it lists is
// read and written back, and everything is destroyed again. Whatever the bytes hold, this must
// end without a crash, an out-of-bounds access or an unbounded allocation. Also the corpus of
// damaged copies of a valid file that the test reads and the fuzz target replays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Objects/TransferUtility.h"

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
                Object* object = manager.ReadObject(instanceID);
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

enum BrokenFileDamage { kBrokenFileTruncated, kBrokenFileWordSet, kBrokenFileRandomChanges };

/// Calls visit(bytes, damage, description) for every damaged copy of `valid`: each truncation,
/// each word (at every even offset) set to a value that breaks counts and ranges, and 3000 copies
/// with one to four bytes changed at random (seeded, so that a failure reproduces).
template <class Visit>
void ForEachBrokenFile(const std::vector<uint8_t>& valid, Visit visit)
{
    for (size_t length = 0; length < valid.size(); ++length)
        visit(std::vector<uint8_t>(valid.begin(), valid.begin() + length), kBrokenFileTruncated,
              "the first " + std::to_string(length) + " bytes");
    const uint32_t values[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000, 20};
    for (size_t at = 0; at + 4 <= valid.size(); at += 2)
        for (uint32_t value : values)
        {
            std::vector<uint8_t> bytes = valid;
            std::memcpy(&bytes[at], &value, 4);
            visit(bytes, kBrokenFileWordSet, "the word at " + std::to_string(at) + " set to " + std::to_string(value));
        }
    if (valid.empty())
        return;
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < 3000; ++i)
    {
        std::vector<uint8_t> bytes = valid;
        const int changes = 1 + int(next() % 4);
        for (int c = 0; c < changes; ++c)
            bytes[next() % bytes.size()] = uint8_t(next());
        visit(bytes, kBrokenFileRandomChanges, "random change " + std::to_string(i));
    }
}
