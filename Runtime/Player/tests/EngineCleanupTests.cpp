// The engine's clean-up on the build's own data, each case in a process of its own: the message
// registry, the log listeners, the cursor record, the screen manager and the procedural queue
// (with its thread) are gone afterwards, and the objects go in the clean-up's order, whatever
// their destruction destroys or makes.
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DefaultCursor.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/tests/BundleEngineTestSupport.h"
#include "Runtime/ProceduralMaterials/ProceduralQueue.h"
#include "Runtime/Textures/ScreenManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
int s_ListenerCalls = 0;
void CountingListener(LogType, const char*, va_list) { ++s_ListenerCalls; }

void StartAndCleanUpTheEngine()
{
    StartEngineWithoutGraphics(ORVEL_BUILD_BUNDLE_DIR);
    AddLogListener(CountingListener);
    LogString("while the engine runs");
    const bool listened = s_ListenerCalls == 1;
    const bool registryMade = GetMessageRegistry() != nullptr;
    ProceduralQueue* queue = GetProceduralQueue();
    Object* cursorTexture = Object::Produce(kTexture2DClassID, 0, kMemBaseObject, kCreateObjectDefault);
    SetDefaultCursor(cursorTexture, 3.0f, 4.0f);
    const bool screenMade = GetScreenManagerPtr() != nullptr;
    GetScreenManager();  // as the shell asks for it
    PlayerCleanup(true);
    LogString("after the clean-up");
    int failures = 0;
    if (!listened || !registryMade) {
        std::fprintf(stderr, "failed: the engine ran without its registry or listener\n");
        ++failures;
    }
    if (queue == nullptr) {
        std::fprintf(stderr, "failed: the engine started without a procedural queue\n");
        ++failures;
    }
    if (GetProceduralQueue() != nullptr) {
        std::fprintf(stderr, "failed: the procedural queue outlives the clean-up\n");
        ++failures;
    }
    if (!screenMade) {
        std::fprintf(stderr, "failed: the engine started without a screen manager\n");
        ++failures;
    }
    if (GetScreenManagerPtr() != nullptr) {
        std::fprintf(stderr, "failed: the screen manager outlives the clean-up\n");
        ++failures;
    }
    if (GetMessageRegistry() != nullptr) {
        std::fprintf(stderr, "failed: the message registry outlives the clean-up\n");
        ++failures;
    }
    // A record asked for after the clean-up is a new one: the engine's was freed.
    if (GetCursorRecord().changed || GetCursorRecord().defaultCursor.textureInstanceID != 0) {
        std::fprintf(stderr, "failed: the cursor record outlives the clean-up\n");
        ++failures;
    }
    if (s_ListenerCalls != 1) {
        std::fprintf(stderr, "failed: a log listener outlives the clean-up\n");
        ++failures;
    }
    std::exit(failures == 0 ? 0 : 1);
}

TEST(EngineCleanupTest, NoMessageRegistryLogListenerOrScreenManagerIsLeftBehind)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartAndCleanUpTheEngine(), testing::ExitedWithCode(0), "");
}

// Each watched object's name goes to the list as it is destroyed; two of them destroy or make
// another object then, as a component releasing what it made (or making something) would, while
// the clean-up's steps walk the objects.
std::vector<std::string> s_Destroyed;
Object* s_DoomedMesh = nullptr;

void Watch(Object* object, const char* name);

Object* MakeMesh(int hideFlags)
{
    Object* mesh = Object::Produce(kMeshClassID, 0, kMemBaseObject, kCreateObjectDefault);
    mesh->SetHideFlags(hideFlags);
    return mesh;
}

void HeardDestroyed(void* userData, Object*, int eventCode)
{
    if (eventCode != kObjectWillBeDeletedEvent)
        return;
    const char* name = static_cast<const char*>(userData);
    s_Destroyed.push_back(name);
    if (std::strcmp(name, "scene first") == 0) {
        DestroySingleObject(s_DoomedMesh);
        Watch(MakeMesh(0), "made by scene first");
    }
    if (std::strcmp(name, "kept mesh") == 0)
        Watch(MakeMesh(0), "made by the kept mesh");
}

void Watch(Object* object, const char* name)
{
    object->AddEventCallback(HeardDestroyed, const_cast<char*>(name));
}

GameObject* MakeWatchedGameObject(const char* name, const char* transformName, int hideFlags)
{
    GameObject* gameObject = CreateGameObjectWithHideFlags(name, 1, hideFlags, "Transform", nullptr);
    Watch(gameObject, name);
    Watch(gameObject->GetComponentPtrAtIndex(0), transformName);
    return gameObject;
}

void CleanUpWatchedObjects()
{
    StartEngineWithoutGraphics(ORVEL_BUILD_BUNDLE_DIR);
    // Run-time IDs count down: the later an object is made, the earlier it comes in ascending ID.
    s_DoomedMesh = MakeMesh(0);
    Watch(s_DoomedMesh, "doomed mesh");
    Watch(MakeMesh(0), "scene mesh");
    Watch(MakeMesh(kDontSaveHideFlag), "kept mesh");
    MakeWatchedGameObject("scene first", "Transform of scene first", 0);
    MakeWatchedGameObject("kept object", "Transform of kept object", kDontSaveHideFlag);
    MakeWatchedGameObject("scene second", "Transform of scene second", 0);
    Watch(GetManagerPtrFromContext(ManagerContext::kPlayerSettings), "PlayerSettings");
    Watch(GetManagerPtrFromContext(ManagerContext::kInputManager), "InputManager");
    Watch(GetManagerPtrFromContext(ManagerContext::kQualitySettings), "QualitySettings");
    PlayerCleanup(true);
    const std::vector<std::string> expected = {
        // The scene's game objects, then those marked don't-save, each after its components.
        "Transform of scene second", "scene second", "Transform of scene first", "scene first", "doomed mesh",
        "Transform of kept object", "kept object",
        // The other objects that are not managers, then those marked don't-save: the mesh made
        // while the game objects went is among them, the one destroyed then is not.
        "made by scene first", "scene mesh", "kept mesh",
        // The managers of slots 21 down to 1, then what is left: the mesh made by the step before.
        "QualitySettings", "InputManager", "made by the kept mesh", "PlayerSettings"};
    int failures = Check(s_Destroyed == expected, "the objects went in the clean-up's order");
    failures += Check(InstanceIDMap::Size() == 0, "no object outlives the clean-up");
    if (failures != 0)
        for (const std::string& name : s_Destroyed)
            std::fprintf(stderr, "destroyed: %s\n", name.c_str());
    std::exit(failures == 0 ? 0 : 1);
}

TEST(EngineCleanupTest, ObjectsGoInTheCleanUpsOrderWhateverTheirDestructionDestroysOrMakes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CleanUpWatchedObjects(), testing::ExitedWithCode(0), "");
}

// A game object loaded from a data file outlives the scene's clean-up and goes with the other
// objects; its components go with it, whatever the order of their instance IDs and their hide
// flags. Run-time IDs count down, so the Transform made after its game object comes first.
struct OwnedComponentCase {
    const char* what;
    int gameObjectHideFlags;
    int componentHideFlags;
};

GameObject* s_Owner = nullptr;
bool s_OwnerGone = false;
int s_OwnerDestructions = 0;
int s_ComponentDestructions = 0;

void HeardOwnerDestroyed(void*, Object*, int eventCode)
{
    if (eventCode != kObjectWillBeDeletedEvent)
        return;
    s_OwnerGone = true;
    ++s_OwnerDestructions;
}

void HeardComponentDestroyed(void*, Object* component, int eventCode)
{
    if (eventCode != kObjectWillBeDeletedEvent)
        return;
    ++s_ComponentDestructions;
    // Freed while listed, it would be freed again with its game object: stop before that.
    if (!s_OwnerGone && s_Owner->GetComponentIndex(static_cast<Component*>(component)) >= 0) {
        std::fprintf(stderr, "failed: a component was destroyed while its game object listed it\n");
        std::_Exit(1);
    }
}

void CleanUpLoadedGameObject(const OwnedComponentCase& test)
{
    StartEngineWithoutGraphics(ORVEL_BUILD_BUNDLE_DIR);
    s_Owner = CreateGameObjectWithHideFlags("asset", 1, test.gameObjectHideFlags, "Transform", nullptr);
    Component* transform = s_Owner->GetComponentPtrAtIndex(0);
    transform->SetHideFlags(test.componentHideFlags);
    s_Owner->SetIsPersistent(true);
    transform->SetIsPersistent(true);
    s_Owner->AddEventCallback(HeardOwnerDestroyed, nullptr);
    transform->AddEventCallback(HeardComponentDestroyed, nullptr);
    int failures = Check(transform->GetInstanceID() < s_Owner->GetInstanceID(), "the component comes first by ID");
    PlayerCleanup(true);
    failures += Check(s_OwnerDestructions == 1 && s_ComponentDestructions == 1, "each object was destroyed once");
    failures += Check(InstanceIDMap::Size() == 0, "no object outlives the clean-up");
    std::exit(failures == 0 ? 0 : 1);
}

TEST(EngineCleanupTest, ALoadedGameObjectsComponentsGoWithItWhateverTheirIDsAndHideFlags)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OwnedComponentCase cases[] = {
        {"both plain", 0, 0},
        {"the game object kept by the don't-save step, its component not", kDontSaveHideFlag, 0},
        {"the component kept by the don't-save step, its game object not", 0, kDontSaveHideFlag},
    };
    for (const OwnedComponentCase& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EXIT(CleanUpLoadedGameObject(test), testing::ExitedWithCode(0), "");
    }
}
}
