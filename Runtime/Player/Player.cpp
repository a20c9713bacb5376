// The player's start-up stages, pause state and quit: the engine without graphics (persistent
// manager, classes, messages, the settings managers), with graphics (job scheduler, post-
// initialisation, built-in resources, the global managers), the first level through the
// preload queue, and the shut-down in the reverse order.
#include "Runtime/Player/Player.h"

#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DefaultCursor.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameManagerLoading.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/LiveObjectList.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/AsyncOperationScripting.h"
#include "Runtime/Player/PrimitiveServices.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/GUIPlayerServices.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/EngineModules.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerClassHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Player/UserAuthorizationHost.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ProceduralMaterials/ThreadedProceduralQueue.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Textures/RenderTexturePool.h"
#include "Runtime/Textures/ScreenManager.h"

#include <cstdlib>
#include <unordered_set>

namespace {
const char* const kEngineReleaseString = "1.0.0f1 (5e2a8c41b07d)";
const int kPlayerSettingsSlot = 0;
const int kBuildSettingsSlot = 10;

bool s_StaticInitialized = false;
bool s_AtExitRegistered = false;
bool s_ShuttingDown = false;
bool s_ClassHooksAdded = false;
bool s_EngineInitialized = false;
bool s_EngineGraphicsInitialized = false;
PlayerPauseState s_PauseState = kPlayerRunning;
int s_TargetFrameRate = -1;
bool s_StageFails[2] = {false, false};
PlayerShellCallbacks s_Shell;

// The network manager's quit reset, then the master-server client's.
void QuitNetworkManagers()
{
    for (int slot : {ManagerContext::kNetworkManager, ManagerContext::kMasterServerInterface}) {
        Object* manager = GetManagerPtrFromContext(slot);
        if (manager != nullptr && manager->IsDerivedFrom(GameManager::kClassID))
            static_cast<GameManager*>(manager)->NetworkOnApplicationQuit();
    }
}

// The screen manager is told the cursor left the window, and the cursor is no longer allowed
// there, which releases its lock to the window.
void ReleaseCursor()
{
    if (ScreenManager* screen = GetScreenManagerPtr()) {
        screen->SetCursorInsideWindow(false);
        screen->SetCursorAllowed(false);
    }
}

void CleanupAtExit()
{
    RuntimeStaticCleanup();
}

void AddPlayerClassHooks()
{
    if (s_ClassHooksAdded)
        return;
    s_ClassHooksAdded = true;
    RegisterEngineClasses();
}

// The scripts' mouse messages of the frame, cameras rendering into textures left out; a frame
// whose mouse the GUI used sends them with nothing under the mouse.
void SendMouseEvents()
{
    ScriptingManager* manager = FindScriptingManager();
    ScriptingMethodPtr method = manager != nullptr ? manager->GetCommonClasses().doSendMouseEvents : nullptr;
    if (method == nullptr)
        return;
    const GUIState* gui = GetGUIStatePtr();
    const int mouseUsedByGUI = gui != nullptr && gui->mouseUsed != 0 ? 1 : 0;
    const int kSkipTextureCameras = 1;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddInt(mouseUsedByGUI);
    invocation.arguments.AddInt(kSkipTextureCameras);
    invocation.logException = true;
    invocation.InvokeChecked();
}

// The behaviours' passes of the frame while their managers exist, and the delayed calls.
void FillBehaviourPasses()
{
    PlayerLoopEngineHooks& hooks = GetPlayerLoopEngineHooks();
    hooks.FixedBehaviourUpdate = []() {
        if (BehaviourManagersExist())
            GetFixedBehaviourManager().Update();
    };
    hooks.BehaviourUpdate = []() {
        if (BehaviourManagersExist())
            GetBehaviourManager().Update();
    };
    hooks.LateBehaviourUpdate = []() {
        if (BehaviourManagersExist())
            GetLateBehaviourManager().Update();
    };
    hooks.DelayedCalls = [](DelayedCallMode modeMask) {
        Object* manager = GetManagerPtrFromContext(ManagerContext::kDelayedCallManager);
        if (manager != nullptr && manager->IsDerivedFrom(DelayedCallManager::kClassID))
            static_cast<DelayedCallManager*>(manager)->Update(modeMask);
    };
    hooks.EngineBehaviourUpdate = []() {
        if (BehaviourManagersExist())
            GetUpdateManager().Update();
    };
    hooks.SendMouseEvents = SendMouseEvents;
    hooks.ProceduralMaterialUpdate = []() {
        if (ProceduralQueue* queue = GetProceduralQueue())
            queue->Update(false);
    };
}

bool InitializeEngine()
{
    SetCurrentThreadAsMainThread();
    AddPlayerClassHooks();
    Object::InitializeAllClasses();
    CreateMessageRegistry();
    InitializeManagerContext();
    // The render-texture pool, the screen manager and the GUI manager are there before any
    // class initialisation runs (the texture classes' hooks make the first two when an embedder
    // runs the hooks without the engine; once made, they keep them).
    RenderTexturePool::InitializeClass();
    ScreenManager::InitializeClass();
    InstallGUIPlayerServices(true);
    CallInitializeClassHooks();
    Gradient::StartupHook();
    // Before the first procedural material is constructed.
    CreateProceduralQueue();
    InstallAsyncOperationScripting();
    InstallUserAuthorizationHost(true);
    InstallPrimitiveServices(true);
    FillBehaviourPasses();
    s_EngineInitialized = true;
    return true;
}

bool InitializeEngineGraphics()
{
    if (s_EngineGraphicsInitialized)
        return true;
    PrintToConsole("Initialize engine version: %s\n", kEngineReleaseString);
    CreateJobScheduler();
    InitQuelmarGlobals();
    CallPostInitializeClassHooks();
    BuildMessageHandlerTables();
    InitializeBuiltinResources();
    // Before any shader of the data builds: a shader that fails falls back to it, and one left
    // with shadow passes only takes its first pass. Data without built-in resources has none to
    // load; the first shader that needs it reports that.
    const PersistentManager* persistent = GetPersistentManagerPtr();
    if (persistent != nullptr && IsFileCreated(persistent->ResolvePath(BuiltinResourceManager::kDefaultResourcesPath)))
        Shader::LoadErrorShader();
    s_EngineGraphicsInitialized = true;
    GetGlobalCallbacks().arrays[GlobalCallbacks::kInitializedEngineGraphics].Invoke();
    return true;
}

// The objects of the list, in ascending instance ID, but the managers when asked to keep them
// and those marked don't-save when asked to keep those. A game object owns the components it
// lists: the game objects go first, each with its components, and a component a kept game
// object lists stays with it. Instance IDs say nothing of ownership: an asset's component is
// numbered before its game object when a reference reached it first, and freed on its own it
// stayed listed, to be freed again with the game object.
void DeleteObjects(LiveObjectList& objects, bool keepManagers, bool keepDontSave)
{
    const auto kept = [&](Object* object) {
        return (keepManagers && object->IsDerivedFrom(GameManager::kClassID)) ||
               (keepDontSave && (object->GetHideFlags() & kDontSaveHideFlag) != 0);
    };
    std::unordered_set<const Object*> listedByKept;
    objects.ForEach([&](Object* object) {
        if (!object->IsDerivedFrom(GameObject::kClassID))
            return;
        GameObject& gameObject = *static_cast<GameObject*>(object);
        if (!kept(object)) {
            DestroyGameObjectWithComponents(gameObject);
            return;
        }
        // Found without loading: nothing is loaded under the object lock.
        for (const GameObject::ComponentPair& entry : gameObject.GetComponentContainer())
            if (const Object* component = entry.component.IsResolved()
                                              ? entry.component.GetResolvedPointer()
                                              : InstanceIDMap::Lookup(entry.component.GetInstanceID()))
                listedByKept.insert(component);
    });
    objects.ForEach([&](Object* object) {
        if (!object->IsDerivedFrom(GameObject::kClassID) && !kept(object) && listedByKept.count(object) == 0)
            DestroySingleObject(object);
    });
}

// The scene's game objects come from the quit's list of them; every other object from one list
// made once most objects are gone and shared by the steps that follow.
void CleanupAllObjects(LiveObjectList& gameObjects)
{
    DestroySceneGameObjects(gameObjects, true);
    DestroySceneGameObjects(gameObjects, false);
    // The destructions below take the persistent manager's lock, which comes before the object
    // lock: taken here first, in that order, it is never asked for under the object lock.
    PersistentManager* persistentLock = GetPersistentManagerPtr();
    if (persistentLock != nullptr)
        persistentLock->Lock();
    LockObjectMap();
    // Most objects went with the scene: every later search and lookup of the clean-up walks a
    // table sized for those left instead of one sized for the whole scene.
    InstanceIDMap::ShrinkToFit();
    LiveObjectList objects(Object::kClassID);
    DeleteObjects(objects, true, true);
    DeleteObjects(objects, true, false);
    // Managers last: slots 21 down to 1 lose their file identity first.
    for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot) {
        Object* manager = GetManagerPtrFromContext(slot);
        if (manager == nullptr)
            continue;
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        SetManagerInContext(slot, nullptr);
        DestroySingleObject(manager);
    }
    SetManagerInContext(0, nullptr);
    DeleteObjects(objects, false, false);
    WaitForScreenshotWriter();
    UnlockObjectMap();
    if (persistentLock != nullptr)
        persistentLock->Unlock();
}

void CleanupEngine(LiveObjectList& gameObjects)
{
    if (GfxDevice* device = GetGfxDevice())
        device->FinishRendering();
    // The cache owns meshes that the object clean-up would otherwise destroy under it.
    ClearCachedTextMeshes();
    CleanupGeneratedTextures();
    CleanupAllObjects(gameObjects);
    InstallUserAuthorizationHost(false);
    // After the objects: destroyed procedural materials leave the queue.
    DestroyProceduralQueue();
    DestroyMessageIdentifierList();
    CallClassCleanupHooks();
    DestroyJobScheduler();
    DestroyCursorRecord();
    InstallGUIPlayerServices(false);
    InstallPrimitiveServices(false);
    s_EngineInitialized = false;
    s_EngineGraphicsInitialized = false;
    ClearLogListeners();
}
}

void SetPlayerShellCallbacks(const PlayerShellCallbacks& callbacks)
{
    s_Shell = callbacks;
}

const PlayerShellCallbacks& GetPlayerShellCallbacks()
{
    return s_Shell;
}

void RuntimeStaticInitialize()
{
    if (s_StaticInitialized)
        return;
    s_StaticInitialized = true;
    SetCurrentThreadAsMainThread();
    // The labelled allocators take over from the fallback heap before any start-up callback.
    InitializeMemoryManager();
    RunRuntimeInitializers();
    if (!s_AtExitRegistered) {
        std::atexit(CleanupAtExit);
        s_AtExitRegistered = true;
    }
}

void RuntimeStaticCleanup()
{
    if (!s_StaticInitialized)
        return;
    s_StaticInitialized = false;
    RunRuntimeCleanups();
    ClearCurrentDirectory();
    MemoryManager& memory = GetMemoryManager();
    memory.EndFrame(true);
    memory.ReleaseThreadAllocators();
    // The memory manager is not shut down: static destructors run after this clean-up and free
    // their blocks through the global delete, which a shut-down manager could no longer hand to
    // the allocators that made them (they would leak).
}

bool PlayerInitEngineNoGraphics(const EngineString& dataFolder, const EngineString& applicationFolder)
{
    if (s_StageFails[kStageEngineNoGraphics])
        return false;
    if (!IsFileCreated(JoinPath(dataFolder, "mainData"))) {
        PrintToConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    // The static set-up normally ran from the command-line parse; an embedder that skipped it
    // gets it here (it runs once).
    RuntimeStaticInitialize();
    InitPersistentManager();
    SetCurrentDirectory(dataFolder);
    PersistentManager& manager = GetPersistentManager();
    manager.SetPathRemap("library/orvel default resources", JoinPath(applicationFolder, "Data/orvel default resources"));
    manager.SetPathRemap("resources/orvel_builtin_extra", "Resources/orvel_builtin_extra");
    if (!InitializeEngine()) {
        PrintToConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    EngineString error = PreloadGlobalManagers("mainData");
    if (!error.empty()) {
        PrintToConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (s_StageFails[kStageEngineGraphics])
        return false;
    const EngineString unsupported = GetGraphicsCaps().CheckGPUSupported();
    if (!unsupported.empty()) {
        PrintToConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", unsupported.c_str());
        return false;
    }
    if (!InitializeEngineGraphics()) {
        PrintToConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    if (s_Shell.startHardwareStats != nullptr)
        s_Shell.startHardwareStats();
    EngineString error = PlayerLoadGlobalManagers("mainData");
    if (!error.empty()) {
        PrintToConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    GUIStyle::SetDefaultFont(nullptr);
    return true;
}

void PlayerLoadFirstLevel()
{
    ResetLoadedLevel(0);
    if (GetPersistentManagerPtr() == nullptr)
        return;
    {
        AwakeQueue queue;
        queue.Init(kMemSerialization);
        CollectLevelGameManagers(queue);
    }
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel("mainData", "sharedassets0.assets", 0, kFirstLevel, true);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime();
}

void SetPlayerPause(PlayerPauseState state)
{
    if (state == s_PauseState)
        return;
    // Without build settings there is no engine to tell: only the state changes, so the shell
    // still skips its frames.
    if (GetManagerPtrFromContext(kBuildSettingsSlot) == nullptr) {
        s_PauseState = state;
        return;
    }
    if (IAudio* audio = GetIAudio())
        audio->SetPause(state == kPlayerPaused);
    if (TimeManager* time = GetTimeManagerPtr())
        time->RequestSync();
    if (state == kPlayerPaused)
        ReleaseCursor();
    s_PauseState = state;
    MessageData data(kMessageParameterBool, state == kPlayerPaused);
    BroadcastMessageToActiveGameObjects(kOnApplicationPause, data);
}

PlayerPauseState GetPlayerPause()
{
    return s_PauseState;
}

void PlayerCleanup(bool cleanupEngine)
{
    s_PauseState = kPlayerPaused;
    s_ShuttingDown = true;
    // One search of the scene's game objects for the quit's message and the clean-up's first
    // steps; it is made again only if objects were registered in between.
    LiveObjectList gameObjects(GameObject::kClassID);
    if (GetManagerPtrFromContext(kPlayerSettingsSlot) != nullptr) {
        GetInputManager().SetShouldQuit(true);
        MessageData none;
        BroadcastMessageToActiveGameObjects(kOnApplicationQuit, none, gameObjects);
        QuitNetworkManagers();
        if (IAudio* audio = GetIAudio())
            audio->StopVideoTextures();
        ReleaseCursor();
        if (PreloadManager* preload = GetPreloadManagerPtr())
            preload->Stop();
    }
    DestroyPreloadManager();
    if (s_Shell.syncPreferences != nullptr)
        s_Shell.syncPreferences();
    if (s_Shell.resetTouchSlots != nullptr)
        s_Shell.resetTouchSlots();
    if (cleanupEngine) {
        if (s_EngineInitialized)
            CleanupEngine(gameObjects);
        // The clean-up disabled and destroyed the scene's scripts: what they stored then is
        // written too.
        if (s_Shell.syncPreferences != nullptr)
            s_Shell.syncPreferences();
        CleanupScriptingRuntime();
    }
    ReportUnreachedScheduledScreenshots();
    if (GetPersistentManagerPtr() != nullptr)
        DestroyPersistentManager();
    if (s_Shell.releaseHardwareStats != nullptr)
        s_Shell.releaseHardwareStats();
}

bool IsPlayerShuttingDown()
{
    return s_ShuttingDown;
}

int GetTargetFrameRate()
{
    return s_TargetFrameRate;
}

void SetTargetFrameRate(int fps)
{
    s_TargetFrameRate = fps;
    if (s_Shell.frameRateChanged != nullptr)
        s_Shell.frameRateChanged(fps);
}

bool GetRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->runInBackground;
}

void SetRunInBackground(bool run)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    bool changed = settings->runInBackground != run;
    settings->runInBackground = run;
    if (changed && run)
        SetPlayerPause(kPlayerRunning);
}

int GetRuntimePlatform()
{
    return 8;
}

void SetPlayerStartupStageFailsForTests(PlayerStartupStage stage, bool fails)
{
    s_StageFails[stage] = fails;
}
