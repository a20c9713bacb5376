// Levels from built data files: the first level through the preload queue, a level switch by
// index and by name that keeps don't-destroy-on-load objects, destroys the rest and frees the
// assets nothing alive uses any more (a script's too, and also an object it made), additive
// loads that keep the scene, shared assets listed by their PreloadData, unknown levels, the
// loaded-level record and streamed names; a level switch empties the particle systems' caches of
// collision planes; an additive load appends its lightmaps and its lightmapped renderers follow them;
// a level of procedural materials completes only once their outputs are uploaded.
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/tests/ProceduralLevelDescription.h"
#include "Runtime/Player/tests/SettingsTestSupport.h"
#include "Runtime/ProceduralMaterials/LinkedPackage.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ThreadedProceduralQueue.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexturePool.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
// The global managers and the two levels of every bundle here.
const std::string kManagers = R"(
  object 1 PlayerSettings
  object 2 BuildSettings
    levels = ["Scenes/Menu", "Scenes/Quiz"]
  object 3 TimeManager
)";
const std::string kBundle = kManagers + R"(
  object 10 GameObject
    m_Name = "Menu Board"
    m_Component = [{first: 4, second: ref(11)}]
  object 11 Transform
    m_GameObject = ref(10)
  object 12 GameObject
    m_Name = "Player Score"
    m_Component = [{first: 4, second: ref(13)}]
  object 13 Transform
    m_GameObject = ref(12)
file "level0"
  object 1 GameObject
    m_Name = "Quiz Board"
    m_Component = [{first: 4, second: ref(2)}, {first: 33, second: ref(3)}]
  object 2 Transform
    m_GameObject = ref(1)
  object 3 MeshFilter
    m_GameObject = ref(1)
    m_Mesh = ref("sharedassets1.assets", 3)
file "sharedassets1.assets"
  object 1 PreloadData
    m_Assets = [ref(2), ref(3)]
  object 2 GameObject
    m_Name = "Shared Prop"
  object 3 Mesh
    m_Name = "Shared Board Mesh"
)";

class LevelLoadingTest : public SettingsTest {
public:
    void TearDown() override
    {
        DestroyPreloadManager();
        ResetLoadedLevel(-1);
        SettingsTest::TearDown();
    }
    // The names of the live objects of a class: game objects by default.
    std::set<std::string> SceneNames(int classID = GameObject::kClassID)
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfClass(classID, &objects, false);
        std::set<std::string> names;
        for (Object* object : objects)
            names.insert(object->GetName());
        return names;
    }
    std::set<std::string> MeshNames() { return SceneNames(Mesh::kClassID); }
    GameObject* Find(const char* name)
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfClass(GameObject::kClassID, &objects, false);
        for (Object* object : objects)
            if (std::string(object->GetName()) == name)
                return static_cast<GameObject*>(object);
        return nullptr;
    }
};

TEST_F(LevelLoadingTest, FirstLevelThenASwitchKeepsOnlyWhatIsMarked)
{
    ASSERT_EQ("", BuildAndLoad(kBundle));
    ConsoleCapture console;
    PlayerLoadFirstLevel();
    EXPECT_EQ(0, GetLoadedLevelIndex());
    EXPECT_EQ(std::set<std::string>({"Menu Board", "Player Score"}), SceneNames());
    EXPECT_EQ("Menu", GetLoadedLevelName());
    EXPECT_EQ(2, GetLevelCount());

    GameObject* score = Find("Player Score");
    DontDestroyOnLoad(score);
    DontDestroyOnLoad(score);
    ASSERT_TRUE(LoadLevel("", 1, false));
    EXPECT_TRUE(IsLoadingLevel());
    GetPreloadManager().UpdatePreloading();
    EXPECT_FALSE(IsLoadingLevel());
    EXPECT_EQ(1, GetLoadedLevelIndex());
    EXPECT_EQ("Quiz", GetLoadedLevelName());
    // The level's shared assets come with it, listed by its PreloadData; the switch then frees
    // every asset nothing alive refers to, so only the one the scene uses stays.
    EXPECT_EQ(std::set<std::string>({"Player Score", "Quiz Board"}), SceneNames());
    EXPECT_EQ(std::set<std::string>({"Shared Board Mesh"}), MeshNames());
    EXPECT_EQ(score, Find("Player Score"));
    // The kept object's transform survives with it; the marks were only for the unload.
    ASSERT_NE(nullptr, score->QueryTransform());
    EXPECT_EQ(0, score->GetHideFlags());
    EXPECT_EQ(2u, GetDontDestroyOnLoadList().size());

    // By name, ignoring case, back to the first level.
    ASSERT_TRUE(LoadLevel("menu", -1, false));
    GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(0, GetLoadedLevelIndex());
    // The mesh went with the last scene object that used it.
    EXPECT_EQ(std::set<std::string>({"Menu Board", "Player Score"}), SceneNames());
    EXPECT_EQ(std::set<std::string>(), MeshNames());
}

// Meshes made from code before a level switch: the switch frees one that nothing alive uses,
// and keeps one marked not to be saved and one a kept object's mesh filter draws.
TEST_F(LevelLoadingTest, ALevelSwitchFreesTheObjectsMadeFromCodeThatNothingUses)
{
    ASSERT_EQ("", BuildAndLoad(kBundle));
    ConsoleCapture console;
    PlayerLoadFirstLevel();
    auto makeMesh = [](const char* name) {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        mesh->SetName(name);
        return mesh->GetInstanceID();
    };
    const int32_t unused = makeMesh("Unused");
    const int32_t notSaved = makeMesh("Not Saved");
    InstanceIDMap::Lookup(notSaved)->SetHideFlags(kDontSaveHideFlag);
    const int32_t drawn = makeMesh("Drawn");
    GameObject* kept = CreateGameObject("Kept", "Transform", "MeshFilter", nullptr);
    kept->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(drawn));
    DontDestroyOnLoad(kept);

    ASSERT_TRUE(LoadLevel("", 1, false));
    GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(1, GetLoadedLevelIndex());
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(unused));
    EXPECT_NE(nullptr, InstanceIDMap::Lookup(notSaved));
    EXPECT_NE(nullptr, InstanceIDMap::Lookup(drawn));
    EXPECT_TRUE(console.Contains("unused Assets to reduce memory usage"));
    DestroyObjectImmediateChecked(InstanceIDMap::Lookup(notSaved));
}

// Planes a kept particle system cached for world collision belong to the level it leaves.
TEST_F(LevelLoadingTest, ALevelSwitchEmptiesTheParticleCollisionPlaneCaches)
{
    ASSERT_EQ("", BuildAndLoad(kBundle));
    ConsoleCapture console;
    PlayerLoadFirstLevel();
    GameObject* sparks = CreateGameObject("Sparks", "Transform", "ParticleSystem", nullptr);
    ParticleSystem* system = sparks->QueryComponent<ParticleSystem>();
    ASSERT_NE(nullptr, system);
    CollisionPlaneCache& cache = system->GetCollisionModule().planeCache;
    for (int i = 0; i < 10; ++i)
        cache.Insert(Vector3f(float(i), 0.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), Plane(0, 1, 0, 0), 1, 1, 0.5f);
    ASSERT_EQ(10u, cache.GetEntryCount());
    DontDestroyOnLoad(sparks);
    ASSERT_TRUE(LoadLevel("", 1, false));
    GetPreloadManager().UpdatePreloading();
    ASSERT_EQ(sparks, Find("Sparks"));
    EXPECT_EQ(0u, cache.GetEntryCount());
}

// The order in which the global callback arrays ran: "U" after an unload, "L" after a load.
std::string s_GlobalCallbackTrace;

TEST_F(LevelLoadingTest, TheGlobalCallbackArraysRunAfterTheUnloadAndAfterTheLoad)
{
    ASSERT_EQ("", BuildAndLoad(kBundle));
    ConsoleCapture console;
    PlayerLoadFirstLevel();
    CallbackFunction* const didLoad = [] { s_GlobalCallbackTrace += "L"; };
    CallbackFunction* const didUnload = [] { s_GlobalCallbackTrace += "U"; };
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.arrays[GlobalCallbacks::kDidLoadLevel].Register(didLoad);
    callbacks.arrays[GlobalCallbacks::kDidUnloadPreviousLevel].Register(didUnload);
    s_GlobalCallbackTrace.clear();
    ASSERT_TRUE(LoadLevel("", 1, false));
    GetPreloadManager().UpdatePreloading();
    callbacks.arrays[GlobalCallbacks::kDidLoadLevel].Unregister(didLoad);
    callbacks.arrays[GlobalCallbacks::kDidUnloadPreviousLevel].Unregister(didUnload);
    EXPECT_EQ("UL", s_GlobalCallbackTrace);
}

TEST_F(LevelLoadingTest, AdditiveLoadsKeepTheScene)
{
    ASSERT_EQ("", BuildAndLoad(kBundle));
    ConsoleCapture console;
    PlayerLoadFirstLevel();
    PreloadLevelOperation* operation = LoadLevelAsync("Quiz", -1, true, false);
    ASSERT_NE(nullptr, operation);
    while (!operation->IsDone())
        GetPreloadManager().UpdatePreloading();
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    operation->Release();
    EXPECT_EQ(std::set<std::string>({"Menu Board", "Player Score", "Quiz Board", "Shared Prop"}), SceneNames());
    EXPECT_EQ(0, GetLoadedLevelIndex());
}

// An additive load appends the loaded level's lightmaps to the scene's list, whose table then
// names the loaded textures; the loaded level's own settings do not stay.
TEST_F(LevelLoadingTest, AnAdditiveLoadAppendsTheLevelsLightmaps)
{
    const std::string bundle = kManagers + R"(
  object 4 LightmapSettings
    m_Lightmaps = [{m_Lightmap: ref(10), m_IndirectLightmap: null}, {m_Lightmap: ref(11), m_IndirectLightmap: ref(10)}]
  object 10 Texture2D
    m_Name = "Menu Near"
  object 11 Texture2D
    m_Name = "Menu Far"
file "level0"
  object 1 LightmapSettings
    m_LightmapsMode = 2
    m_Lightmaps = [{m_Lightmap: ref(2), m_IndirectLightmap: ref(3)}]
  object 2 Texture2D
    m_Name = "Island Near"
  object 3 Texture2D
    m_Name = "Island Far"
)";
    ASSERT_EQ("", BuildAndLoad(bundle));
    PlayerLoadFirstLevel();
    LightmapSettings* settings = GetLightmapSettings();
    ASSERT_NE(nullptr, settings);
    ASSERT_EQ(2, settings->GetLightmapTextureIDCount());

    PreloadLevelOperation* operation = LoadLevelAsync("Quiz", -1, true, false);
    ASSERT_NE(nullptr, operation);
    while (!operation->IsDone())
        GetPreloadManager().UpdatePreloading();
    operation->Release();

    ASSERT_EQ(settings, GetLightmapSettings()) << "the scene keeps its own settings";
    EXPECT_EQ(1, int(SceneNames(LightmapSettings::kClassID).size()));
    EXPECT_EQ(kDualLightmapsMode, settings->GetLightmapsMode()) << "the loaded level's mode does not stay";
    ASSERT_EQ(3, settings->GetLightmapTextureIDCount());
    std::map<std::string, TextureID> ids;
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfClass(Texture2D::kClassID, &textures, false);
    for (Object* texture : textures)
        ids[texture->GetName()] = static_cast<Texture2D*>(texture)->GetTextureID();
    ASSERT_EQ(4u, ids.size());
    const TextureID* table = settings->GetLightmapTextureIDs();
    const TextureID expected[] = {ids["Menu Near"], 0, 0, ids["Menu Far"], ids["Menu Near"], 0,
                                  ids["Island Near"], ids["Island Far"], 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(expected[i], table[i]) << i;
    EXPECT_NE(0, ids["Island Near"]);
}

// A level loaded additively brings lightmaps: they follow the current ones, its lightmapped
// renderers move their indices past those (an unlit renderer keeps none), a different lightmaps
// mode is reported and the current one stays, and the loaded settings do not stay.
TEST_F(LevelLoadingTest, AnAdditiveLevelsLightmapsFollowTheCurrentOnes)
{
    ASSERT_EQ("", BuildAndLoad(R"(
  object 1 PlayerSettings
  object 2 BuildSettings
    levels = ["Scenes/Lit", "Scenes/Annex"]
  object 3 TimeManager
  object 4 LightmapSettings
    m_Lightmaps = [{m_Lightmap: ref(5)}, {m_Lightmap: ref(6)}]
    m_LightmapsMode = 1
  object 5 Texture2D
    m_Name = "Lit 0"
  object 6 Texture2D
    m_Name = "Lit 1"
file "level0"
  object 1 LightmapSettings
    m_Lightmaps = [{m_Lightmap: ref(2)}]
    m_LightmapsMode = 2
  object 2 Texture2D
    m_Name = "Annex 0"
  object 3 GameObject
    m_Name = "Annex Wall"
    m_Component = [{first: 4, second: ref(4)}, {first: 23, second: ref(5)}]
  object 4 Transform
    m_GameObject = ref(3)
  object 5 MeshRenderer
    m_GameObject = ref(3)
    m_LightmapIndex = 0
  object 6 GameObject
    m_Name = "Annex Lamp"
    m_Component = [{first: 4, second: ref(7)}, {first: 23, second: ref(8)}]
  object 7 Transform
    m_GameObject = ref(6)
  object 8 MeshRenderer
    m_GameObject = ref(6)
    m_LightmapIndex = 255
)"));
    ConsoleCapture console;
    PlayerLoadFirstLevel();
    LightmapSettings* current = GetLightmapSettings();
    ASSERT_NE(nullptr, current);
    ASSERT_EQ(2u, current->GetLightmaps().size());
    LogCapture log;
    PreloadLevelOperation* operation = LoadLevelAsync("Annex", -1, true, false);
    ASSERT_NE(nullptr, operation);
    while (!operation->IsDone())
        GetPreloadManager().UpdatePreloading();
    operation->Release();
    EXPECT_EQ(std::vector<std::string>({"The loaded level has a different lightmaps mode than the current one. Current: "
                                        "Dual Lightmaps. Loaded: Directional Lightmaps. Will use: Dual Lightmaps."}),
              log.GetMessages());
    EXPECT_EQ(current, GetLightmapSettings());
    EXPECT_EQ(1, current->GetLightmapsMode());
    ASSERT_EQ(3u, current->GetLightmaps().size());
    Texture2D* appended = current->GetLightmaps()[2].m_Lightmap;
    ASSERT_NE(nullptr, appended);
    EXPECT_STREQ("Annex 0", appended->GetName());
    EXPECT_EQ(2, Find("Annex Wall")->QueryComponent<MeshRenderer>()->GetLightmapIndex());
    EXPECT_EQ(-1, Find("Annex Lamp")->QueryComponent<MeshRenderer>()->GetLightmapIndex());
    EXPECT_EQ(1, int(SceneNames(LightmapSettings::kClassID).size()));
}

// A level switch destroys the temporary render textures, handed out or free; an additive load
// keeps them.
TEST_F(LevelLoadingTest, ALevelSwitchDestroysTheTemporaryRenderTextures)
{
    ASSERT_EQ("", BuildAndLoad(kBundle));
    ConsoleCapture console;
    PlayerLoadFirstLevel();
    RenderTexturePool* pool = GetRenderTexturePoolPtr();
    ASSERT_NE(nullptr, pool);
    RenderTexture* held = pool->GetTemporary(16, 16, 0, kRTFormatARGB32, 0, 0, 1);
    RenderTexture* freed = pool->GetTemporary(32, 32, 0, kRTFormatARGB32, 0, 0, 1);
    ASSERT_NE(nullptr, held);
    ASSERT_NE(nullptr, freed);
    pool->ReleaseTemporary(freed);
    const PPtr<RenderTexture> heldRef(held->GetInstanceID()), freedRef(freed->GetInstanceID());

    PreloadLevelOperation* operation = LoadLevelAsync("Quiz", -1, true, false);
    ASSERT_NE(nullptr, operation);
    while (!operation->IsDone())
        GetPreloadManager().UpdatePreloading();
    operation->Release();
    EXPECT_NE(nullptr, static_cast<RenderTexture*>(heldRef)) << "an additive load keeps them";

    ASSERT_TRUE(LoadLevel("", 1, false));
    GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(1, GetLoadedLevelIndex());
    EXPECT_EQ(nullptr, static_cast<RenderTexture*>(heldRef));
    EXPECT_EQ(nullptr, static_cast<RenderTexture*>(freedRef));
    EXPECT_EQ(0, pool->GetFreeCount());
}

// The main and the loading thread wait on each other's events: loads, switches, spread loads
// and the idle frames between them, and the stop at quit, take no sleep at all.
void ExpectLoadsWithoutSleeping(LevelLoadingTest& test)
{
    const uint64_t sleeps = Thread::GetSleepCount();
    PlayerLoadFirstLevel();
    ASSERT_TRUE(LoadLevel("", 1, false));
    GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(1, GetLoadedLevelIndex());
    PreloadLevelOperation* operation = LoadLevelAsync("Menu", -1, true, false);
    ASSERT_NE(nullptr, operation);
    while (!operation->IsDone())
        GetPreloadManager().UpdatePreloading();
    operation->Release();
    for (int frame = 0; frame < 3; ++frame)
        GetPreloadManager().UpdatePreloading();
    DestroyPreloadManager();
    EXPECT_EQ(sleeps, Thread::GetSleepCount());
    EXPECT_EQ(std::set<std::string>({"Menu Board", "Player Score", "Quiz Board"}), test.SceneNames());
}

TEST_F(LevelLoadingTest, LoadsAndPreloadStepsWaitOnEventsWithoutSleeping)
{
    ASSERT_EQ("", BuildAndLoad(kBundle));
    ConsoleCapture console;
    ExpectLoadsWithoutSleeping(*this);
}

// With the procedural queue in place, levels without procedural materials give it no work.
TEST_F(LevelLoadingTest, LevelsWithoutProceduralMaterialsNeverWakeTheProceduralQueue)
{
    ASSERT_EQ("", BuildAndLoad(kBundle));
    ConsoleCapture console;
    CreateProceduralQueue();
    ExpectLoadsWithoutSleeping(*this);
    ThreadedProceduralQueue* queue = static_cast<ThreadedProceduralQueue*>(GetProceduralQueue());
    EXPECT_TRUE(queue->IsIdle());
    EXPECT_EQ(0u, queue->GetWakeCount());
    DestroyProceduralQueue();
}

// A first level of three procedural materials that generate at load: the load waits on its
// loading thread until the queue's thread has linked and generated them and the main thread's
// wait has uploaded their outputs (without a device each upload is logged); only then does the
// level complete. A level switch to a level without any waits for nothing.
TEST_F(LevelLoadingTest, ALevelOfProceduralMaterialsCompletesOnlyAfterTheirOutputsAreUploaded)
{
    ASSERT_EQ("", BuildAndLoad(std::string(kBundle).insert(std::string(kBundle).find("file \"level0\""),
                                                            DescribeProceduralMaterials(50, 3, 0.1f, 0.8f, 0.3f))));
    CreateProceduralQueue();
    ThreadedProceduralQueue* queue = static_cast<ThreadedProceduralQueue*>(GetProceduralQueue());
    {
        LogCapture log;
        PlayerLoadFirstLevel();
        size_t uploads = 0;
        for (const std::string& message : log.GetMessages())
            uploads += message.find("Generated procedural output of 1x1") != std::string::npos ? 1 : 0;
        EXPECT_EQ(3u, uploads);
    }
    EXPECT_EQ(0, GetLoadedLevelIndex());
    EXPECT_TRUE(queue->IsLoadDone());
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfClass(ProceduralMaterial::kClassID, &materials, false);
    ASSERT_EQ(3u, materials.size());
    for (Object* material : materials)
        EXPECT_NE(nullptr, static_cast<ProceduralMaterial*>(material)->GetLinkedPackage());

    const uint64_t sleeps = Thread::GetSleepCount();
    ConsoleCapture console;
    ASSERT_TRUE(LoadLevel("", 1, false));
    GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(1, GetLoadedLevelIndex());
    EXPECT_EQ(sleeps, Thread::GetSleepCount());
    DestroyPreloadManager();
    DestroyProceduralQueue();
}

TEST_F(LevelLoadingTest, UnknownLevelsLogAndLoadNothing)
{
    ASSERT_EQ("", BuildAndLoad(kBundle));
    struct Case {
        const char* name;
        int index;
        const char* message;
    } cases[] = {
        {"Credits", -1, "Level 'Credits' (-1) couldn't be loaded because it has not been added to the build settings."},
        {"", 7, "Level '' (7) couldn't be loaded because it has not been added to the build settings."},
        {"../mainData", -1, "Level '../mainData' (-1) couldn't be loaded because it has not been added to the build "
                            "settings."},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(nullptr, LoadLevelAsync(c.name, c.index, false, false)) << c.name;
        ASSERT_EQ(1u, log.Count()) << c.name;
        EXPECT_EQ(std::string(c.message) + "\nTo add a level to the build settings use the menu File->Build Settings...",
                  log.GetMessages()[0]);
    }
    EXPECT_FALSE(CanStreamedLevelBeLoaded("../level0"));
    EXPECT_FALSE(IsLoadingLevel());
}

// A level held in memory as "BuildPlayer-<name>" loads by its name; its shared assets, when
// there are any, are a memory file too. The level has no index, and its name is the loaded name.
TEST_F(LevelLoadingTest, AStreamedLevelLoadsByNameFromMemory)
{
    ASSERT_EQ("", BuildAndLoad(std::string(kBundle) + R"(file "BuildPlayer-Bonus"
  object 1 GameObject
    m_Name = "Bonus Board"
    m_Component = [{first: 4, second: ref(2)}, {first: 33, second: ref(3)}]
  object 2 Transform
    m_GameObject = ref(1)
  object 3 MeshFilter
    m_GameObject = ref(1)
    m_Mesh = ref("BuildPlayer-Bonus.sharedAssets", 2)
file "BuildPlayer-Bonus.sharedAssets"
  object 1 PreloadData
    m_Assets = [ref(2)]
  object 2 Mesh
    m_Name = "Bonus Mesh"
file "BuildPlayer-Solo"
  object 1 GameObject
    m_Name = "Solo Board"
)"));
    ConsoleCapture console;
    PlayerLoadFirstLevel();
    EXPECT_FALSE(CanStreamedLevelBeLoaded("Bonus"));
    // The files move from the data folder into memory, in blocks as a download holds them.
    // The blocks and the list of them stay the holder's, for as long as the files are open.
    std::vector<std::vector<uint8_t>> blocks[3];
    std::vector<uint8_t*> pointers[3];
    const char* const names[3] = {"BuildPlayer-Bonus", "BuildPlayer-Bonus.sharedAssets", "BuildPlayer-Solo"};
    for (int i = 0; i < 3; ++i) {
        std::string bytes;
        ASSERT_TRUE(ReadTextFile(bytes, m_Folder + "/" + names[i]));
        ASSERT_TRUE(DeleteFileOrDirectory(m_Folder + "/" + names[i]));
        for (size_t at = 0; at < bytes.size(); at += 102400)
            blocks[i].emplace_back(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + 102400));
        for (std::vector<uint8_t>& block : blocks[i])
            pointers[i].push_back(block.data());
        ASSERT_TRUE(GetPersistentManager().LoadFileFromMemory(names[i], pointers[i].data(), 0, bytes.size()))
            << names[i];
    }
    EXPECT_TRUE(CanStreamedLevelBeLoaded("Bonus"));
    // A streamed level needs no shared assets.
    EXPECT_TRUE(CanStreamedLevelBeLoaded("Solo"));
    ASSERT_TRUE(LoadLevel("Bonus", -1, false));
    GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(-1, GetLoadedLevelIndex());
    EXPECT_EQ("Bonus", GetLoadedLevelName());
    EXPECT_EQ(std::set<std::string>({"Bonus Board"}), SceneNames());
    EXPECT_EQ(std::set<std::string>({"Bonus Mesh"}), MeshNames());
    // The scene file held in memory stays open; the holder lets go of its blocks only once the
    // files are closed.
    EXPECT_TRUE(GetPersistentManager().IsMemoryLoadedFile("BuildPlayer-Bonus"));
    for (const char* name : names)
        GetPersistentManager().UnloadFile(name);
}

TEST_F(LevelLoadingTest, TheRecordStartsOverAtTheFirstLevel)
{
    ASSERT_EQ("", BuildAndLoad(kBundle));
    EXPECT_EQ(-1, GetLoadedLevelIndex());
    EXPECT_EQ("", GetLoadedLevelName());
    ConsoleCapture console;
    PlayerLoadFirstLevel();
    DontDestroyOnLoad(Find("Menu Board"));
    ResetLoadedLevel(0);
    EXPECT_TRUE(GetDontDestroyOnLoadList().empty());
}
}
