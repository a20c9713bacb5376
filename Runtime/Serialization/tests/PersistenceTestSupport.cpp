// The persistence tests' classes, data folder, hand-made file bytes and console recorder.
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/Objects/TransferFunctions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

// Supplies the fixture and the byte builder that the file tests rest on. SetUp registers the
// classes, resets the shared wake-up list and ID counter, and creates a manager inside a new
// temporary folder, which TearDown deletes. Restart replaces the manager but keeps the folder, so
// files written earlier are read back by a manager that knows nothing of them. RawFileBuilder puts
// metadata and object data in the order its version asks for, then fills in the header once the
// sizes are known.
IMPLEMENT_OBJECT_SERIALIZE(TestTexture)
IMPLEMENT_OBJECT_SERIALIZE(TestMaterial)

void (*TestTexture::s_ThreadedAwakeHook)() = nullptr;

// Runs on whichever thread does the loading. The flags are set before the hook, so they are
// already in place while a hook blocks here.
void TestTexture::AwakeAfterLoadThreaded()
{
    threadedAwake = true;
    threadedAwakeOffMainThread = !CurrentThread::IsMainThread();
    if (s_ThreadedAwakeHook != nullptr)
        s_ThreadedAwakeHook();
}

namespace {

template <class T>
void Register(int classID, int baseClassID, const char* name)
{
    Object::RegisterClass(classID, baseClassID, name, int(sizeof(T)), CreateObjectOfClass<T>, false);
}

// The order is chosen by the shift alone, whatever the machine. 0x01020304 becomes 01 02 03 04
// when big-endian and 04 03 02 01 otherwise.
void AppendU32(std::vector<uint8_t>& bytes, uint32_t value, bool bigEndian)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(bigEndian ? value >> (24 - 8 * i) : value >> (8 * i)));
}

void AppendU16(std::vector<uint8_t>& bytes, uint16_t value, bool bigEndian)
{
    for (int i = 0; i < 2; ++i)
        bytes.push_back(uint8_t(bigEndian ? value >> (8 - 8 * i) : value >> (8 * i)));
}

// A string is its characters and one zero byte, with no length in front, so an empty text still
// takes one byte.
void AppendString(std::vector<uint8_t>& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

// Overwrites four bytes that must already exist; it does not grow the vector. The header words use
// this order even in a little-endian file.
void StoreBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}

} // namespace

void RegisterPersistenceTestClasses()
{
    Register<TestTexture>(TestTexture::kClassID, NamedObject::kClassID, "Texture2D");
    Register<TestMaterial>(TestMaterial::kClassID, NamedObject::kClassID, "Material");
    Register<TestNamedAsset<kShaderClassID>>(kShaderClassID, NamedObject::kClassID, "Shader");
    Register<TestNamedAsset<kFontClassID>>(kFontClassID, NamedObject::kClassID, "Font");
    RegisterClass_ResourceManager();
}

void PersistenceTest::SetUp()
{
    RegisterSerializationTestClasses(RegisterPersistenceTestClasses);
    AwakeCalls().clear();
    // The counter outlives a test, so without the reset the IDs of run-time objects would depend
    // on which tests ran before.
    ResetRunTimeInstanceIDCounterForTests();
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/orvel-persistence-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_Folder = pattern;
    SetCurrentDirectory(m_Folder);
    m_Manager = ORVEL_NEW(PathNamePersistentManager, kMemSerialization)(2);
}

void PersistenceTest::TearDown()
{
    // Objects go before the manager, because destroying an object that belongs to a file also
    // changes the manager's records of it.
    DestroyAllTestObjects();
    ORVEL_DELETE(m_Manager, kMemSerialization);
    m_Manager = nullptr;
    ClearCurrentDirectory();
    DeleteFileOrDirectory(m_Folder);
}

bool PersistenceTest::Write(const char* path, std::vector<Object*> objects)
{
    dynamic_array<Object*> list(kMemSerialization);
    for (Object* object : objects)
        list.push_back(object);
    return m_Manager->WriteFile(path, list);
}

// Object pointers and instance IDs taken before the call must not be used after it: the objects
// are gone, and the new manager hands out IDs afresh in the order they are asked for. The folder
// and the recorded wake-ups stay.
void PersistenceTest::Restart()
{
    DestroyAllTestObjects();
    ORVEL_DELETE(m_Manager, kMemSerialization);
    ResetRunTimeInstanceIDCounterForTests();
    m_Manager = ORVEL_NEW(PathNamePersistentManager, kMemSerialization)(2);
}

void PersistenceTest::WriteBytes(const char* name, const std::vector<uint8_t>& bytes) const
{
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), DataPath(name)));
}

std::vector<uint8_t> PersistenceTest::ReadBytes(const char* name) const
{
    std::vector<uint8_t> bytes(size_t(GetFileLength(DataPath(name))));
    if (!bytes.empty())
        ReadFileIntoBuffer(DataPath(name), bytes.data(), bytes.size());
    return bytes;
}

// Each field is written only from the version that introduced it. Version 7, for example, gets the
// release and the long-ID flag but no target platform, while version 5 has none of the three yet
// still writes the externals' identifiers and the closing string.
std::vector<uint8_t> RawFileBuilder::Metadata() const
{
    std::vector<uint8_t> metadata;
    if (version >= 7)
        AppendString(metadata, release);
    if (version >= 8)
        AppendU32(metadata, uint32_t(targetPlatform), bigEndian);
    AppendU32(metadata, uint32_t(typeTreeCount), bigEndian);
    if (version >= 7)
        AppendU32(metadata, longPathIDs ? 1u : 0u, bigEndian);
    // An override changes the stored number only. The real records still follow, so the count and
    // the contents disagree.
    AppendU32(metadata, uint32_t(objectCountOverride >= 0 ? objectCountOverride : int64_t(objects.size())), bigEndian);
    for (const RawObjectRecord& record : objects)
    {
        if (longPathIDs)
        {
            // The two halves are ordered so that together they form one 64-bit number in the
            // file's byte order. Path ID 0x100000002 is written as words 1, 2 when big-endian and
            // 2, 1 when little-endian.
            const uint32_t low = uint32_t(uint64_t(record.pathID));
            const uint32_t high = uint32_t(uint64_t(record.pathID) >> 32);
            AppendU32(metadata, bigEndian ? high : low, bigEndian);
            AppendU32(metadata, bigEndian ? low : high, bigEndian);
        }
        else
            AppendU32(metadata, uint32_t(record.pathID), bigEndian);
        AppendU32(metadata, record.byteStart, bigEndian);
        AppendU32(metadata, record.byteSize, bigEndian);
        AppendU32(metadata, uint32_t(record.typeID), bigEndian);
        AppendU16(metadata, record.classID, bigEndian);
        AppendU16(metadata, record.isDestroyed, bigEndian);
    }
    AppendU32(metadata, uint32_t(externalCountOverride >= 0 ? externalCountOverride : int64_t(externals.size())),
              bigEndian);
    for (const SerializedFileIdentifier& external : externals)
    {
        if (version >= 6)
            AppendString(metadata, "");
        if (version >= 5)
        {
            for (uint32_t word : external.guid)
                AppendU32(metadata, word, bigEndian);
            AppendU32(metadata, uint32_t(external.type), bigEndian);
        }
        AppendString(metadata, external.pathName);
    }
    if (version >= 5)
        AppendString(metadata, "user");
    return metadata;
}

std::vector<uint8_t> RawFileBuilder::Build() const
{
    const std::vector<uint8_t> metadata = Metadata();
    // Reserves the header as zeros. Its words are stored last, because the sizes and the data
    // offset are known only after layout.
    std::vector<uint8_t> bytes(20, 0);
    uint32_t metadataSize;
    uint32_t dataOffset;
    if (version == 9)
    {
        bytes.insert(bytes.end(), metadata.begin(), metadata.end());
        // Rounds up to a multiple of 16. With 50 bytes of metadata the size is 70, and (70 + 15) /
        // 16 * 16 = 80, so the data starts at 80. The padding is not counted in the metadata size.
        bytes.resize((bytes.size() + 15) / 16 * 16, 0);
        dataOffset = uint32_t(bytes.size());
        bytes.insert(bytes.end(), data.begin(), data.end());
        metadataSize = uint32_t(metadata.size());
        bytes[16] = bigEndian ? 1 : 0;
    }
    else
    {
        // Object data first (the header's 20 bytes are part of it), then the byte order and metadata.
        bytes.insert(bytes.end(), data.begin(), data.end());
        bytes.push_back(bigEndian ? 1 : 0);
        bytes.insert(bytes.end(), metadata.begin(), metadata.end());
        // The byte-order byte in front of the metadata counts as part of it here, unlike in
        // version 9, where it sits in the header at byte 16.
        metadataSize = uint32_t(metadata.size() + 1);
        dataOffset = 0;
    }
    // Overrides replace only the stored words, while the layout keeps its computed sizes. That
    // lets one header field be wrong in an otherwise consistent file.
    StoreBigEndian32(bytes, 0, metadataSizeOverride >= 0 ? uint32_t(metadataSizeOverride) : metadataSize);
    StoreBigEndian32(bytes, 4, fileSizeOverride >= 0 ? uint32_t(fileSizeOverride) : uint32_t(bytes.size()));
    StoreBigEndian32(bytes, 8, version);
    StoreBigEndian32(bytes, 12, dataOffsetOverride >= 0 ? uint32_t(dataOffsetOverride) : dataOffset);
    // In older versions the byte sits just before the metadata. With 40 bytes of data and 30 of
    // metadata the file has 91 bytes, and 91 - 30 - 1 = 60 is the first byte after header and
    // data. The other fields keep the order chosen by bigEndian.
    if (byteOrderOverride >= 0)
    {
        if (version == 9)
            bytes[16] = uint8_t(byteOrderOverride);
        else
            bytes[bytes.size() - metadata.size() - 1] = uint8_t(byteOrderOverride);
    }
    return bytes;
}

