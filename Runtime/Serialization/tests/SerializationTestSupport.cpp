// The serialization tests' process set-up, test classes and persistent manager.
#include "Runtime/Serialization/tests/SerializationTestSupport.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TransferFunctions.h"

#include <gtest/gtest.h>

// Sets up the process and the object model that the serialization tests run in. A global gtest
// environment starts the memory manager and then the runtime initializers before the first test,
// and runs the cleanups after the last. A fixture then rebuilds the class table, and its objects
// append their after-load calls to one shared list. Destroying the test objects also empties that
// list, so the next test starts from nothing.
IMPLEMENT_OBJECT_SERIALIZE(TestAsset)
IMPLEMENT_OBJECT_SERIALIZE(TestScript)

namespace {

class SerializationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeMemoryManager();
        RunRuntimeInitializers();
    }
    void TearDown() override { RunRuntimeCleanups(); }
};

// Registered during static initialization, before the tests run. gtest takes ownership of the
// environment, so nothing here deletes it.
const ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new SerializationEnvironment);

template <class T>
void Register(int classID, int baseClassID, const char* name)
{
    Object::RegisterClass(classID, baseClassID, name, int(sizeof(T)), CreateObjectOfClass<T>, false);
}

void RegisterAbstract(int classID, int baseClassID, const char* name)
{
    Object::RegisterClass(classID, baseClassID, name, int(sizeof(Object)), CreateNothing, true);
}

} // namespace

std::vector<std::pair<int32_t, int>>& AwakeCalls()
{
    static std::vector<std::pair<int32_t, int>> calls;
    return calls;
}

void RegisterSerializationTestClasses(void (*registerMore)())
{
    // Starting from an empty table lets each test register the same IDs again. Each base class
    // below is registered before the classes that name it, for example 9, then 6, then 5.
    ResetClassRegistryForTests();
    RegisterAbstract(0, -1, "Object");
    Register<PlainTestObject<18>>(18, 0, "EditorExtension");
    Register<PlainTestObject<1>>(1, 18, "GameObject");
    Register<PlainTestObject<2>>(2, 18, "Component");
    RegisterAbstract(8, 2, "Behaviour");
    RegisterAbstract(9, 0, "GameManager");
    RegisterAbstract(6, 9, "GlobalGameManager");
    Register<PlainTestObject<5>>(5, 6, "TimeManager");
    RegisterAbstract(130, 18, "NamedObject");
    Register<TestAsset>(43, 130, "Mesh");
    Register<PlainTestObject<50>>(50, 2, "Rigidbody2D");
    Register<PlainTestObject<54>>(54, 2, "Rigidbody");
    Register<PlainTestObject<95>>(95, 8, "Animator");
    Register<TestScript>(114, 8, "MonoBehaviour");
    Register<PlainTestObject<156>>(156, 130, "TerrainData");
    Register<PlainTestObject<4>>(4, 2, "Transform");
    Register<PlainTestObject<223>>(223, 8, "Canvas");
    if (registerMore)
        registerMore();
    Object::InitializeAllClasses();
}

void DestroyAllTestObjects()
{
    // The pointers are copied out first, so no object is destroyed while the map is being walked.
    std::vector<Object*> objects;
    for (auto it = InstanceIDMap::Begin(); it != InstanceIDMap::End(); ++it)
        objects.push_back(it->second);
    for (Object* object : objects)
        DestroySingleObject(object);
    AwakeCalls().clear();
}

void TestPersistentManager::InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t* fileID, int32_t* pathID)
{
    *fileID = 0;
    *pathID = 0;
    // 1005 gives file 1, path ID 5, while 1000 still gives file 0, path ID 500. Zero and negative
    // IDs keep the null pair 0, 0.
    if (instanceID > 1000)
    {
        *fileID = 1;
        *pathID = instanceID - 1000;
    }
    else if (instanceID > 0)
        *pathID = instanceID / 2;
}

int32_t TestPersistentManager::FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID)
{
    if (fileID == 0)
        return pathID * 2;
    if (fileID == 1)
        return pathID + 1000;
    return 0;
}
