// The scripting manager's tables: native class IDs to managed classes and back, the shared
// script caches and the script-asset lookups.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "MonoTestEnvironment.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptCacheBase.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ScriptingObjectHooks.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {

// Checks MonoManager against a fake list of engine classes and later against the real class
// registry. Each fixture test borrows one shared manager, installs a fresh FakeScriptingEngine and
// calls BuildClassIDTable itself when it needs the table, since lookups read what the last build
// left. Anything left in that manager reaches later tests, so table, caches and script IDs are put
// back at the end. Tests of a missing Object class or of a manager's end build their own manager
// in an empty folder. The remaining tests cover the runtime below: assembly paths, thread
// attachment, wrapper hooks and refused starts.
class ScriptingManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = &GetFixtureMonoManager();
        engine.reset(new FakeScriptingEngine());
        engine->classes = {
            {0, {"Object", 0}},
            {2, {"FixtureComponent", 0}},
            {8, {"FixtureBehaviour", 2}},
            {9, {"FixtureSubBehaviour", 8}},  // no managed class: its base stands in
            {28, {"FixtureTexture", 0}},
            {40, {"Unmanaged", 41}},  // no managed class up the chain: Object stands in
            {41, {"AlsoUnmanaged", 0}},
        };
    }
    void TearDown() override
    {
        // The fake goes before the rebuild; the other way round, the shared manager would keep a
        // table made from the fake's classes.
        engine.reset();
        manager->BuildClassIDTable();
    }

    MonoManager* manager = nullptr;
    std::unique_ptr<FakeScriptingEngine> engine;
};

TEST_F(ScriptingManagerTest, EveryEngineClassMapsToItsOwnOrItsNearestAncestorsClass)
{
    manager->BuildClassIDTable();
    MonoClass* object = GetFixtureClass("Object", true);
    MonoClass* component = GetFixtureClass("FixtureComponent", true);
    MonoClass* behaviour = GetFixtureClass("FixtureBehaviour", true);
    MonoClass* texture = GetFixtureClass("FixtureTexture", true);
    // The table is indexed by class ID, so its size is the highest ID plus one, 41 + 1, however
    // few classes are registered.
    EXPECT_EQ(42, manager->GetClassIDTableSize());
    EXPECT_EQ(object, manager->GetClassForClassID(0));
    EXPECT_EQ(component, manager->GetClassForClassID(2));
    EXPECT_EQ(behaviour, manager->GetClassForClassID(8));
    EXPECT_EQ(behaviour, manager->GetClassForClassID(9));
    EXPECT_EQ(texture, manager->GetClassForClassID(28));
    EXPECT_EQ(object, manager->GetClassForClassID(40));
    EXPECT_EQ(nullptr, manager->GetClassForClassID(5));
    EXPECT_EQ(nullptr, manager->GetClassForClassID(42));
    EXPECT_EQ(nullptr, manager->GetClassForClassID(-1));

    EXPECT_EQ(8, manager->GetClassIDForClass(behaviour));
    EXPECT_EQ(28, manager->GetClassIDForClass(texture));
    EXPECT_EQ(0, manager->GetClassIDForClass(object));
    // A class derived from the engine's Object but named after no engine class, and a class
    // named like an engine class outside the engine's hierarchy, have no class ID.
    EXPECT_EQ(-1, manager->GetClassIDForClass(GetFixtureClass("UnlistedEngineObject")));
    EXPECT_EQ(-1, manager->GetClassIDForClass(GetFixtureClass("FixtureTexture")));
}

TEST_F(ScriptingManagerTest, WrappersAreMadeFromTheClassIDTableWithoutConstructors)
{
    manager->BuildClassIDTable();
    MonoObject* wrapper = CreateManagedWrapperForClassID(9);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(GetFixtureClass("FixtureBehaviour", true), mono_object_get_class(wrapper));
    EXPECT_EQ(nullptr, CreateManagedWrapperForClassID(5));
    EXPECT_EQ(nullptr, CreateManagedWrapperForClassID(1000));
}

TEST_F(ScriptingManagerTest, WithoutAnEngineObjectClassTheTableHoldsOnlyNulls)
{
    TemporaryDataFolder empty;
    CurrentDirectoryScope directory(empty.Path());
    MonoManager bare;
    ConsoleCapture console;
    bare.BuildClassIDTable();
    EXPECT_EQ(42, bare.GetClassIDTableSize());
    for (int classID = 0; classID < 42; ++classID)
        EXPECT_EQ(nullptr, bare.GetClassForClassID(classID)) << classID;
}

// Reports its own end through a counter that the test owns. Destroy deletes the object, so it has
// to be made with new, and the counter has to outlive it.
class CountedCache : public ScriptCacheBase {
public:
    CountedCache(uint32_t key, const char* name, int* destroyed) : ScriptCacheBase(key, name), m_Destroyed(destroyed) {}

protected:
    void Destroy() override
    {
        // Count first: m_Destroyed is a member and cannot be read after the delete.
        ++*m_Destroyed;
        delete this;
    }

private:
    int* m_Destroyed;
};

TEST_F(ScriptingManagerTest, ScriptCachesAreSharedPerKeyAndClassName)
{
    int destroyed = 0;
    CountedCache* first = new CountedCache(7, "Game.Player", &destroyed);
    CountedCache* second = new CountedCache(7, "Game.Player", &destroyed);
    CountedCache* colliding = new CountedCache(7, "Other.Enemy", &destroyed);
    // A new cache carries one reference, which the table takes over if the key and name are free.
    // The second cache finds its pair taken, so it is not stored and its reference stays with the
    // test, whose Release destroys it. The third shares only the key 7 and gets an entry of its
    // own.
    manager->RegisterScriptCache(first);
    manager->RegisterScriptCache(second);
    manager->RegisterScriptCache(colliding);
    EXPECT_EQ(first, manager->FindScriptCache(7, "Game.Player"));
    EXPECT_EQ(colliding, manager->FindScriptCache(7, "Other.Enemy"));
    EXPECT_EQ(nullptr, manager->FindScriptCache(8, "Game.Player"));
    second->Release();
    EXPECT_EQ(1, destroyed);

    // A cache still referenced from outside stays registered.
    first->Retain();
    // After the Retain the count is 2, so this call leaves both the entry and the table's
    // reference alone. Once the test's Release brings it back to 1, the same call removes and
    // destroys the cache.
    manager->ReleaseScriptCache(7, "Game.Player");
    EXPECT_EQ(first, manager->FindScriptCache(7, "Game.Player"));
    first->Release();
    manager->ReleaseScriptCache(7, "Game.Player");
    EXPECT_EQ(nullptr, manager->FindScriptCache(7, "Game.Player"));
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(colliding, manager->FindScriptCache(7, "Other.Enemy"));
    manager->ReleaseScriptCache(7, "Other.Enemy");
    EXPECT_EQ(3, destroyed);
}

TEST_F(ScriptingManagerTest, AManagerThatGoesDropsItsTablesReferences)
{
    int destroyed = 0;
    CountedCache* used = new CountedCache(4, "Game.Used", &destroyed);
    {
        TemporaryDataFolder empty;
        CurrentDirectoryScope directory(empty.Path());
        ConsoleCapture console;
        MonoManager bare;
        bare.RegisterScriptCache(new CountedCache(3, "Game.TableOnly", &destroyed));
        bare.RegisterScriptCache(used);
        // This cache now has two references, the table's and one standing for a script. The
        // manager's end takes one from each cache: 1 to 0 for the other, 2 to 1 here.
        used->Retain();
    }
    // Only the table held the first; the second is still a script's.
    EXPECT_EQ(1, destroyed);
    used->Release();
    EXPECT_EQ(2, destroyed);
}

TEST_F(ScriptingManagerTest, ScriptAssetLookupsWalkInInstanceIDOrderAndDropLostAssets)
{
    MonoClass* derived = GetFixtureClass("DerivedScript");
    engine->scriptAssets[10] = {"Player", nullptr};
    engine->scriptAssets[4] = {"Player", derived};
    engine->scriptAssets[6] = {"Enemy", nullptr};
    // Registered highest first, so the answer 4 for Player shows a walk by ascending ID; in order
    // of registration it would be 10.
    for (int instanceID : {10, 6, 4, 2})
        manager->RegisterMonoScript(instanceID);
    // 2 has no asset any more: the first walk past it drops it.
    EXPECT_EQ(4, manager->FindMonoScriptByClassName("Player"));
    EXPECT_EQ(0u, manager->GetScripts().count(2));
    EXPECT_EQ(6, manager->FindMonoScriptByClassName("Enemy"));
    EXPECT_EQ(0, manager->FindMonoScriptByClassName("player"));
    EXPECT_EQ(4, manager->FindMonoScriptForClass(derived));
    // Assets 10 and 6 have a null class themselves, and a null argument must still not match them.
    EXPECT_EQ(0, manager->FindMonoScriptForClass(nullptr));
    engine->scriptAssets.erase(4);
    // The walk meets 4 first, finds its asset gone, drops the ID and goes on to 10.
    EXPECT_EQ(10, manager->FindMonoScriptByClassName("Player"));
    EXPECT_EQ(0u, manager->GetScripts().count(4));
    manager->GetScripts().clear();
}

TEST(ScriptingRuntime, PlatformAssembliesAreThoseInTheAssemblyFolders)
{
    StartTestScriptingRuntime();
    ConsoleCapture console;
    const EngineString managed = GetTestManagedFolder();
    EXPECT_TRUE(IsPlatformAssembly((managed + "/System.dll").c_str()));
    EXPECT_TRUE(console.Contains("Platform assembly: " + managed + "/System.dll (this message is harmless)\n"));
    // Only a file directly in an assembly folder counts, so the same name one folder deeper, or
    // with no folder, is refused.
    EXPECT_FALSE(IsPlatformAssembly((managed + "/sub/System.dll").c_str()));
    EXPECT_FALSE(IsPlatformAssembly("System.dll"));
    EXPECT_TRUE(console.Contains("Non platform assembly: System.dll (this message is harmless)\n"));
    std::string windows = managed;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    EXPECT_TRUE(IsPlatformAssembly((windows + "\\mscorlib.dll").c_str()));
}

TEST(ScriptingRuntime, OnlyTheMainThreadIsAttachedUntilAnotherAttaches)
{
    StartTestScriptingRuntime();
    EXPECT_TRUE(IsCurrentThreadAttachedToScripting());
    // Starts as true so that the check fails if the thread stores no answer; join ends the write
    // before the read.
    bool attachedElsewhere = true;
    std::thread([&] { attachedElsewhere = IsCurrentThreadAttachedToScripting(); }).join();
    EXPECT_FALSE(attachedElsewhere);
}

}

namespace {

TEST(ScriptingObjectModel, TheClassTableFollowsTheRegisteredEngineClasses)
{
    MonoManager& manager = GetFixtureMonoManager();
    ResetClassRegistryForTests();
    AddClassRegistrationHook(GlobalGameManager::kClassID, RegisterClass_GlobalGameManager, nullptr, nullptr, nullptr);
    Object::InitializeAllClasses();
    manager.BuildClassIDTable();
    MonoClass* object = GetFixtureClass("Object", true);
    EXPECT_EQ(GameManager::kClassID + 1, manager.GetClassIDTableSize());
    EXPECT_EQ(object, manager.GetClassForClassID(Object::kClassID));
    // The managers have no managed class of their own: Object stands in, without a reverse entry.
    EXPECT_EQ(object, manager.GetClassForClassID(GameManager::kClassID));
    EXPECT_EQ(object, manager.GetClassForClassID(GlobalGameManager::kClassID));
    EXPECT_EQ(nullptr, manager.GetClassForClassID(1));
    EXPECT_EQ(Object::kClassID, manager.GetClassIDForClass(object));
    // The registry is emptied before the rebuild, so the shared manager keeps no entries for these
    // classes.
    ResetClassRegistryForTests();
    manager.BuildClassIDTable();
}

}

namespace {

TEST(ScriptingObjectModel, WrapperHooksPinAndClearTheNativePointer)
{
    GetFixtureMonoManager();
    const ScriptingObjectHooks& hooks = GetScriptingObjectHooks();
    ASSERT_NE(nullptr, hooks.newPinnedHandle);
    MonoObject* wrapper = NewScriptingObject(GetFixtureClass("FixtureComponent", true));
    MonoClassField* nativeField = mono_class_get_field_from_name(mono_object_get_class(wrapper), "m_NativeObject");
    ASSERT_NE(nullptr, nativeField);
    static int nativeObject;
    void* native = &nativeObject;
    mono_field_set_value(wrapper, nativeField, &native);
    uint32_t handle = hooks.newPinnedHandle(wrapper);
    EXPECT_EQ(wrapper, mono_gchandle_get_target(handle));
    hooks.clearNativePointer(wrapper);
    // native still holds the old address, so a null after this read can only come from the cleared
    // field.
    mono_field_get_value(wrapper, nativeField, &native);
    EXPECT_EQ(nullptr, native);
    hooks.freeHandle(handle);
}

}

namespace {

TEST(ScriptingRuntime, AStartWithoutTheCoreLibraryOrASecondStartIsRefused)
{
    StartTestScriptingRuntime();
    TemporaryDataFolder empty;
    const EngineString folder = JoinPath(empty.Path(), "Managed");
    ConsoleCapture console;
    // The runtime is already running, yet the message names the missing library, so the folders
    // are checked before the running state.
    EXPECT_FALSE(InitializeScriptingRuntime({folder}, folder));
    EXPECT_TRUE(console.Contains("core library mscorlib.dll is in none of the assembly folders"));
    EXPECT_FALSE(InitializeScriptingRuntime({GetTestManagedFolder()}, GetTestManagedFolder()));
    EXPECT_TRUE(IsScriptingRuntimeRunning());
}

}
