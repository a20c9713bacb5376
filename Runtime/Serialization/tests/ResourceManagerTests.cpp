// The resource manager's path lookups, layout, dependency preloading, and the built-in resource
// table over a default-resources file.
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Objects/GameManagerLoading.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Transfer/TypeTree.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Builds objects under chosen file paths and path IDs, writes them out, restarts, and checks what
// comes back through the managers under test. After Restart the tests find objects again by file
// and path ID with IDOf, not through the references made before it. Tests that need no file use
// made-up negative instance IDs, which the helpers compare as plain numbers. Logged text is part
// of the checked behaviour, so the scope of each capture decides which calls it covers.
class ResourceManagerTest : public PersistenceTest {
protected:
    // With a path, the manager is made as an object of that file and can be written and read back.
    // Without one, it is produced directly with instance ID 0, which is enough for lookup and
    // layout checks in memory.
    ResourceManager& MakeResourceManager(const char* path = nullptr, int32_t pathID = 0)
    {
        if (path)
            return MakeInFile<ResourceManager>(path, pathID);
        return *static_cast<ResourceManager*>(
            Object::Produce(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    // Reads only the ID stored in each reference and never resolves it, so ranges may hold IDs
    // such as -20 that have no object. Container order is kept, so a comparison with the result
    // checks order as well as content.
    static std::vector<int32_t> IDsOf(ResourceManager::range range)
    {
        std::vector<int32_t> ids;
        for (ResourceManager::iterator it = range.first; it != range.second; ++it)
            ids.push_back(it->second.GetInstanceID());
        return ids;
    }
    // How often each instance ID was awoken.
    static int AwakeCount(int32_t instanceID)
    {
        return int(std::count_if(AwakeCalls().begin(), AwakeCalls().end(),
                                 [&](const std::pair<int32_t, int>& call) { return call.first == instanceID; }));
    }
};

} // namespace

TEST_F(ResourceManagerTest, PathRangesLowerOnlyTheQuery)
{
    ResourceManager& manager = MakeResourceManager();
    ResourceContainer& container = manager.GetContainer();
    // Two entries share one key on purpose: a lookup must return both, in the order they were
    // inserted.
    container.insert({"textures/rock", PPtr<Object>(-20)});
    container.insert({"textures/rock", PPtr<Object>(-22)});
    container.insert({"textures/rocks", PPtr<Object>(-24)});
    container.insert({"Textures/Moss", PPtr<Object>(-26)});
    EXPECT_EQ((std::vector<int32_t>{-20, -22}), IDsOf(manager.GetPathRange("Textures/ROCK")));
    EXPECT_EQ((std::vector<int32_t>{-24}), IDsOf(manager.GetPathRange("textures/rocks")));
    // The query is lowered to "textures/moss", but the stored key keeps its capitals, so the entry
    // can't be reached even with its exact spelling. Keys must be in lower case when they are
    // inserted.
    EXPECT_TRUE(IDsOf(manager.GetPathRange("Textures/Moss")).empty());
    // A lookup matches whole keys. "textures" is the leading part of three keys here and still
    // finds nothing.
    EXPECT_TRUE(IDsOf(manager.GetPathRange("textures")).empty());
    // Keys are ordered byte-wise, a prefix first.
    EXPECT_EQ("Textures/Moss", container.begin()->first);
    manager.Reset();
    EXPECT_TRUE(manager.GetContainer().empty());
}

TEST_F(ResourceManagerTest, BinaryLayoutAndTypeTree)
{
    ResourceManager& manager = MakeResourceManager();
    manager.GetContainer().insert({"ab", PPtr<Object>(-30)});
    ResourceManagerDependency dependency;
    dependency.m_Object = PPtr<Object>(-30);
    dependency.m_Dependencies = {PPtr<Object>(-32)};
    manager.GetDependentAssets().push_back(dependency);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(manager, bytes);
    // Count, key "ab" with alignment, reference; count, object, count, dependency.
    const uint8_t expected[] = {1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0, 0, 0xE2, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,
                                1, 0, 0, 0, 0xE2, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0, 0xE0, 0xFF, 0xFF, 0xFF,
                                0, 0, 0, 0};
    // Numbers are little-endian and a reference takes eight bytes, the ID and then four zeros: -30
    // is E2 FF FF FF and -32 is E0 FF FF FF. The two characters of "ab" are padded with two zeros
    // to reach a four-byte boundary. That makes 20 bytes for the container and 24 for the
    // dependency record, 44 in all. A change to field order or alignment shows up here.
    EXPECT_EQ(std::vector<uint8_t>(expected, expected + sizeof(expected)), std::vector<uint8_t>(bytes.begin(), bytes.end()));

    TypeTree tree;
    GenerateTypeTree(manager, tree);
    EXPECT_EQ("ResourceManager", tree.type);
    const struct {
        const char* path;
        const char* type;
    } nodes[] = {
        {"m_Container", "map"},
        {"m_Container.Array", "Array"},
        {"m_Container.Array.data", "pair"},
        {"m_Container.Array.data.first", "string"},
        {"m_Container.Array.data.second", "PPtr<Object>"},
        {"m_DependentAssets", "vector"},
        {"m_DependentAssets.Array.data", "ResourceManager_Dependency"},
        {"m_DependentAssets.Array.data.m_Object", "PPtr<Object>"},
        {"m_DependentAssets.Array.data.m_Dependencies", "vector"},
        {"m_DependentAssets.Array.data.m_Dependencies.Array.data", "PPtr<Object>"},
    };
    for (const auto& node : nodes)
    {
        SCOPED_TRACE(node.path);
        // The assert ends the test on a path that isn't found, so the type is never read through a
        // null pointer; the trace names the path that failed.
        const TypeTree* found = FindTypeTreeNodeByPath(tree, node.path);
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(node.type, found->type);
    }
    // The align flag sits on the key's string node and matches the two padding bytes after "ab" in
    // the layout above. The loop has already asserted that this path exists, so the result is used
    // without another check.
    EXPECT_NE(0u, FindTypeTreeNodeByPath(tree, "m_Container.Array.data.first")->metaFlags & kMetaAlignBytes);
}

TEST_F(ResourceManagerTest, ReadingSortsTheDependenciesAndRemappingVisitsEveryReference)
{
    ResourceManager& manager = MakeResourceManager("mainData", 1);
    TestTexture& late = MakeInFile<TestTexture>("sharedassets0.assets", 5);
    TestTexture& early = MakeInFile<TestTexture>("sharedassets0.assets", 3);
    manager.GetContainer().insert({"late", PPtr<Object>(&late)});
    ResourceManagerDependency first;
    first.m_Object = PPtr<Object>(&late);
    first.m_Dependencies = {PPtr<Object>(&early)};
    ResourceManagerDependency second;
    second.m_Object = PPtr<Object>(&early);
    // The record for the object with the higher ID is stored first, so finding the records in the
    // opposite order after loading shows that reading sorted them by the instance ID of their
    // object.
    manager.GetDependentAssets() = {first, second};
    ASSERT_TRUE(Write("mainData", {&manager}));
    ASSERT_TRUE(Write("sharedassets0.assets", {&late, &early}));
    Restart();
    // The object written second gets the lower instance ID.
    const int32_t earlyID = IDOf("sharedassets0.assets", 3);
    const int32_t lateID = IDOf("sharedassets0.assets", 5);
    ResourceManager* loaded = PPtr<ResourceManager>(IDOf("mainData", 1));
    ASSERT_NE(nullptr, loaded);
    ASSERT_EQ(2u, loaded->GetDependentAssets().size());
    EXPECT_EQ(earlyID, loaded->GetDependentAssets()[0].m_Object.GetInstanceID());
    EXPECT_EQ(lateID, loaded->GetDependentAssets()[1].m_Object.GetInstanceID());
    EXPECT_EQ((std::vector<int32_t>{lateID}), IDsOf(loaded->GetPathRange("LATE")));

    // Returns each ID unchanged, so the remap leaves the references as they were and the list
    // shows just which ones were visited, and in what order.
    struct Collector : GenerateIDFunctor {
        int32_t GenerateInstanceID(int32_t id, uint32_t) override
        {
            seen.push_back(id);
            return id;
        }
        std::vector<int32_t> seen;
    } collector;
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&collector);
    loaded->TransferRemapPPtrs(remap);
    // The container's reference comes first, then the records in their sorted order, each giving
    // its object before its dependencies: late from the container, early with no dependencies,
    // then late followed by early.
    EXPECT_EQ((std::vector<int32_t>{lateID, earlyID, lateID, earlyID}), collector.seen);
}

TEST_F(ResourceManagerTest, PreloadingFollowsDependenciesThroughCyclesOnce)
{
    ResourceManager& manager = MakeResourceManager("mainData", 1);
    TestTexture& a = MakeInFile<TestTexture>("sharedassets0.assets", 1);
    TestTexture& b = MakeInFile<TestTexture>("sharedassets0.assets", 2);
    TestTexture& c = MakeInFile<TestTexture>("sharedassets0.assets", 3);
    TestTexture& unrelated = MakeInFile<TestTexture>("sharedassets0.assets", 4);
    ResourceManagerDependency ofA{PPtr<Object>(&a), {PPtr<Object>(&b)}};
    // The records form a cycle, a to b and back to a. c is reached only through b, so finding it
    // loaded proves that dependencies of dependencies are followed. No object is made for -999,
    // and the preload has to get past it.
    ResourceManagerDependency ofB{PPtr<Object>(&b), {PPtr<Object>(&a), PPtr<Object>(&c), PPtr<Object>(-999)}};
    manager.GetDependentAssets() = {ofA, ofB};
    ASSERT_TRUE(Write("mainData", {&manager}));
    ASSERT_TRUE(Write("sharedassets0.assets", {&a, &b, &c, &unrelated}));
    Restart();
    ResourceManager* loaded = PPtr<ResourceManager>(IDOf("mainData", 1));
    ASSERT_NE(nullptr, loaded);
    const int32_t aID = IDOf("sharedassets0.assets", 1);
    // Taking the ID loads nothing by itself, so whatever the map holds afterwards was brought in
    // by this call.
    loaded->PreloadDependencies(aID);
    for (int32_t pathID : {1, 2, 3})
    {
        SCOPED_TRACE(pathID);
        // The map only reports objects already in memory, whereas resolving a PPtr would load the
        // object and make the check pass by itself. The awake count of 1 shows that the cycle did
        // not load or awaken an object twice.
        EXPECT_NE(nullptr, InstanceIDMap::Lookup(IDOf("sharedassets0.assets", pathID)));
        EXPECT_EQ(1, AwakeCount(IDOf("sharedassets0.assets", pathID)));
    }
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(IDOf("sharedassets0.assets", 4)));
    // An object without a record preloads nothing.
    loaded->PreloadDependencies(IDOf("sharedassets0.assets", 4));
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(IDOf("sharedassets0.assets", 4)));
}

TEST_F(ResourceManagerTest, BuiltinResourcesByNameAndClass)
{
    ASSERT_TRUE(CreateDirectoryRecursive(DataPath("Library")));
    const char* path = BuiltinResourceManager::kDefaultResourcesPath;
    // The local IDs must agree with the built-in table: 10100 and 10102 are the material and the
    // font that share the name "Arial.ttf" there, and 10001 is the entry for "Soft.psd".
    TestMaterial& material = MakeInFile<TestMaterial>(path, 10100);
    Object& font = MakeInFile<TestNamedAsset<kFontClassID>>(path, 10102);
    TestTexture& texture = MakeInFile<TestTexture>(path, 10103);
    // "Soft.psd" is listed as a texture but stored as a material.
    TestMaterial& wrongClass = MakeInFile<TestMaterial>(path, 10001);
    material.SetName("Arial material");
    font.SetName("Arial");
    texture.SetName("Arial texture");
    ASSERT_TRUE(Write(path, {&material, &font, &texture, &wrongClass}));
    Restart();

    BuiltinResourceManager resources;
    // The table is empty until InitializeResources has run, so a name that is found further down
    // gives null here.
    EXPECT_EQ(nullptr, resources.GetResource(kFontClassID, "Arial.ttf"));
    resources.InitializeResources();
    EXPECT_TRUE(resources.IsReady());
    EXPECT_EQ("Library/orvel default resources", resources.GetResourcePath());
    // The exact size of the table is fixed here, so adding or removing a built-in entry means
    // changing this number too.
    ASSERT_EQ(70u, resources.GetResources().size());
    // Compares each entry with the one before it, starting at 1 so that i - 1 can't wrap below
    // zero. Order is by name and then by class ID, which lets several classes share one name, as
    // "Arial.ttf" does.
    for (size_t i = 1; i < resources.GetResources().size(); ++i)
    {
        const BuiltinResourceManager::Resource& before = resources.GetResources()[i - 1];
        const BuiltinResourceManager::Resource& after = resources.GetResources()[i];
        const int order = std::strcmp(before.name, after.name);
        EXPECT_TRUE(order < 0 || (order == 0 && before.classID <= after.classID)) << before.name << " " << after.name;
    }

    LogCapture log;
    Object* loadedFont = resources.GetResource(kFontClassID, "Arial.ttf");
    ASSERT_NE(nullptr, loadedFont);
    EXPECT_STREQ("Arial", loadedFont->GetName());
    EXPECT_EQ(int(0xF), loadedFont->GetHideFlags());
    Object* loadedMaterial = resources.GetResource(TestMaterial::kClassID, "Arial.ttf");
    ASSERT_NE(nullptr, loadedMaterial);
    EXPECT_STREQ("Arial material", loadedMaterial->GetName());
    // A pair of name and class that the table doesn't list gives null without a message, even when
    // the name exists for other classes. The empty log below depends on this.
    EXPECT_EQ(nullptr, resources.GetResource(kShaderClassID, "Arial.ttf"));
    EXPECT_EQ(nullptr, resources.GetResource(TestTexture::kClassID, "Nothing.png"));
    EXPECT_TRUE(log.GetMessages().empty());

    // Both of these are listed, so failing to load them is logged. The shader's object is not in
    // the file at all, and the one stored for "Soft.psd" has a different class from the one
    // listed.
    EXPECT_EQ(nullptr, resources.GetResource(kShaderClassID, "Internal-ErrorShader.shader"));
    EXPECT_EQ(nullptr, resources.GetResource(TestTexture::kClassID, "Soft.psd"));
    EXPECT_EQ((std::vector<std::string>{
                  "The resource Internal-ErrorShader.shader could not be loaded from the resource file!",
                  "The resource Soft.psd could not be loaded from the resource file!"}),
              log.GetMessages());
}

// A missing file is said once, naming it, and nothing more is tried; an object the file lacks
// is said once a name however often it is asked for.
TEST_F(ResourceManagerTest, AMissingBuiltinFileOrObjectIsSaidOnce)
{
    BuiltinResourceManager resources;
    resources.InitializeResources();
    {
        // The capture ends with this block, so its messages stay apart from those of the second
        // half, which has a capture of its own.
        LogCapture log;
        for (int ask = 0; ask < 3; ++ask) {
            EXPECT_EQ(nullptr, resources.GetResource(kShaderClassID, "Internal-ErrorShader.shader"));
            EXPECT_EQ(nullptr, resources.GetResource(kFontClassID, "Arial.ttf"));
        }
        // Six requests for two different names leave one message, because the report is about the
        // file and not about each resource. The assert also guards the index on the next line.
        ASSERT_EQ(1u, log.GetMessages().size());
        const std::string message = log.GetMessages()[0];
        EXPECT_NE(std::string::npos, message.find("The built-in resources file ")) << message;
        EXPECT_NE(std::string::npos, message.find("/Library/orvel default resources (Library/orvel default resources) "
                                                  "is missing or cannot be read"))
            << message;
        // The message names the shader because the loop asks for it before the font.
        EXPECT_NE(std::string::npos, message.find("(first asked for: Internal-ErrorShader.shader)")) << message;
        EXPECT_TRUE(resources.IsResourceFileMissing());
        EXPECT_FALSE(resources.IsResourceFileMissingForData()) << "no loaded file refers to it";
    }

    ASSERT_TRUE(CreateDirectoryRecursive(DataPath("Library")));
    const char* path = BuiltinResourceManager::kDefaultResourcesPath;
    TestMaterial& wrongClass = MakeInFile<TestMaterial>(path, 10001);
    ASSERT_TRUE(Write(path, {&wrongClass}));
    Restart();
    // A new manager is needed because the first one has already found the file missing and keeps
    // that result.
    BuiltinResourceManager present;
    present.InitializeResources();
    LogCapture log;
    for (int ask = 0; ask < 3; ++ask)
        EXPECT_EQ(nullptr, present.GetResource(TestTexture::kClassID, "Soft.psd"));
    EXPECT_EQ((std::vector<std::string>{"The resource Soft.psd could not be loaded from the resource file!"}),
              log.GetMessages());
    EXPECT_FALSE(present.IsResourceFileMissing());
}

// An entry made in code needs no file: it is made once, under the ID of its path and local ID,
// and every later request gets the same object, without a word logged.
TEST_F(ResourceManagerTest, AGeneratedBuiltinIsMadeOnceWithoutTheFile)
{
    BuiltinResourceManager resources;
    resources.InitializeResources();
    // The generator is tied to the local ID, not to the name: 10100 is the material entry of
    // "Arial.ttf", so the font entry with the same name is unaffected.
    resources.SetGenerator(10100, [](Object& object) { object.SetName("made in code"); });
    LogCapture log;
    Object* made = resources.GetResource(TestMaterial::kClassID, "Arial.ttf");
    ASSERT_NE(nullptr, made);
    EXPECT_STREQ("made in code", made->GetName());
    // The made object carries the very ID that the persistent manager gives to this path and local
    // ID, although no such file exists.
    EXPECT_EQ(GetPersistentManagerPtr()->InstanceIDForPathAndLocalID(resources.GetResourcePath(), 10100),
              made->GetInstanceID());
    EXPECT_EQ(made, resources.GetResource(TestMaterial::kClassID, "Arial.ttf"));
    EXPECT_EQ(nullptr, resources.GetResource(kFontClassID, "Arial.ttf")) << "the other entries still need the file";
    EXPECT_FALSE(log.GetMessages().empty());
    EXPECT_EQ(made, resources.GetResource(TestMaterial::kClassID, "Arial.ttf")) << "also once the file is known missing";
    // The object came from code and not from a file, so the test destroys it itself; made must not
    // be used after this.
    DestroySingleObject(made);
}

TEST_F(ResourceManagerTest, TheGlobalManagersLoadFromTheFirstDataFile)
{
    ResourceManager& manager = MakeResourceManager("mainData", 1);
    TestTexture& texture = MakeInFile<TestTexture>("mainData", 2);
    manager.GetContainer().insert({"textures/rock", PPtr<Object>(&texture)});
    ASSERT_TRUE(Write("mainData", {&manager, &texture}));
    Restart();
    InitializeManagerContext();
    EngineString error;
    {
        ConsoleCapture console;
        error = PlayerLoadGlobalManagers("mainData");
        // The time manager of the test classes is not in the file.
        EXPECT_EQ("Loading manager failed, creating from code 5\n", console.Get());
    }
    // A manager absent from the file is not a failure: it is created from code with one console
    // line, and the returned error stays empty.
    EXPECT_EQ("", error);
    ResourceManager* loaded = GetResourceManagerPtr();
    ASSERT_NE(nullptr, loaded);
    // The matching ID shows that the manager in the context is the one read from the file, not one
    // created from code.
    EXPECT_EQ(IDOf("mainData", 1), loaded->GetInstanceID());
    ResourceManager::range rock = loaded->GetPathRange("textures/rock");
    ASSERT_NE(rock.first, rock.second);
    EXPECT_EQ(IDOf("mainData", 2), rock.first->second.GetInstanceID());
    // Once the global managers are in, new file objects get IDs above 10000.
    EXPECT_EQ(10002, IDOf("level1", 1));
    // The context outlives this test, so its slots are cleared to keep later tests from finding
    // the managers set here.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        SetManagerInContext(slot, nullptr);
}
