// Script assets and the scripting manager as stored objects: full names, the cache bit of the
// after-load mode, and what their transfers keep.
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Objects/TransferUtility.h"

// Checks what script assets and the manager hold by changing or serialising them and reading the
// state back. NewScript gives a script of a fixture class; Init then replaces its names, while
// AwakeAfterLoad decides whether the cached class is looked up again. The transfer tests write an
// object to a byte vector, read it into a fresh or emptied object and compare the two. The manager
// test runs on the shared fixture manager, so later tests depend on the read restoring it.
typedef ScriptComponentTest MonoScriptTest;

TEST_F(MonoScriptTest, FullNameHasTheNamespaceWhenThereIsOne)
{
    MonoScript* script = NewScript("TraceScript");
    script->Init("", "Player", "Game", "Game.dll", false);
    EXPECT_EQ("Game.Player", std::string(script->GetScriptFullClassName().c_str()));
    script->Init("", "Player", "", "Game.dll", false);
    EXPECT_EQ("Player", std::string(script->GetScriptFullClassName().c_str()));
}

TEST_F(MonoScriptTest, AfterLoadRebuildsTheCacheUnlessModeBitTwoIsSet)
{
    MonoScript* script = NewScript("TraceScript");
    ASSERT_NE(nullptr, script->GetClass());
    EXPECT_EQ(kScriptKindMonoBehaviour, script->GetScriptKind());
    script->Init("", "DerivedTraceScript", "MonoTestFixtures", "MonoTestFixtures.dll", false);
    // Taken after Init, so both comparisons below measure the after-load step alone, whatever Init
    // itself does to the cache.
    MonoScriptCache* old = script->GetScriptCache();
    script->AwakeAfterLoad(kDidLoadThreadedAwakeFromLoad);
    EXPECT_EQ(old, script->GetScriptCache());
    script->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_NE(old, script->GetScriptCache());
    EXPECT_STREQ("DerivedTraceScript", GetScriptingClassName(script->GetClass()));
}

TEST_F(MonoScriptTest, AScriptKeepsItsNamesAndOrderThroughItsTransfer)
{
    MonoScript* source = NewScript("TraceScript", 7);
    source->SetName("Trace");
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*source, bytes);
    MonoScript* copy = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromVector(*copy, bytes);
    // Mode 1: read on the main thread (mode 3 leaves the cache to the loading thread's step).
    copy->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_STREQ("Trace", copy->GetName());
    EXPECT_EQ(7, copy->GetExecutionOrder());
    EXPECT_EQ("TraceScript", std::string(copy->GetScriptClassName().c_str()));
    EXPECT_EQ("MonoTestFixtures.dll", std::string(copy->GetAssemblyName().c_str()));
    // An equal class pointer shows that the copy resolved its names to the same loaded class,
    // beyond merely storing equal strings.
    EXPECT_EQ(source->GetClass(), copy->GetClass());
}

TEST_F(MonoScriptTest, TheManagerKeepsItsScriptsAndAssemblyNamesThroughItsTransfer)
{
    MonoManager& manager = GetFixtureMonoManager();
    MonoScript* script = NewScript("TraceScript");
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(manager, bytes);
    // These are copies, not references: the live containers are emptied before the read, and a
    // reference would then compare the manager with itself.
    const std::vector<EngineString> names = manager.GetAssemblyNames();
    const std::set<int> scripts = manager.GetScripts();
    EXPECT_EQ(1u, scripts.count(script->GetInstanceID()));

    manager.SetAssemblyNames({});
    manager.GetScripts().clear();
    ReadObjectFromVector(manager, bytes);
    EXPECT_EQ(names, manager.GetAssemblyNames());
    EXPECT_EQ(scripts, manager.GetScripts());
    EXPECT_EQ(MonoManager::kClassID, manager.GetClassID());
}
