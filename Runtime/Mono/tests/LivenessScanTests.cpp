// Liveness scan on a managed fixture graph: statics, object and value-type fields, a large
// array, cycles, strings and enums, one report per object per state, and exact hits; classes
// that cannot load are passed over.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/LivenessScan.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/UnusedAssetScriptingMono.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Objects/UnusedAssets/GarbageCollectSharedAssets.h"
#include "Runtime/Objects/UnusedAssets/UnusedAssetScripting.h"

namespace {

struct Reported {
    std::vector<void*> words;
    std::vector<int> batchSizes;
};

void Collect(void** found, int count, void* userData)
{
    Reported& reported = *static_cast<Reported*>(userData);
    reported.words.insert(reported.words.end(), found, found + count);
    reported.batchSizes.push_back(count);
}

int TargetID(void* word)
{
    MonoObject* object = reinterpret_cast<MonoObject*>(reinterpret_cast<uintptr_t>(word) & ~uintptr_t(1));
    MonoClass* klass = mono_object_get_class(object);
    int id = -1;
    mono_field_get_value(object, mono_class_get_field_from_name(klass, "id"), &id);
    return id;
}

class LivenessScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartTestScriptingRuntime();
        GetFixtureMonoManager();
        // Wrapper classes flagged by earlier work in the process (a GUI style's, whose objects
        // the GUI's statics hold) would be reported beside the fixture's targets.
        ClearWrapperClassFlags();
        target = static_cast<MonoClass*>(GetFixtureClass("LivenessTarget"));
        roots = GetFixtureClass("LivenessRoots");
        ASSERT_NE(target, nullptr);
        ASSERT_NE(roots, nullptr);
    }
    void TearDown() override
    {
        CallStaticMethodByName(roots, "Clear");
        ClearWrapperClassFlags();
    }
    void Build(int length)
    {
        void* arguments[1] = {&length};
        CallStaticMethodByName(roots, "Build", arguments);
    }

    MonoClass* target = nullptr;
    ScriptingClassPtr roots = nullptr;
};

} // namespace

TEST_F(LivenessScanTest, StaticsReportEveryReachableTargetOnceInBatchesOf64)
{
    const int length = 100000;
    Build(length);
    Reported reported;
    LivenessState* state = liveness_state_new(target, 10, Collect, &reported);
    EXPECT_GE(state->found.capacity(), 4000u);
    EXPECT_GE(state->pending.capacity(), 1000u);

    liveness_scan_statics(state);

    std::multiset<int> ids;
    for (void* word : reported.words)
    {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(word) & 1, 0u);
        ids.insert(TargetID(word));
    }
    EXPECT_EQ(ids.size(), size_t(length) + 4);
    for (int id : {1, 2, 3, 4})
        EXPECT_EQ(ids.count(id), 1u) << id;
    EXPECT_EQ(ids.count(1000), 1u);
    EXPECT_EQ(ids.count(1000 + length - 1), 1u);
    EXPECT_EQ(ids.count(5), 0u);
    for (size_t i = 0; i + 1 < reported.batchSizes.size(); ++i)
        EXPECT_EQ(reported.batchSizes[i], 64);

    // A second scan with the same state reports only what is new.
    reported.words.clear();
    MonoObject* root = CallStaticMethodByName(roots, "MakeInstanceRoot");
    liveness_scan_from_object(root, state);
    ASSERT_EQ(reported.words.size(), 1u);
    EXPECT_EQ(TargetID(reported.words[0]), 5);
    reported.words.clear();
    liveness_scan_statics(state);
    EXPECT_TRUE(reported.words.empty());
    liveness_state_free(state);
}

// The class library's System assembly holds configuration classes whose base classes live in an
// assembly that is not shipped: the scan of statics passes over them and still finds the roots.
TEST_F(LivenessScanTest, StaticsOfAnAssemblyWithTypesThatCannotLoadArePassedOver)
{
    ASSERT_NE(nullptr, mono_domain_assembly_open(mono_domain_get(), JoinPath(GetTestManagedFolder(), "System.dll").c_str()));
    Build(3);
    Reported reported;
    LivenessState* state = liveness_state_new(target, 10, Collect, &reported);
    liveness_scan_statics(state);
    liveness_state_free(state);
    std::set<int> ids;
    for (void* word : reported.words)
        ids.insert(TargetID(word));
    EXPECT_EQ((std::set<int>{1, 2, 3, 4, 1000, 1001, 1002}), ids);
}

TEST_F(LivenessScanTest, WrapperClassFlagGivesExactHitsAndNoFilterReportsEverything)
{
    Build(3);
    MonoObject* root = CallStaticMethodByName(roots, "MakeInstanceRoot");
    SetWrapperClassFlag(root);

    Reported reported;
    LivenessState* state = liveness_state_new(target, 0, Collect, &reported);
    liveness_scan_from_object(root, state);
    int exact = 0;
    std::set<int> ids;
    for (void* word : reported.words)
    {
        if ((reinterpret_cast<uintptr_t>(word) & 1) != 0)
        {
            ++exact;
            EXPECT_EQ(reinterpret_cast<MonoObject*>(reinterpret_cast<uintptr_t>(word) & ~uintptr_t(1)), root);
        }
        else
            ids.insert(TargetID(word));
    }
    EXPECT_EQ(exact, 1);
    EXPECT_EQ(ids, (std::set<int>{1, 5}));
    liveness_state_free(state);

    // Without a filter every visited object is reported: the holder and its two targets.
    Reported all;
    LivenessState* unfiltered = liveness_state_new(nullptr, 0, Collect, &all);
    ClearWrapperClassFlags();
    liveness_scan_from_object(root, unfiltered);
    EXPECT_EQ(all.words.size(), 3u);
    liveness_state_free(unfiltered);
}

TEST_F(LivenessScanTest, CollectionReachesTheScanThroughTheInstalledScriptingSide)
{
    InstallUnusedAssetScripting();
    ASSERT_NE(GetUnusedAssetScripting(), nullptr);
    Build(2);
    MonoObject* root = CallStaticMethodByName(roots, "MakeInstanceRoot");
    RegisterAlwaysReportedClass(root);

    Reported reported;
    UnusedAssetScripting& scripting = *GetUnusedAssetScripting();
    scripting.BeginLivenessScan(10, Collect, &reported);
    scripting.ScanFromObject(root);
    scripting.EndLivenessScan();
    int exact = 0;
    for (void* word : reported.words)
        exact += (reinterpret_cast<uintptr_t>(word) & 1) != 0 ? 1 : 0;
    EXPECT_EQ(exact, 1);

    UninstallUnusedAssetScripting();
    EXPECT_EQ(GetUnusedAssetScripting(), nullptr);
}
