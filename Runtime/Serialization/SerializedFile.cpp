// Parsing of the header and metadata of a serialized file and the reading of one object from it.
// Every field of the metadata is checked against the bytes of the block before it is read, and
// every count against the bytes left, so a damaged file fails to open instead of being misread.
#include "Runtime/Serialization/SerializedFile.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/FileCacherRead.h"
#include "Runtime/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/SerializedFileFormat.h"

namespace {

const size_t kMemoryFileBlockSize = 102400;
// Older files store this class under the ID of the class that replaced it.
const int kReplacedClassID = 1012;
const int kReplacementClassID = 1011;

uint32_t SwapBytes32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

uint16_t SwapBytes16(uint16_t value)
{
    return uint16_t((value >> 8) | (value << 8));
}

uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

bool ByPathID(const std::pair<int32_t, SerializedObjectInfo>& entry, int32_t pathID)
{
    return entry.first < pathID;
}

} // namespace

// Reads the metadata block's fields in the file's byte order. A field that does not fit in what is
// left of the block fails the cursor; strings end at their terminator or at the block's end.
class SerializedFile::MetadataCursor {
public:
    MetadataCursor(const uint8_t* data, size_t size, bool swapped) : m_Data(data), m_Size(size), m_Swapped(swapped) {}

    bool ReadU32(uint32_t& value)
    {
        if (m_Size - m_Position < 4)
            return false;
        std::memcpy(&value, m_Data + m_Position, 4);
        m_Position += 4;
        if (m_Swapped)
            value = SwapBytes32(value);
        return true;
    }
    bool ReadI32(int32_t& value)
    {
        uint32_t bits = 0;
        if (!ReadU32(bits))
            return false;
        value = int32_t(bits);
        return true;
    }
    bool ReadU16(uint16_t& value)
    {
        if (m_Size - m_Position < 2)
            return false;
        std::memcpy(&value, m_Data + m_Position, 2);
        m_Position += 2;
        if (m_Swapped)
            value = SwapBytes16(value);
        return true;
    }
    /// Of an 8-byte path ID only the low 32 bits are kept: the first word of a little-endian value,
    /// the second of a big-endian one.
    bool ReadPathID(bool longPathID, int32_t& pathID)
    {
        if (!longPathID)
            return ReadI32(pathID);
        int32_t first = 0;
        int32_t second = 0;
        if (!ReadI32(first) || !ReadI32(second))
            return false;
        pathID = m_Swapped ? second : first;
        return true;
    }
    /// `out` may be null to skip the string.
    void ReadString(EngineString* out)
    {
        const uint8_t* begin = m_Data + m_Position;
        const void* terminator = std::memchr(begin, 0, m_Size - m_Position);
        const size_t length = terminator ? size_t(static_cast<const uint8_t*>(terminator) - begin) : m_Size - m_Position;
        if (out)
            out->assign(reinterpret_cast<const char*>(begin), length);
        m_Position += terminator ? length + 1 : length;
    }
    size_t GetBytesLeft() const { return m_Size - m_Position; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_Swapped;
};

SerializedFile::SerializedFile() = default;

SerializedFile::~SerializedFile()
{
    ORVEL_DELETE(m_Reader, kMemFile);
    for (ResourceImage*& image : m_ResourceImages)
    {
        ORVEL_DELETE(image, kMemResource);
        image = nullptr;
    }
    m_Externals.clear();
    m_Objects.clear();
}

bool SerializedFile::OpenFromFile(const EngineString& path, ResourceImage* resourceImages[kResourceImageCount],
                                  size_t cacheBlockSize, size_t cacheBlockCount, uint32_t options, uint32_t baseOffset)
{
    for (int i = 0; i < kResourceImageCount; ++i)
        m_ResourceImages[i] = resourceImages ? resourceImages[i] : nullptr;
    m_BaseOffset = baseOffset;
    m_Reader = ORVEL_NEW(FileCacherRead, kMemFile)(path, cacheBlockSize, cacheBlockCount);
    if (m_Reader == nullptr)
        return false;
    return Open(options);
}

bool SerializedFile::OpenFromMemory(const EngineString&, uint8_t** blocks, size_t length, uint32_t baseOffset,
                                    uint32_t options)
{
    m_IsMemoryFile = true;
    m_BaseOffset = baseOffset;
    m_Reader = ORVEL_NEW(MemoryCacherReadBlocks, kMemFile)(blocks, length, kMemoryFileBlockSize);
    if (m_Reader == nullptr)
        return false;
    return Open(options);
}

bool SerializedFile::Open(uint32_t options)
{
    m_Options = options | kSerializedFileOpened;
    return ReadHeader();
}

EngineString SerializedFile::GetPathName() const
{
    return m_Reader ? EngineString(m_Reader->GetSourcePath()) : EngineString();
}

void SerializedFile::ReportCorrupted() const
{
    ErrorString(FormatString("Failed to read file '%s' because it is corrupted.", GetPathName().c_str()).c_str());
}

bool SerializedFile::ReadHeader()
{
    // Positions are 32-bit in the file; the sums below are made in 64 bits so they cannot wrap.
    const uint64_t sourceLength = m_Reader->GetSourceLength();
    if (uint64_t(m_BaseOffset) + kSerializedFileHeaderSize > sourceLength)
    {
        ReportCorrupted();
        return false;
    }
    uint8_t header[kSerializedFileHeaderSize];
    ReadRangeByBlocks(*m_Reader, header, m_BaseOffset, sizeof(header));
    const uint32_t metadataSize = ReadBigEndian32(header + 0);
    const uint32_t fileSize = ReadBigEndian32(header + 4);
    const uint32_t version = ReadBigEndian32(header + 8);
    const uint32_t dataOffset = ReadBigEndian32(header + 12);

    bool valid = metadataSize != 0xFFFFFFFFu && version != 1 && version <= kCurrentSerializedFileVersion &&
                 uint64_t(m_BaseOffset) + fileSize <= sourceLength;
    uint8_t byteOrder = 0;
    uint64_t metadataStart = 0;
    uint64_t metadataLength = 0;
    uint32_t objectDataOffset = 0;
    uint32_t dataEnd = 0;
    if (valid && version == kCurrentSerializedFileVersion)
    {
        valid = dataOffset <= fileSize && uint64_t(kSerializedFileHeaderSize) + metadataSize <= fileSize;
        byteOrder = header[16];
        metadataStart = kSerializedFileHeaderSize;
        metadataLength = metadataSize;
        objectDataOffset = dataOffset;
        dataEnd = fileSize;
    }
    else if (valid)
    {
        // The trailing layout: the last metadataSize bytes are the byte order and the metadata.
        valid = metadataSize != 0 && metadataSize <= fileSize;
        if (valid)
        {
            const uint64_t trailerStart = uint64_t(fileSize) - metadataSize;
            ReadRangeByBlocks(*m_Reader, &byteOrder, size_t(m_BaseOffset + trailerStart), 1);
            metadataStart = trailerStart + 1;
            metadataLength = metadataSize - 1;
            dataEnd = uint32_t(trailerStart);
        }
    }
    if (!valid || byteOrder >= 2)
    {
        ReportCorrupted();
        return false;
    }
    m_Swapped = byteOrder == 1;

    uint8_t* metadata = static_cast<uint8_t*>(ORVEL_MALLOC_NULL(kMemSerialization, size_t(metadataLength) + 1));
    if (metadata == nullptr)
    {
        ReportCorrupted();
        return false;
    }
    ReadRangeByBlocks(*m_Reader, metadata, size_t(m_BaseOffset + metadataStart), size_t(metadataLength));
    MetadataCursor cursor(metadata, size_t(metadataLength), m_Swapped);
    const bool parsed = ReadMetadata(cursor, version, objectDataOffset, dataEnd);
    ORVEL_FREE(kMemSerialization, metadata);
    if (!parsed)
    {
        ReportCorrupted();
        return false;
    }
    return true;
}

bool SerializedFile::ReadMetadata(MetadataCursor& cursor, uint32_t version, uint32_t dataOffset, uint32_t dataEnd)
{
    EngineString release;
    if (version >= 7)
        cursor.ReadString(&release);
    if (version >= 8)
    {
        int32_t targetPlatform = 0;
        if (!cursor.ReadI32(targetPlatform))
            return false;
        m_TargetPlatform = targetPlatform;
        if (targetPlatform != kSerializedFileTargetPlatform)
        {
            ErrorString(FormatString("The file can not be loaded because it was created for another build target that "
                                     "is not compatible with this platform.\nPlease make sure to build asset bundles "
                                     "using the build target platform that it is used by.\nFile's Build target is: %d\n",
                                     targetPlatform)
                            .c_str());
            return false;
        }
    }
    int32_t typeTreeCount = 0;
    if (!cursor.ReadI32(typeTreeCount))
        return false;
    if (typeTreeCount != 0)
        ErrorString("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");
    int32_t longPathIDs = 0;
    if (version >= 7 && !cursor.ReadI32(longPathIDs))
        return false;

    if (!ReadObjectTable(cursor, version, dataOffset, dataEnd, longPathIDs != 0))
        return false;
    if (!PassesReleaseCheck(release, typeTreeCount))
        return false;
    if (!ReadExternals(cursor, version))
        return false;
    if (version >= 5)
        cursor.ReadString(nullptr);
    return true;
}

bool SerializedFile::ReadObjectTable(MetadataCursor& cursor, uint32_t version, uint32_t dataOffset, uint32_t dataEnd,
                                     bool longPathIDs)
{
    int32_t count = 0;
    if (!cursor.ReadI32(count))
        return false;
    const size_t recordSize = longPathIDs ? kObjectRecordSizeLongPathID : kObjectRecordSize;
    if (count < 0 || size_t(count) > cursor.GetBytesLeft() / recordSize)
        return false;
    m_Objects.clear();
    m_Objects.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t pathID = 0;
        uint32_t byteStart = 0;
        SerializedObjectInfo info{};
        if (!cursor.ReadPathID(longPathIDs, pathID) || !cursor.ReadU32(byteStart) || !cursor.ReadU32(info.byteSize) ||
            !cursor.ReadI32(info.typeID) || !cursor.ReadU16(info.classID) || !cursor.ReadU16(info.isDestroyed))
            return false;
        // In 64 bits, so that a start and size whose 32-bit sum wraps cannot pass.
        const uint64_t start = uint64_t(byteStart) + dataOffset;
        if (byteStart > uint32_t(INT32_MAX) || info.byteSize > uint32_t(INT32_MAX) || start > uint64_t(INT32_MAX) ||
            start + info.byteSize > dataEnd)
            return false;
        // Lookups bisect the table: entries out of order or twice would hide objects or give two
        // objects one instance ID.
        if (!m_Objects.empty() && pathID <= m_Objects.back().first)
            return false;
        info.byteStart = uint32_t(start);
        if (info.typeID == kReplacedClassID)
            info.typeID = kReplacementClassID;
        if (info.classID == kReplacedClassID)
            info.classID = kReplacementClassID;
        m_Objects.push_back(std::make_pair(pathID, info));
    }
    return true;
}

bool SerializedFile::PassesReleaseCheck(const EngineString& release, int32_t typeTreeCount) const
{
    if (m_Objects.empty() || typeTreeCount != 0 || (m_Options & kSerializedFileBuiltinResources) != 0)
        return true;
    if (IsCompatibleEngineRelease(release))
        return true;
    ErrorString(("Invalid serialized file version. File: \"" + GetPathName() + "\". Expected version: " +
                 kEngineReleaseString + ". Actual version: " + release + ".")
                    .c_str());
    return false;
}

bool SerializedFile::ReadExternals(MetadataCursor& cursor, uint32_t version)
{
    int32_t count = 0;
    if (!cursor.ReadI32(count))
        return false;
    // Every record holds at least its path name's terminator and, from version 5, guid and type.
    const size_t minimumRecordSize = 1 + (version >= 6 ? 1 : 0) + (version >= 5 ? kExternalRecordFixedSize : 0);
    if (count < 0 || size_t(count) > cursor.GetBytesLeft() / minimumRecordSize)
        return false;
    m_Externals.clear();
    m_Externals.resize(size_t(count));
    for (SerializedFileIdentifier& identifier : m_Externals)
    {
        if (version >= 6)
            cursor.ReadString(nullptr);
        if (version >= 5)
        {
            for (uint32_t& word : identifier.guid)
                if (!cursor.ReadU32(word))
                    return false;
            if (!cursor.ReadI32(identifier.type))
                return false;
        }
        cursor.ReadString(&identifier.pathName);
    }
    return true;
}

SerializedFile::ObjectTable::const_iterator SerializedFile::Find(int32_t pathID) const
{
    ObjectTable::const_iterator found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID, ByPathID);
    if (found != m_Objects.end() && found->first != pathID)
        return m_Objects.end();
    return found;
}

bool SerializedFile::ReadObject(int32_t pathID, int32_t instanceID, int creationMode, bool isPersistent,
                                bool* typeTreeChanged, Object*& object)
{
    ObjectTable::const_iterator found = Find(pathID);
    if (found == m_Objects.end() || found->second.isDestroyed != 0)
        return false;
    const SerializedObjectInfo& info = found->second;
    // Big-endian object data would be read as little-endian values: refuse it before an object
    // with default fields could pass for a loaded one.
    if (m_Swapped)
    {
        ErrorString(FormatString("The file '%s' holds its objects in the other byte order, which this platform can not "
                                 "read.",
                                 GetPathName().c_str())
                        .c_str());
        return false;
    }
    const bool produced = object == nullptr;
    if (produced)
    {
        object = Object::Produce(info.classID, instanceID, kMemBaseObject, creationMode);
        if (object == nullptr)
        {
            ErrorString(("Could not produce class with ID " + IntToString(info.classID)).c_str());
            return false;
        }
    }
    object->SetIsPersistent(isPersistent);

    uint32_t flags = m_Options | kTransferFileReferences;
    if (creationMode == kCreateObjectFromNonMainThread)
        flags |= kTransferOnLoadingThread;
    BinaryReadTransfer transfer(flags);
    CacheStreamReader& stream = transfer.GetCachedReader();
    const size_t start = size_t(m_BaseOffset) + info.byteStart;
    stream.Init(*m_Reader, start, info.byteSize);
    stream.SetResourceImages(m_ResourceImages[kGPUResourceImage], m_ResourceImages[kResourceImage],
                             m_ResourceImages[kStreamingResourceImage]);
    object->TransferRead(transfer);
    const bool readOutside = stream.IsOutOfBounds();
    const size_t bytesRead = stream.End() - start;
    if (bytesRead != info.byteSize)
    {
        if (info.classID == kMonoBehaviourClassID)
            ErrorString(FormatString("A script behaviour has a different serialization layout when loading. (Read %d "
                                     "bytes but expected %d bytes)\nDid you #ifdef ORVEL_EDITOR a section of your "
                                     "serialized properties in any of your scripts?",
                                     int(bytesRead), int(info.byteSize))
                            .c_str());
        else
            ErrorString(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected "
                                     "%d bytes)",
                                     Object::ClassIDToString(info.classID).c_str(), int(bytesRead), int(info.byteSize))
                            .c_str());
    }
    if (typeTreeChanged)
        *typeTreeChanged = false;
    if (readOutside)
    {
        ErrorString(FormatString("The object with path ID %d of class '%s' in '%s' is damaged and was not loaded.",
                                 int(pathID), Object::ClassIDToString(info.classID).c_str(), GetPathName().c_str())
                        .c_str());
        if (produced)
        {
            // Not persistent: the file's entry stays as it is, so a repaired file loads it again.
            object->SetIsPersistent(false);
            DestroySingleObject(object);
            object = nullptr;
        }
        return false;
    }
    if (m_Options & kSerializedFileBuiltinResources)
        object->SetHideFlags(kHideAllFlags);
    return true;
}

bool SerializedFile::IsObjectAvailable(int32_t pathID) const
{
    ObjectTable::const_iterator found = Find(pathID);
    return found != m_Objects.end() && found->second.isDestroyed == 0;
}

int SerializedFile::GetClassID(int32_t pathID) const
{
    ObjectTable::const_iterator found = Find(pathID);
    return found != m_Objects.end() ? int(found->second.classID) : -1;
}

void SerializedFile::GetAllObjectIDs(dynamic_array<int32_t>& out) const
{
    for (const auto& entry : m_Objects)
    {
        if (entry.second.isDestroyed != 0)
            continue;
        const RTTI* rtti = Object::ClassIDToRTTI(entry.second.classID);
        if (rtti != nullptr && rtti->factory != nullptr)
            out.push_back(entry.first);
    }
}

int32_t SerializedFile::GetHighestPathID() const
{
    return m_Objects.empty() ? 0 : m_Objects.back().first;
}

bool SerializedFile::MarkObjectDestroyed(int32_t pathID)
{
    m_Modified = true;
    ObjectTable::iterator found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID, ByPathID);
    if (found != m_Objects.end() && found->first == pathID)
    {
        found->second.isDestroyed = 1;
        return true;
    }
    SerializedObjectInfo info{};
    info.isDestroyed = 1;
    m_Objects.insert(found, std::make_pair(pathID, info));
    return false;
}

int SerializedFile::AddExternalFile(const SerializedFileIdentifier& identifier)
{
    m_Externals.push_back(identifier);
    return int(m_Externals.size());
}
