// Object header, run-time IDs, creation by class ID, destruction order, event callbacks, the
// cached scripting object and the resolution of IDs.
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingObjectHooks.h"
#include "Runtime/Objects/tests/ObjectTestSupport.h"

namespace {
// Checks the life of an object from creation to destruction, and how its ID leads back to it. Each
// test starts with a fresh class registry and a reset run-time counter, so exact IDs such as -12
// can be expected. Most objects come from Object::Produce, and those still mapped at the end are
// destroyed by TearDown. Listeners and scripting hooks write to file-level statics, which a test
// clears before it reads them. Tests that load by ID put a FakePersistentManager in place and read
// its request lists to see which path a lookup took.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProgramClassesForTests();
        ResetRunTimeInstanceIDCounterForTests();
    }
    void TearDown() override
    {
        DestroyAllRegisteredObjects();
        // The hooks are set for the whole process, so they are emptied here to keep one test's
        // functions from being called in the next.
        SetScriptingObjectHooks(ScriptingObjectHooks{});
    }
};

Object* NewGameObject()
{
    return Object::Produce(1, 0, kMemBaseObject, kCreateObjectDefault);
}

// Listeners record what they heard and whether the object was still mapped at that moment.
struct Heard {
    std::string name;
    int eventCode;
    bool stillMapped;
};
// Shared by the tests that use listeners; each clears it first, as nothing else does.
std::vector<Heard> s_Heard;

// The tag is not used in the body. It only makes Listener<0> and Listener<1> different functions,
// so tests can show that a callback is matched by its function as well as by its user data.
template <int Tag>
void Listener(void* userData, Object* object, int eventCode)
{
    s_Heard.push_back(Heard{static_cast<const char*>(userData), eventCode,
                            InstanceIDMap::Lookup(object->GetInstanceID()) == object});
}

void RemovesItself(void* userData, Object* object, int eventCode)
{
    // The flag is a fixed true here, not a lookup, so it says nothing about the map.
    s_Heard.push_back(Heard{"self-removing", eventCode, true});
    object->RemoveEventCallback(RemovesItself, userData);
}

// A managed wrapper as the scripting layer lays it out: instance ID, then the native pointer.
struct FakeWrapper {
    int32_t instanceID;
    Object* nativeObject;
};
std::vector<uint32_t> s_FreedHandles;
// Starts above zero because the destruction test expects a handle other than 0.
uint32_t s_NextHandle = 100;
}

// IDs go down in steps of two. The first advance jumps from -16 to a next ID of -10002; the second
// changes nothing, so -10004 follows.
TEST_F(ObjectTest, RunTimeIDsCountDownFromMinus12AndJumpOnceTheManagersAreIn)
{
    EXPECT_EQ(NewGameObject()->GetInstanceID(), -12);
    EXPECT_EQ(NewGameObject()->GetInstanceID(), -14);
    EXPECT_EQ(NewGameObject()->GetInstanceID(), -16);
    AdvanceRunTimeInstanceIDCounter();
    EXPECT_EQ(NewGameObject()->GetInstanceID(), -10002);
    // Already below -9999: the counter goes on from where it is.
    AdvanceRunTimeInstanceIDCounter();
    EXPECT_EQ(NewGameObject()->GetInstanceID(), -10004);
}

TEST_F(ObjectTest, ProduceRegistersConcreteClassesOnly)
{
    Object* gameObject = NewGameObject();
    ASSERT_NE(gameObject, nullptr);
    EXPECT_EQ(gameObject->GetInstanceID(), -12);
    // The top 12 bits of the flags word hold the class ID, which is 1 for a GameObject.
    EXPECT_EQ(gameObject->GetFlagsWord() >> 20, 1u);
    EXPECT_EQ(gameObject->GetMemoryLabel(), kMemBaseObject);
    EXPECT_EQ(InstanceIDMap::Lookup(-12), gameObject);

    // Abstract, unregistered and out-of-range classes give null and use no ID.
    EXPECT_EQ(Object::Produce(9, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    // 57 lies between valid IDs but has no row in the class table, while 9 above is the abstract
    // GameManager.
    EXPECT_EQ(Object::Produce(57, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::Produce(5000, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    // Directly after -12: had any of the three failed calls used up an ID, this one would be
    // lower.
    EXPECT_EQ(NewGameObject()->GetInstanceID(), -14);
}

TEST_F(ObjectTest, ProduceWithAGivenIDHonoursTheCreationMode)
{
    Object* registered = Object::Produce(1, 400, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(InstanceIDMap::Lookup(400), registered);
    EXPECT_EQ(registered->GetCachedClassID(), 1);

    // In this mode the object already has its ID and class but cannot be found by ID until
    // RegisterInstanceID is called.
    Object* later = Object::Produce(1, 402, kMemBaseObject, kCreateObjectFromNonMainThread);
    EXPECT_EQ(later->GetInstanceID(), 402);
    EXPECT_EQ(later->GetCachedClassID(), 1);
    EXPECT_EQ(InstanceIDMap::Lookup(402), nullptr);
    Object::RegisterInstanceID(later);
    EXPECT_EQ(InstanceIDMap::Lookup(402), later);

    // Made off the main thread without an ID: it stays out of the map, takes no run-time ID
    // (the next one below is still -12) and gets one on the main thread.
    const size_t mapped = InstanceIDMap::Size();
    Object* unnamed = Object::Produce(1, 0, kMemBaseObject, kCreateObjectFromNonMainThread);
    EXPECT_EQ(unnamed->GetInstanceID(), 0);
    EXPECT_EQ(unnamed->GetCachedClassID(), 1);
    // The object's ID is 0, so there is nothing to look up; an unchanged map size shows that it
    // was not added.
    EXPECT_EQ(InstanceIDMap::Size(), mapped);

    // The NoLock mode is for callers that already hold the object lock, so the lock is taken
    // around the call.
    LockObjectMap();
    Object* underLock = Object::Produce(1, 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    UnlockObjectMap();
    EXPECT_EQ(underLock->GetInstanceID(), -12);
    EXPECT_EQ(InstanceIDMap::Lookup(-12), underLock);
    Object::AssignNewInstanceID(unnamed);
    EXPECT_EQ(unnamed->GetInstanceID(), -14);
    EXPECT_EQ(InstanceIDMap::Lookup(-14), unnamed);
}

TEST_F(ObjectTest, ConstructionStoresTheLabelAndClearsEverythingElse)
{
    alignas(16) unsigned char memory[sizeof(EditorExtension)];
    // With each byte set to 0xFF first, a field that the constructor forgot to write would show up
    // as non-zero below.
    std::memset(memory, 0xFF, sizeof(memory));
    Object* object = new (memory) EditorExtension(kMemBaseObject);
    uint32_t flags = object->GetFlagsWord();
    // The low 13 bits hold the memory label, here 39. Bit 13 is checked on its own further down,
    // and bits 14 to 19 must be clear.
    EXPECT_EQ(flags & 0x1FFF, 39u);
    EXPECT_EQ((flags >> 14) & 0x3F, 0u);
    EXPECT_EQ(flags >> 20, 0u);  // set when the object is registered
    // Bit 13 records whether the label's allocator keeps a header before its blocks.
    bool tracked = GetMemoryManager().GetAllocator(kMemBaseObject)->GetTrackedBlock(memory) != nullptr;
    EXPECT_EQ(object->IsTrackedBlock(), tracked);
    EXPECT_EQ(object->GetInstanceID(), 0);
    EXPECT_EQ(object->GetCachedScriptingObject(), nullptr);
    // The storage is the local array, so only the destructor runs and no memory is freed.
    object->~Object();
}

TEST_F(ObjectTest, HideFlagsAndPersistentBitLiveInTheirOwnBits)
{
    Object* object = NewGameObject();
    // 0x1F has five bits set but the field holds four. The fifth must be dropped, not spill into a
    // neighbouring bit, and so 0xF comes back.
    object->SetHideFlags(0x1F);
    EXPECT_EQ(object->GetHideFlags(), 0xF);
    object->SetIsPersistent(true);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
    EXPECT_EQ(object->GetCachedClassID(), 1);
    object->SetHideFlags(0);
    object->SetIsPersistent(false);
    // The mask covers bits 13 to 19. With the hide flags and the persistent bit cleared, only the
    // tracked-block bit, 0x2000, may be left, and it must have survived the writes around it.
    EXPECT_EQ(object->GetFlagsWord() & 0x000FE000u, object->IsTrackedBlock() ? 0x2000u : 0u);
}

TEST_F(ObjectTest, DestructionTellsListenersNewestFirstWhileTheObjectIsStillMapped)
{
    s_Heard.clear();
    Object* object = NewGameObject();
    int32_t instanceID = object->GetInstanceID();
    // User data is a plain void pointer, hence the cast; the listener only reads the text.
    object->AddEventCallback(Listener<0>, const_cast<char*>("older"));
    object->AddEventCallback(Listener<1>, const_cast<char*>("newer"));
    FakeWrapper wrapper{instanceID, object};
    // The three hooks make a handle for a wrapper, free a handle, and clear the wrapper's native
    // pointer. The test follows all three through one destruction.
    SetScriptingObjectHooks(ScriptingObjectHooks{
        [](void*) { return s_NextHandle++; }, [](uint32_t handle) { s_FreedHandles.push_back(handle); },
        [](void* managed) { static_cast<FakeWrapper*>(managed)->nativeObject = nullptr; }});
    s_FreedHandles.clear();
    object->SetCachedScriptingObject(&wrapper);
    uint32_t handle = object->GetGCHandle();
    EXPECT_NE(handle, 0u);

    DestroySingleObject(object);

    // An assertion, because the two entries are indexed next.
    ASSERT_EQ(s_Heard.size(), 2u);
    EXPECT_EQ(s_Heard[0].name, "newer");
    EXPECT_EQ(s_Heard[1].name, "older");
    for (const Heard& heard : s_Heard)
    {
        EXPECT_EQ(heard.eventCode, kObjectWillBeDeletedEvent);
        EXPECT_TRUE(heard.stillMapped);
    }
    EXPECT_EQ(InstanceIDMap::Lookup(instanceID), nullptr);
    // The scripting side must not be left with a pointer to the destroyed object.
    EXPECT_EQ(wrapper.nativeObject, nullptr);
    // Exactly one entry: the handle is freed once, and it is the one given out above.
    EXPECT_EQ(s_FreedHandles, std::vector<uint32_t>{handle});
}

TEST_F(ObjectTest, CallbackListOperations)
{
    s_Heard.clear();
    Object* object = NewGameObject();
    char first[] = "first";
    char second[] = "second";
    object->AddEventCallback(Listener<0>, first);
    object->AddEventCallback(RemovesItself, nullptr);
    object->AddEventCallback(Listener<0>, second);
    EXPECT_TRUE(object->HasEventCallback(Listener<0>, first));
    // The function and the user data must both match: this data was added with Listener<0>, not
    // Listener<1>.
    EXPECT_FALSE(object->HasEventCallback(Listener<1>, first));

    // The walk goes on past a callback that removes its own node.
    object->InvokeEventCallbacks(1);
    // The newest callback is called first, so the order is second, self-removing, first. The last
    // one is heard only if the walk took its next node before the current one was removed.
    ASSERT_EQ(s_Heard.size(), 3u);
    EXPECT_EQ(s_Heard[0].name, "second");
    EXPECT_EQ(s_Heard[1].name, "self-removing");
    EXPECT_EQ(s_Heard[2].name, "first");
    EXPECT_FALSE(object->HasEventCallback(RemovesItself, nullptr));

    // Removing removes one matching node; removing what is absent does nothing.
    object->RemoveEventCallback(Listener<0>, first);
    object->RemoveEventCallback(Listener<0>, first);
    EXPECT_FALSE(object->HasEventCallback(Listener<0>, first));
    // Both nodes use the same function, so this shows that removal also compared the user data.
    EXPECT_TRUE(object->HasEventCallback(Listener<0>, second));
}

TEST_F(ObjectTest, DestroyingNullOrAnObjectWhoseIDWasTakenLeavesOtherEntriesAlone)
{
    // Destroying null must simply do nothing.
    DestroySingleObject(nullptr);

    Object* owner = Object::Produce(1, 500, kMemBaseObject, kCreateObjectDefault);
    // Inserting under a taken ID keeps the first object; destroying the second must not unmap it.
    Object* duplicate = Object::Produce(1, 500, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(InstanceIDMap::Lookup(500), owner);
    // Both objects carry ID 500, so the entry may only be removed if it points to the object being
    // destroyed.
    DestroySingleObject(duplicate);
    EXPECT_EQ(InstanceIDMap::Lookup(500), owner);
}

TEST_F(ObjectTest, NothingIsLoadedUnderTheObjectLockAndTheSameReferenceLoadsAfterIt)
{
    // The persistent manager's locks come before the object lock: a load asked for under it (by a
    // destructor telling its users, say) would take them in the wrong order.
    FakePersistentManager manager;
    // Each entry is a path ID and a class ID: object 1 of the file is a GameObject.
    manager.AddFile("mainData", {{1, 1}});
    int32_t fileID = manager.InstanceIDForPathAndLocalID("mainData", 1);
    EXPECT_FALSE(IsObjectMapLockedHere());
    LockObjectMap();
    // Taken twice on purpose. The lock nests on one thread, so after the first unlock it is still
    // held and the next load must be refused as well.
    LockObjectMap();
    EXPECT_TRUE(IsObjectMapLockedHere());
    EXPECT_EQ(static_cast<Object*>(PPtr<Object>(fileID)), nullptr);
    UnlockObjectMap();
    EXPECT_EQ(LoadObjectByInstanceID(fileID), nullptr);
    // Starts as true, so the check below passes only if the other thread ran and saw that the lock
    // was not its own.
    bool lockedOnAnotherThread = true;
    std::thread([&] { lockedOnAnotherThread = IsObjectMapLockedHere(); }).join();
    EXPECT_FALSE(lockedOnAnotherThread);
    UnlockObjectMap();
    EXPECT_FALSE(IsObjectMapLockedHere());
    // Both refusals came before the manager was asked, not from a load that failed.
    EXPECT_TRUE(manager.loadRequests.empty());

    // The same ID loads now, so the earlier refusal was not remembered.
    Object* loaded = PPtr<Object>(fileID);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(manager.loadRequests, std::vector<int32_t>{fileID});
    // Destroyed while the manager is still in place, since destroying a persistent object calls
    // it.
    DestroySingleObject(loaded);
}

TEST_F(ObjectTest, ResolutionAsksThePersistentManagerOnlyForPositiveIDs)
{
    FakePersistentManager manager;
    manager.AddFile("mainData", {{1, 1}});
    int32_t fileID = manager.InstanceIDForPathAndLocalID("mainData", 1);

    EXPECT_EQ(static_cast<Object*>(PPtr<Object>(0)), nullptr);
    EXPECT_EQ(static_cast<Object*>(PPtr<Object>(-40)), nullptr);
    // Negative IDs belong to run-time objects, which no file can supply, so an unmapped one is
    // null at once.
    EXPECT_EQ(LoadObjectByInstanceID(-40), nullptr);
    EXPECT_TRUE(manager.loadRequests.empty());

    Object* loaded = PPtr<Object>(fileID);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), fileID);
    EXPECT_EQ(manager.loadRequests, std::vector<int32_t>{fileID});
    // Now mapped: no second load.
    EXPECT_EQ(static_cast<Object*>(PPtr<Object>(fileID)), loaded);
    EXPECT_EQ(manager.loadRequests.size(), 1u);

    EXPECT_TRUE(IsObjectAvailable(fileID));
    EXPECT_FALSE(IsObjectAvailable(0));
    // This is the next ID the manager would give out, but it has not done so and knows no object
    // for it.
    EXPECT_FALSE(IsObjectAvailable(fileID + 2));

    // Destroying a persistent object unties it from its file first.
    DestroySingleObject(loaded);
    ASSERT_EQ(manager.unpersistRequests.size(), 1u);
    EXPECT_EQ(manager.unpersistRequests[0], std::make_pair(fileID, 1));
}

TEST_F(ObjectTest, TypedReferencesRefuseObjectsOfAnotherClass)
{
    Object* gameObject = NewGameObject();
    PPtr<EditorExtension> asBase(gameObject->GetInstanceID());
    // GameObject's base in the class table is EditorExtension, so a reference to the base type
    // accepts it.
    EXPECT_EQ(static_cast<EditorExtension*>(asBase), gameObject);
    // Class 1 is not a NamedObject: a reference from a damaged file must not cast it to one.
    PPtr<NamedObject> asAsset(gameObject->GetInstanceID());
    EXPECT_EQ(static_cast<NamedObject*>(asAsset), nullptr);
}

TEST_F(ObjectTest, OtherThreadsResolveUnderTheLockAndReadThroughTheManager)
{
    FakePersistentManager manager;
    manager.AddFile("level0", {{7, 1}});
    int32_t fileID = manager.InstanceIDForPathAndLocalID("level0", 7);
    Object* runTime = NewGameObject();

    Object* foundRunTime = nullptr;
    // Starts as a non-null value that is never dereferenced, so the null expected below can only
    // come from the lookup.
    Object* foundMissing = reinterpret_cast<Object*>(1);
    Object* read = nullptr;
    std::thread loader([&] {
        foundRunTime = FindOrLoadObjectThreadSafe(runTime->GetInstanceID());
        foundMissing = FindOrLoadObjectThreadSafe(-1234);
        // Off the main thread a missing file object goes through LoadObjectOnLoadingThread, so the
        // request shows up in readRequests and loadRequests stays empty.
        read = FindOrLoadObjectThreadSafe(fileID);
    });
    // The thread writes to locals of this test, so it must be joined before they are read.
    loader.join();

    EXPECT_EQ(foundRunTime, runTime);
    EXPECT_EQ(foundMissing, nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(manager.readRequests, std::vector<int32_t>{fileID});
    EXPECT_TRUE(manager.loadRequests.empty());
    // The threaded load put the object in the map, so the main thread now finds that same object.
    EXPECT_EQ(FindOrLoadObjectThreadSafe(fileID), read);
}

TEST_F(ObjectTest, FilterLoadedInstanceIDsClearsTheMappedOnes)
{
    Object* object = NewGameObject();
    int32_t ids[] = {object->GetInstanceID(), -999, 42};
    // Works in place: an ID whose object is mapped becomes 0, and the others keep their value and
    // position.
    FilterLoadedInstanceIDs(ids, 3);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], -999);
    EXPECT_EQ(ids[2], 42);
}
