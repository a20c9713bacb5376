// Layout of a serialized file from its objects' data.
#include "Runtime/Serialization/SerializedFileWriter.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Serialization/SerializedFileFormat.h"

namespace {

const size_t kObjectAlignment = 8;
const size_t kDataOffsetAlignment = 16;

size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

void AppendU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + 4);
}

void AppendU16(std::vector<uint8_t>& bytes, uint16_t value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + 2);
}

void AppendString(std::vector<uint8_t>& bytes, const EngineString& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

void StoreBigEndian32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = uint8_t(value >> 24);
    bytes[1] = uint8_t(value >> 16);
    bytes[2] = uint8_t(value >> 8);
    bytes[3] = uint8_t(value);
}

} // namespace

void SerializedFileWriter::AddObject(int32_t pathID, int classID, const uint8_t* data, size_t size)
{
    m_Data.resize(AlignUp(m_Data.size(), kObjectAlignment), 0);
    m_Objects.push_back(ObjectRecord{pathID, classID, m_Data.size(), size});
    if (size > 0)
        m_Data.insert(m_Data.end(), data, data + size);
}

void SerializedFileWriter::AddExternal(const SerializedFileIdentifier& identifier)
{
    m_Externals.push_back(identifier);
}

bool SerializedFileWriter::Finish(dynamic_array<uint8_t>& out) const
{
    std::vector<uint8_t> metadata;
    AppendString(metadata, kEngineReleaseString);
    AppendU32(metadata, uint32_t(kSerializedFileTargetPlatform));
    AppendU32(metadata, 0); // type trees
    AppendU32(metadata, 0); // 4-byte path IDs
    AppendU32(metadata, uint32_t(m_Objects.size()));
    for (const ObjectRecord& record : m_Objects)
    {
        AppendU32(metadata, uint32_t(record.pathID));
        AppendU32(metadata, uint32_t(record.byteStart));
        AppendU32(metadata, uint32_t(record.byteSize));
        AppendU32(metadata, uint32_t(record.classID));
        AppendU16(metadata, uint16_t(record.classID));
        AppendU16(metadata, 0);
    }
    AppendU32(metadata, uint32_t(m_Externals.size()));
    for (const SerializedFileIdentifier& external : m_Externals)
    {
        AppendString(metadata, EngineString());
        for (uint32_t word : external.guid)
            AppendU32(metadata, word);
        AppendU32(metadata, uint32_t(external.type));
        AppendString(metadata, external.pathName);
    }
    AppendString(metadata, EngineString()); // user string

    const size_t dataOffset = AlignUp(kSerializedFileHeaderSize + metadata.size(), kDataOffsetAlignment);
    const uint64_t fileSize = uint64_t(dataOffset) + m_Data.size();
    if (fileSize > uint64_t(INT32_MAX))
    {
        ErrorString("The serialized file is too large for the file format.");
        return false;
    }
    out.clear();
    out.resize_initialized(size_t(fileSize), 0);
    uint8_t* bytes = out.data();
    StoreBigEndian32(bytes + 0, uint32_t(metadata.size()));
    StoreBigEndian32(bytes + 4, uint32_t(fileSize));
    StoreBigEndian32(bytes + 8, uint32_t(kCurrentSerializedFileVersion));
    StoreBigEndian32(bytes + 12, uint32_t(dataOffset));
    bytes[16] = 0; // little-endian
    std::memcpy(bytes + kSerializedFileHeaderSize, metadata.data(), metadata.size());
    if (!m_Data.empty())
        std::memcpy(bytes + dataOffset, m_Data.data(), m_Data.size());
    return true;
}
