// One open serialized file: its header and metadata (engine release, build target, object table,
// external files) and the reading of one object's fields into a live object. It knows nothing of
// instance IDs; the persistent manager decides which object a path ID becomes. No lock of its own:
// every use runs under the persistent manager's lock.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Transfer/ResourceImage.h"

class CacheReaderBase;
class Object;

/// One record of the object table. byteStart is absolute within the file (the data offset added).
struct SerializedObjectInfo {
    uint32_t byteStart;
    uint32_t byteSize;
    int32_t typeID;
    uint16_t classID;
    uint16_t isDestroyed;
};

/// A file that another file refers to; external record i is the target of file ID i + 1.
struct SerializedFileIdentifier {
    EngineString pathName;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};
};

class SerializedFile {
public:
    typedef std::vector<std::pair<int32_t, SerializedObjectInfo>> ObjectTable;

    /// Unopened: no reader, no objects, target platform -2.
    SerializedFile();
    /// Deletes the reader and the resource images.
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    /// Reads through a FileCacherRead over the path; takes ownership of the three images (null
    /// where the file has none) whether or not the opening succeeds.
    bool OpenFromFile(const EngineString& path, ResourceImage* resourceImages[kResourceImageCount],
                      size_t cacheBlockSize, size_t cacheBlockCount, uint32_t options, uint32_t baseOffset);
    /// Reads through caller-owned memory blocks of 102400 bytes covering `length` bytes, which must
    /// outlive the file. The path is not used.
    bool OpenFromMemory(const EngineString& path, uint8_t** blocks, size_t length, uint32_t baseOffset,
                        uint32_t options);

    /// Reads the object of the path ID. A null `object` asks for a new object of the record's class
    /// with the instance ID and creation mode; a non-null one is read again. Nothing happens for a
    /// path ID the table lacks or marks destroyed. `typeTreeChanged` (may be null) becomes false
    /// when data was read. A read that runs outside the object's bytes (a damaged count, say) logs
    /// an error and hands nothing out half-read: a new object is destroyed again and `object`
    /// becomes null; an existing one stays as read and the answer is false. True when the object
    /// was read whole.
    bool ReadObject(int32_t pathID, int32_t instanceID, int creationMode, bool isPersistent, bool* typeTreeChanged,
                    Object*& object);

    /// The table holds the path ID and it is not destroyed.
    bool IsObjectAvailable(int32_t pathID) const;
    /// The stored class ID; -1 for a path ID the table lacks.
    int GetClassID(int32_t pathID) const;
    /// In table order, the path IDs of live entries whose class is registered with a factory.
    void GetAllObjectIDs(dynamic_array<int32_t>& out) const;
    /// The path ID of the last (largest) entry, 0 for an empty table.
    int32_t GetHighestPathID() const;
    /// Marks the entry destroyed (true), or inserts a destroyed entry for a missing one (false).
    bool MarkObjectDestroyed(int32_t pathID);
    /// Appends a copy and returns the new count, the file ID that now refers to it.
    int AddExternalFile(const SerializedFileIdentifier& identifier);

    size_t GetExternalCount() const { return m_Externals.size(); }
    const SerializedFileIdentifier& GetExternal(size_t index) const { return m_Externals[index]; }
    const ObjectTable& GetObjectTable() const { return m_Objects; }

    bool IsMemoryFile() const { return m_IsMemoryFile; }
    bool IsKeepOpen() const { return m_KeepOpen; }
    void SetKeepOpen(bool keepOpen) { m_KeepOpen = keepOpen; }
    bool IsModified() const { return m_Modified; }
    /// The file's data is big-endian.
    bool IsSwapped() const { return m_Swapped; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    uint32_t GetOptions() const { return m_Options; }
    /// The reader's path name ("none" for a memory source, "" before opening).
    EngineString GetPathName() const;

private:
    class MetadataCursor;

    bool Open(uint32_t options);
    bool ReadHeader();
    bool ReadMetadata(MetadataCursor& cursor, uint32_t version, uint32_t dataOffset, uint32_t dataEnd);
    bool ReadObjectTable(MetadataCursor& cursor, uint32_t version, uint32_t dataOffset, uint32_t dataEnd,
                         bool longPathIDs);
    bool ReadExternals(MetadataCursor& cursor, uint32_t version);
    bool PassesReleaseCheck(const EngineString& release, int32_t typeTreeCount) const;
    ObjectTable::const_iterator Find(int32_t pathID) const;
    void ReportCorrupted() const;

    uint32_t m_BaseOffset = 0;
    ObjectTable m_Objects;
    bool m_Swapped = false;
    bool m_Modified = false;
    bool m_IsMemoryFile = false;
    bool m_KeepOpen = false;
    uint32_t m_Options = 0;
    int m_TargetPlatform = -2;
    // Entries never move when the table grows.
    std::deque<SerializedFileIdentifier> m_Externals;
    CacheReaderBase* m_Reader = nullptr;
    ResourceImage* m_ResourceImages[kResourceImageCount] = {nullptr, nullptr, nullptr};
};
