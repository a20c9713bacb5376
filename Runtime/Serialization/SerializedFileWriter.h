// The writing side of the serialized file format: collects the objects' data (already written by
// their transfers) and the external files, and lays out a current-version, little-endian file:
// header, metadata with this engine's release and build target, object table in path-ID order,
// externals, then the object data, each object starting on an 8-byte boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialization/SerializedFile.h"

class SerializedFileWriter {
public:
    /// Objects are added in ascending path-ID order.
    void AddObject(int32_t pathID, int classID, const uint8_t* data, size_t size);
    /// External record i becomes the target of file ID i + 1.
    void AddExternal(const SerializedFileIdentifier& identifier);
    /// The whole file; false (with an error) when it would not fit the format's 32-bit sizes.
    bool Finish(dynamic_array<uint8_t>& out) const;

private:
    struct ObjectRecord {
        int32_t pathID;
        int classID;
        uint64_t byteStart;
        uint64_t byteSize;
    };

    std::vector<ObjectRecord> m_Objects;
    std::vector<uint8_t> m_Data;
    std::vector<SerializedFileIdentifier> m_Externals;
};
