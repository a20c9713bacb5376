// A script component's data read back from a serialized file: its managed fields come after its
// header, and a damaged element count in them gives an empty array and the script layout error.
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingThreadAttach.h"
#include "Runtime/Mono/tests/ScriptConverterTestSupport.h"
#include "Runtime/Mono/tests/ScriptFieldTestSupport.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Serialization/SerializedFile.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

/// Every object lives in the file being read, under its instance ID as path ID.
class SameFilePersistentManager : public PersistentManagerInterface {
public:
    // Installs this object as the global manager for as long as it lives, and the destructor
    // clears it again. Each test declares one before the component is written or read, because
    // object references are turned into IDs through it.
    SameFilePersistentManager() { SetPersistentManagerInterface(this); }
    ~SameFilePersistentManager() override { SetPersistentManagerInterface(nullptr); }

    Object* ReadObject(int32_t) override { return nullptr; }
    Object* LoadObjectOnLoadingThread(int32_t) override { return nullptr; }
    bool IsObjectAvailable(int32_t) override { return false; }
    // The instance ID passes through unchanged as the path ID in file 0, so instance 1000 becomes
    // the pair 0, 1000. FileIDAndPathIDToInstanceID is the inverse for file 0 and gives 0 for any
    // other file.
    void InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t* fileID, int32_t* pathID) override
    {
        *fileID = 0;
        *pathID = instanceID;
    }
    int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID) override { return fileID == 0 ? pathID : 0; }
    void MakeObjectUnpersistent(int32_t, int) override {}
    void Lock() override {}
    void Unlock() override {}
    bool GetObjectsOfFile(const EngineString&, dynamic_array<SerializedObjectEntry>&) override { return false; }
    int32_t InstanceIDForPathAndLocalID(const EngineString&, int32_t pathID) override { return pathID; }
    void ReserveInstanceIDRanges() override {}
};

/// Gives one script, not in the instance-ID map, to the loading thread's read and to the main
/// thread's load, and counts the calls of each.
class OneScriptPersistentManager : public SameFilePersistentManager {
public:
    // The base constructor has already installed the manager when m_Script is bound, so no lookup
    // may arrive before construction ends.
    explicit OneScriptPersistentManager(MonoScript& script) : m_Script(script) {}

    // Counts the request before comparing IDs, so a request for an unknown ID is counted too. The
    // script is handed out without being registered, which lets a test check afterwards that it is
    // still out of the map.
    Object* ReadObject(int32_t instanceID) override
    {
        ++loads;
        return instanceID == m_Script.GetInstanceID() ? &m_Script : nullptr;
    }
    Object* LoadObjectOnLoadingThread(int32_t instanceID) override
    {
        ++reads;
        return instanceID == m_Script.GetInstanceID() ? &m_Script : nullptr;
    }

    // Plain counters without a lock: a test that uses a second thread must join it before reading
    // them.
    int loads = 0;
    int reads = 0;

private:
    MonoScript& m_Script;
};

class ScriptConverterComponentTest : public ScriptConverterTest {
protected:
    // Builds a script, a game object and a component bound to both. The script is initialised and
    // woken before SetScript, so the component can make its managed instance from a script that
    // already knows its class; callers then fetch that instance with GetInstance.
    MonoBehaviour* NewArrayScriptComponent()
    {
        MonoScript* script =
            static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->SetName("ArrayScript");
        script->Init("", "ArrayScript", "ScriptConverterFixtures", "MonoTestFixtures.dll", false);
        script->AwakeAfterLoad(kDefaultAwakeFromLoad);
        GameObject* gameObject =
            static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->AwakeAfterLoad(kDefaultAwakeFromLoad);
        MonoBehaviour* behaviour =
            static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetScript(PPtr<MonoScript>(script));
        gameObject->AddComponentInternal(behaviour);
        return behaviour;
    }

    // Returns the component's whole serialized form, header first and managed fields last.
    // References are written as file ID and path ID pairs, so a manager must be installed.
    static Bytes WriteComponent(MonoBehaviour& behaviour)
    {
        dynamic_array<uint8_t> bytes;
        {
            MemoryCacheWriter writer(bytes);
            BinaryWriteTransfer transfer(kTransferFileReferences);
            transfer.SetCacheWriter(writer);
            behaviour.TransferWrite(transfer);
            // Finishing comes before the copy below, and the inner block ends the transfer and the
            // writer first, so the array holds the complete output when it is copied.
            EXPECT_TRUE(transfer.GetCachedWriter().FinishWriting());
        }
        return Bytes(bytes.begin(), bytes.end());
    }

    /// Reads the data as the file's object 1 into the component.
    static void ReadComponentFromFile(MonoBehaviour& behaviour, const Bytes& data)
    {
        // Wraps the bytes in a real serialized file, so the read takes the path of a loaded file
        // rather than a bare transfer. A failed ASSERT here leaves only this helper; the calling
        // test goes on.
        SerializedFileWriter writer;
        writer.AddObject(1, MonoBehaviour::kClassID, data.data(), data.size());
        dynamic_array<uint8_t> file;
        ASSERT_TRUE(writer.Finish(file));
        std::vector<uint8_t> bytes(file.begin(), file.end());
        std::vector<uint8_t*> blocks;
        // Splits the file into a table of pointers 102400 bytes apart. A file of 250000 bytes
        // would give three, at 0, 102400 and 204800; the small files here give one.
        for (size_t start = 0; start < bytes.size(); start += 102400)
            blocks.push_back(bytes.data() + start);
        // Opened on pointers into the vectors above, which are declared earlier and so outlive it.
        SerializedFile serializedFile;
        ASSERT_TRUE(serializedFile.OpenFromMemory("test", blocks.data(), bytes.size(), 0, 0));
        // Passing the existing component in makes the read fill it instead of producing a new
        // object; the check after the read confirms that the pointer was not replaced.
        Object* object = &behaviour;
        serializedFile.ReadObject(1, behaviour.GetInstanceID(), kCreateObjectDefault, false, nullptr, object);
        EXPECT_EQ(&behaviour, object);
    }
};

// The undamaged data is read first, so that the errors and the empty array in the second half can
// be put down to the changed count alone.
TEST_F(ScriptConverterComponentTest, DamagedElementCountInAComponentGivesAnEmptyArrayAndTheLayoutError)
{
    SameFilePersistentManager manager;
    MonoBehaviour* behaviour = NewArrayScriptComponent();
    MonoObject* instance = behaviour->GetInstance();
    ASSERT_NE(nullptr, instance);
    MonoArray* numbers = mono_array_new(mono_domain_get(), mono_get_int32_class(), 2);
    mono_array_set(numbers, int32_t, 0, 1);
    mono_array_set(numbers, int32_t, 1, 2);
    ArrayField(instance, "numbers") = numbers;
    Field<int32_t>(instance, "after") = 5;
    Bytes data = WriteComponent(*behaviour);
    // Count 2, the elements 1 and 2, then the field after the array: four values of 4 bytes, 16 in
    // all. The count therefore starts 16 bytes before the end of the data, which is where it is
    // damaged later.
    const Bytes fields = ByteBuilder().U32(2).I32(1).I32(2).I32(5).Get();
    ASSERT_GE(data.size(), fields.size());
    ASSERT_EQ(fields, Bytes(data.end() - 16, data.end())) << "the managed fields follow the header";

    {
        // Cleared so that the values checked below can only come from the read.
        ArrayField(instance, "numbers") = nullptr;
        ConsoleCapture capture;
        ReadComponentFromFile(*behaviour, data);
        EXPECT_FALSE(capture.Contains("different serialization layout")) << capture.Get();
        // The read fills the managed instance in place, so the pointer taken at the start still
        // refers to the component's object.
        ASSERT_EQ(instance, behaviour->GetInstance());
        MonoArray* read = ArrayField(instance, "numbers");
        ASSERT_NE(nullptr, read);
        ASSERT_EQ(2u, mono_array_length(read));
        EXPECT_EQ(2, mono_array_get(read, int32_t, 1));
    }

    // The largest signed 32-bit value: over two billion elements are claimed while only 12 bytes
    // follow the count.
    const uint32_t damaged = 0x7FFFFFFF;
    // Copied bytewise because the position in the byte vector need not be aligned for a 32-bit
    // store.
    std::memcpy(&data[data.size() - 16], &damaged, 4);
    // A fresh capture, so the messages found below come from the damaged read.
    ConsoleCapture capture;
    ReadComponentFromFile(*behaviour, data);
    EXPECT_TRUE(capture.Contains("is corrupted")) << capture.Get();
    EXPECT_TRUE(capture.Contains("A script behaviour has a different serialization layout when loading."))
        << capture.Get();
    ASSERT_EQ(instance, behaviour->GetInstance());
    MonoArray* read = ArrayField(instance, "numbers");
    ASSERT_NE(nullptr, read);
    // The array left by the first read had two elements, so length 0 shows that the field was
    // replaced and not just skipped.
    EXPECT_EQ(0u, mono_array_length(read));
}


TEST_F(ScriptConverterComponentTest, AComponentWithoutAScriptEndsAtItsNameAlignedAfterTheCharacters)
{
    SameFilePersistentManager manager;
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Two characters leave the name unaligned, so the padding after them shows up in the size.
    behaviour->SetName("ab");
    TypeTree tree;
    GenerateTypeTree(*behaviour, tree);
    // The lines give type, name, byte size and flags, indented by depth. Size -1 stands at the
    // string and at the entries that enclose or make up its variable-length part.
    EXPECT_EQ("Base MonoBehaviour -1 0x8000\n"
              "  m_GameObject PPtr<GameObject> 8 0x10041\n"
              "    m_FileID int 4 0x10041\n"
              "    m_PathID int 4 0x10041\n"
              "  m_Enabled UInt8 1 0x4101\n"
              "  m_Script PPtr<MonoScript> 8 0x0\n"
              "    m_FileID int 4 0x1\n"
              "    m_PathID int 4 0x1\n"
              "  m_Name string -1 0x8001\n"
              "    Array Array -1 0x4001 array\n"
              "      size int 4 0x1\n"
              "      data char 1 0x1\n",
              DescribeTypeTree(tree));

    // The binary header is unchanged: the name's count and characters, then the alignment.
    const Bytes data = WriteComponent(*behaviour);
    // Game object reference 8, enabled byte with its alignment 4, script reference 8, name 4 + 2 +
    // 2: 28 bytes, with nothing after the name because no script adds fields.
    ASSERT_EQ(28u, data.size());
    EXPECT_EQ(ByteBuilder().U32(2).Text("ab").Align().Get(), Bytes(data.end() - 8, data.end()));
    Destroy(behaviour);
}

TEST_F(ScriptConverterComponentTest, AComponentReadOnTheLoadingThreadGetsItsScriptFromTheThreadedRead)
{
    // A script the loading thread has read and not yet handed over: out of the map, cache built.
    const int32_t scriptID = 1000;
    // Produced with the non-main-thread flag, which keeps it out of the instance-ID map; the
    // lookup below confirms this before the component is involved.
    MonoScript* script = static_cast<MonoScript*>(
        Object::Produce(MonoScript::kClassID, scriptID, kMemBaseObject, kCreateObjectFromNonMainThread));
    ASSERT_NE(nullptr, script);
    script->Init("", "ArrayScript", "ScriptConverterFixtures", "MonoTestFixtures.dll", false);
    script->AwakeAfterLoadThreaded();
    ASSERT_NE(nullptr, script->GetClass());
    ASSERT_EQ(nullptr, InstanceIDMap::Lookup(scriptID));
    OneScriptPersistentManager manager(*script);
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The component is produced on this thread and only the script assignment runs on the other
    // one. The lambda captures by reference, so the join must come before any of these locals is
    // checked or destroyed.
    std::thread loading([&] {
        // A thread has to be attached to the Mono runtime before it touches managed objects, and
        // SetScript creates the managed instance.
        ScriptingThreadAttachScope attach;
        // Built from the ID and not from the pointer, so the script has to be looked up; as the
        // map does not know it, the lookup must go to the manager.
        behaviour->SetScript(PPtr<MonoScript>(scriptID));
    });
    loading.join();
    EXPECT_EQ(0, manager.loads) << "the main thread's load, which registers and wakes, ran on the loading thread";
    // At least one threaded read is required; the exact number is left open.
    EXPECT_LT(0, manager.reads);
    EXPECT_EQ(script->GetClass(), behaviour->GetClass());
    EXPECT_NE(nullptr, behaviour->GetInstance());
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(scriptID));
    // The component goes first, since it refers to the script. The script is still out of the map
    // at this point, so it is registered before it is destroyed.
    DestroySingleObject(behaviour);
    Object::RegisterInstanceID(script);
    DestroySingleObject(script);
}

}  // namespace
