// Fixtures of the serialization tests that need live objects: a small class table (registered
// with the object model) of test classes whose after-load calls are recorded, and a persistent
// manager that maps instance IDs to one file's path IDs.
#pragma once

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectSerialize.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PersistentManagerInterface.h"

#include <string>
#include <vector>

/// (instance ID, mode) of every AwakeAfterLoad a test object heard, in order.
std::vector<std::pair<int32_t, int>>& AwakeCalls();

/// A test object of any class ID of the table; it has no fields.
template <int ClassID>
class PlainTestObject : public Object
{
public:
    explicit PlainTestObject(MemoryLabel label) : Object(label) {}
    int GetClassID() const override { return ClassID; }
    static int GetClassIDStatic() { return ClassID; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { AwakeCalls().push_back({GetInstanceID(), mode}); }
};

/// An asset with one field of each kind an object holds, and a scene link left out of copies.
class TestAsset : public Object
{
public:
    enum { kClassID = kMeshClassID };
    explicit TestAsset(MemoryLabel label) : Object(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { AwakeCalls().push_back({GetInstanceID(), mode}); }
    DECLARE_OBJECT_SERIALIZE()

    std::string name;
    std::vector<float> values;
    int32_t count = 0;
    PPtr<Object> strong;
    PPtr<Object> weak;
    PPtr<Object> sceneLink;
};

template <class TransferFunction>
void TestAsset::Transfer(TransferFunction& transfer)
{
    Object::Transfer(transfer);
    if (!transfer.IsCopyingLiveObject())
        transfer.Transfer(sceneLink, "m_SceneLink");
    transfer.Transfer(name, "m_Name", 0x1);
    transfer.Align();
    transfer.Transfer(values, "m_Values");
    transfer.Transfer(count, "m_Count");
    transfer.Transfer(strong, "m_Strong", 0x40);
    transfer.Transfer(weak, "m_Weak");
}

/// A script component whose fields depend on its script (here: the layout number).
class TestScript : public Object
{
public:
    enum { kClassID = kMonoBehaviourClassID };
    explicit TestScript(MemoryLabel label) : Object(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    bool IsScriptBehaviour() const override { return true; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { AwakeCalls().push_back({GetInstanceID(), mode}); }
    DECLARE_OBJECT_SERIALIZE()

    int layout = 0;
    int executionOrder = 0;
    int32_t first = 0;
    float second = 0;
};

template <class TransferFunction>
void TestScript::Transfer(TransferFunction& transfer)
{
    Object::Transfer(transfer);
    transfer.Transfer(first, "first");
    if (layout == 1)
        transfer.Transfer(second, "second");
}

/// Forgets the class table and registers the test classes: Object, EditorExtension, GameObject,
/// Component, Behaviour, GameManager, GlobalGameManager, TimeManager, NamedObject, Mesh
/// (TestAsset), Rigidbody2D, Rigidbody, Animator, MonoBehaviour (TestScript), TerrainData,
/// Transform, Canvas; then `registerMore` (may be null) adds further classes before the class
/// tables are built.
void RegisterSerializationTestClasses(void (*registerMore)() = nullptr);
/// Destroys every object still registered.
void DestroyAllTestObjects();

/// Objects of "file" 0 are the IDs it was told; other files are numbered references.
class TestPersistentManager : public PersistentManagerInterface
{
public:
    Object* ReadObject(int32_t) override { return nullptr; }
    Object* LoadObjectOnLoadingThread(int32_t) override { return nullptr; }
    bool IsObjectAvailable(int32_t) override { return false; }
    /// Instance ID 2 x path ID in file 0; IDs above 1000 belong to file 1 (path ID ID - 1000).
    void InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t* fileID, int32_t* pathID) override;
    int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID) override;
    void MakeObjectUnpersistent(int32_t, int) override {}
    void Lock() override {}
    void Unlock() override {}
    bool GetObjectsOfFile(const EngineString&, dynamic_array<SerializedObjectEntry>&) override { return false; }
    int32_t InstanceIDForPathAndLocalID(const EngineString&, int32_t) override { return 0; }
    void ReserveInstanceIDRanges() override {}
};
