// Fixtures of the serialized-file and persistent-manager tests: asset classes derived from
// NamedObject, a temporary data folder with a fresh persistent manager, hand-made file bytes for
// the malformed cases the writer never produces (and the shared console capture).
#pragma once

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectSerialize.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFile.h"
#include "Runtime/Serialization/tests/SerializationTestSupport.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

/// A texture-like asset: a name, a size and a pixel array.
class TestTexture : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kTexture2DClassID };
    explicit TestTexture(MemoryLabel label) : NamedObject(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { AwakeCalls().push_back({GetInstanceID(), mode}); }
    void AwakeAfterLoadThreaded() override;
    DECLARE_OBJECT_SERIALIZE()

    int32_t width = 0;
    std::vector<uint8_t> pixels;
    /// Whether the threaded after-load ran, and whether it ran off the main thread.
    bool threadedAwake = false;
    bool threadedAwakeOffMainThread = false;
    /// Run by every threaded after-load when set (a test holds a read there).
    static void (*s_ThreadedAwakeHook)();
};

template <class TransferFunction>
void TestTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(width, "m_Width");
    transfer.Transfer(pixels, "m_Pixels");
    transfer.Align();
}

/// A material-like asset that refers to other objects.
class TestMaterial : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kMaterialClassID };
    explicit TestMaterial(MemoryLabel label) : NamedObject(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { AwakeCalls().push_back({GetInstanceID(), mode}); }
    /// Records how many wake-ups had happened when the repair ran.
    void CheckConsistency() override { awakeCallsAtConsistencyCheck.push_back(AwakeCalls().size()); }
    DECLARE_OBJECT_SERIALIZE()

    std::vector<size_t> awakeCallsAtConsistencyCheck;
    PPtr<Object> shader;
    std::vector<PPtr<Object>> textures;
};

template <class TransferFunction>
void TestMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(shader, "m_Shader");
    transfer.Transfer(textures, "m_Textures");
}

/// Fieldless NamedObject classes named as the built-in resource table asks for them.
template <int ClassID>
class TestNamedAsset : public NamedObject {
public:
    explicit TestNamedAsset(MemoryLabel label) : NamedObject(label) {}
    int GetClassID() const override { return ClassID; }
    static int GetClassIDStatic() { return ClassID; }
};

/// The serialization test classes plus Texture2D (TestTexture), Material (TestMaterial), Shader,
/// Font and the real ResourceManager.
void RegisterPersistenceTestClasses();

/// A temporary data folder as the current directory and a fresh persistent manager in it.
class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Creates an object stored in the path's file under the path ID.
    template <class T>
    T& MakeInFile(const char* path, int32_t pathID)
    {
        const int32_t instanceID = m_Manager->InstanceIDForPathAndLocalID(path, pathID);
        Object* object = Object::Produce(T::GetClassIDStatic(), instanceID, kMemBaseObject, kCreateObjectDefault);
        object->SetIsPersistent(true);
        return *static_cast<T*>(object);
    }
    /// Writes the objects into the path's file.
    bool Write(const char* path, std::vector<Object*> objects);
    /// Destroys every live object and starts a new persistent manager, as a new process would.
    void Restart();
    /// The path inside the data folder.
    std::string DataPath(const char* name) const { return m_Folder + "/" + name; }
    void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) const;
    std::vector<uint8_t> ReadBytes(const char* name) const;
    /// The instance ID the current manager gives (path, path ID).
    int32_t IDOf(const char* path, int32_t pathID) { return m_Manager->InstanceIDForPathAndLocalID(path, pathID); }

    PersistentManager* m_Manager = nullptr;
    std::string m_Folder;
};

/// One object record of a hand-made file.
struct RawObjectRecord {
    int64_t pathID;
    uint32_t byteStart;
    uint32_t byteSize;
    int32_t typeID;
    uint16_t classID;
    uint16_t isDestroyed;
};

/// Builds file bytes field by field, in any version and byte order; the header words can be
/// overridden after layout to make malformed files.
struct RawFileBuilder {
    uint32_t version = 9;
    bool bigEndian = false;
    std::string release = "1.0.0f1";
    int32_t targetPlatform = 9;
    int32_t typeTreeCount = 0;
    bool longPathIDs = false;
    std::vector<RawObjectRecord> objects;
    std::vector<SerializedFileIdentifier> externals;
    std::vector<uint8_t> data;
    /// Replace the header words after layout (-1 keeps the computed value).
    int64_t metadataSizeOverride = -1;
    int64_t fileSizeOverride = -1;
    int64_t dataOffsetOverride = -1;
    int byteOrderOverride = -1;
    /// Used instead of the counts written, when set.
    int64_t objectCountOverride = -1;
    int64_t externalCountOverride = -1;

    std::vector<uint8_t> Build() const;
    /// The metadata block alone, in the builder's byte order.
    std::vector<uint8_t> Metadata() const;
};
