// Level loads through the preload queue: the files are read on the loading thread into the
// operation's awake queue; the main thread destroys the old scene (keeping what is marked
// don't-destroy-on-load), registers and wakes the new objects and tells the game objects.
#include "Runtime/Player/LevelLoading.h"

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameManagerLoading.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/DontSaveMarks.h"
#include "Runtime/Objects/UnusedAssets/GarbageCollectSharedAssets.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/LiveObjectList.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Particles/LegacyParticles.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ProceduralMaterials/ProceduralQueue.h"
#include "Runtime/Objects/IDCollectorFunctor.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexturePool.h"

#include <set>
#include <vector>

namespace {

// The loading thread lets the main thread integrate: a main thread waiting for the load wakes.
void WakePreloadingMainThread()
{
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->WakeMainThread();
}

struct LoadedLevelRecord {
    int levelIndex = -1;
    dynamic_array<int32_t> dontDestroyOnLoad{kMemSerialization};
    bool hasLoadedLevelName = false;
    EngineString loadedLevelName;
    EngineString pendingLevelName;
};

LoadedLevelRecord& GetRecord()
{
    static LoadedLevelRecord s_Record;
    return s_Record;
}

std::vector<LevelCallback>& DidLoadLevelCallbacks()
{
    static std::vector<LevelCallback> s_Callbacks;
    return s_Callbacks;
}

std::vector<LevelCallback>& DidUnloadSceneCallbacks()
{
    static std::vector<LevelCallback> s_Callbacks;
    return s_Callbacks;
}

// A script-given level name that stays one file name of the data folder.
bool IsPlainLevelName(const EngineString& name)
{
    return !name.empty() && name.find('/') == EngineString::npos && name.find('\\') == EngineString::npos &&
           name.find("..") == EngineString::npos;
}

void RunDelayedCalls(DelayedCallMode mask)
{
    if (GetPlayerLoopEngineHooks().DelayedCalls != nullptr)
        GetPlayerLoopEngineHooks().DelayedCalls(mask);
}

void ApplyQualitySettings()
{
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings();
}

// The physics manager puts its settings (gravity, the layers' collision matrix, the default
// material) into the physics scene once the level is in; the physics module already did so when
// a switch made the scene anew, so this is idempotent.
void AwakePhysicsManager()
{
    if (Object* physics = GetManagerPtrFromContext(ManagerContext::kPhysicsManager))
        physics->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

const char* LightmapsModeName(int mode)
{
    static const char* const kNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"};
    return mode >= 0 && mode < 4 ? kNames[mode] : "";
}

// The lightmaps of a level loaded additively join the current list: its lightmapped renderers,
// and its terrains (the built-in "Terrain" script, told by message), move their indices past the
// lightmaps already there; the loaded settings do not stay.
void MergeLoadedLightmaps(AwakeQueue& awakeQueue)
{
    LightmapSettings* loaded = nullptr;
    for (int bucket = 0; bucket < AwakeQueue::kBucketCount && loaded == nullptr; ++bucket)
        for (size_t i = 0; i < awakeQueue.GetBucketSize(bucket) && loaded == nullptr; ++i)
            if (awakeQueue.GetItem(bucket, i).classID == kLightmapSettingsClassID) {
                Object* object = InstanceIDMap::Lookup(awakeQueue.GetItem(bucket, i).instanceID);
                if (object != nullptr && object->GetClassID() == LightmapSettings::kClassID)
                    loaded = static_cast<LightmapSettings*>(object);
            }
    if (loaded == nullptr)
        return;
    LightmapSettings* current = GetLightmapSettings();
    if (current != nullptr && current != loaded && !loaded->GetLightmaps().empty()) {
        if (loaded->GetLightmapsMode() != current->GetLightmapsMode())
            WarningString(FormatString("The loaded level has a different lightmaps mode than the current one. Current: "
                                       "%s. Loaded: %s. Will use: %s.",
                                       LightmapsModeName(current->GetLightmapsMode()),
                                       LightmapsModeName(loaded->GetLightmapsMode()),
                                       LightmapsModeName(current->GetLightmapsMode()))
                              .c_str());
        const int offset = int(current->GetLightmaps().size());
        if (offset > 0) {
            Object* terrainScript = AreBuiltinResourcesInitialized()
                                        ? GetBuiltinResourceManager().GetResource(MonoScript::kClassID, "Terrain")
                                        : nullptr;
            for (int bucket = 0; bucket < AwakeQueue::kBucketCount; ++bucket)
                for (size_t i = 0; i < awakeQueue.GetBucketSize(bucket); ++i) {
                    Object* object = InstanceIDMap::Lookup(awakeQueue.GetItem(bucket, i).instanceID);
                    if (object == nullptr)
                        continue;
                    if (object->IsDerivedFrom(Renderer::kClassID)) {
                        Renderer& renderer = *static_cast<Renderer*>(object);
                        const int index = renderer.GetLightmapIndex();
                        if (index >= 0 && index < 254)
                            renderer.SetLightmapIndex(index + offset);
                    } else if (terrainScript != nullptr && object->GetClassID() == MonoBehaviour::kClassID &&
                               static_cast<MonoBehaviour*>(object)->GetScript() == terrainScript) {
                        MessageData data(kMessageParameterInt, offset);
                        SendEngineMessageToObject(object, kShiftLightmapIndex, data);
                    }
                }
        }
        current->AppendLightmaps(loaded->GetLightmaps());
    }
    if (loaded != current)
        DestroySingleObject(loaded);
}

// Registers the loaded objects, binds the level managers, closes the scene file unless it is
// held in memory, and wakes the objects.
void IntegrateLevelObjects(const EngineString& levelPath, AwakeQueue& awakeQueue, bool bindManagers)
{
    awakeQueue.RegisterInstanceIDs();
    if (bindManagers)
        CollectLevelGameManagers(awakeQueue);
    PersistentManager& manager = GetPersistentManager();
    if (!manager.IsMemoryLoadedFile(levelPath))
        manager.UnloadFile(levelPath);
    manager.AwakeLoadedObjects(awakeQueue);
}

// After a level replaced the previous one: what only the old level used is freed (with the
// managed heap's references counted), temporaries it left go, the device forgets the state it
// cached, and the managed heap is collected whole; then the new level's particle systems start
// and end a frame at once, the legacy emitters update, the renderers they queued refresh their
// registration, the after-load delayed calls run and the quality settings apply. The planes the
// systems cached for world collision came from the previous level.
void FinishLevelLoad()
{
    CollectUnusedAssetsAndDelete(true);
    if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
        pool->UpdateFrame(0);
    if (GfxDevice* device = GetGfxDevice())
        device->InvalidateState();
    CollectScriptingGarbage();
    ParticleSystem::DropCollisionPlaneCaches();
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
    UpdateLegacyParticleEmitters();
    ParticleSystem::SyncJobs();
    ProcessPendingSceneUpdates();
    AwakePhysicsManager();
    RunDelayedCalls(kRunAfterLevelLoad);
    ApplyQualitySettings();
}

void PlayerLoadLevelFromThread(int levelIndex, const EngineString& levelPath, AwakeQueue& awakeQueue)
{
    if (GetPlayerShellCallbacks().hideKeyboard != nullptr)
        GetPlayerShellCallbacks().hideKeyboard();
    LoadedLevelRecord& record = GetRecord();

    // Everything the kept objects reference survives too; the marks last for the unload only.
    std::set<int32_t> kept;
    for (size_t i = 0; i < record.dontDestroyOnLoad.size();) {
        Object* object = InstanceIDMap::Lookup(record.dontDestroyOnLoad[i]);
        if (object == nullptr) {
            record.dontDestroyOnLoad[i] = record.dontDestroyOnLoad.back();
            record.dontDestroyOnLoad.pop_back();
            continue;
        }
        kept.insert(object->GetInstanceID());
        CollectDependencies(*object, kept);
        ++i;
    }
    {
        const DontSaveMarks marks(kept);
        if (IAudio* audio = GetIAudio())
            audio->PauseVideoTextures();
        UnloadCurrentLevel();
    }

    record.levelIndex = levelIndex;
    record.hasLoadedLevelName = false;
    if (levelIndex < 0) {
        record.hasLoadedLevelName = true;
        record.loadedLevelName = record.pendingLevelName;
        record.pendingLevelName.clear();
    }
    IntegrateLevelObjects(levelPath, awakeQueue, true);
    FinishLevelLoad();
    MessageData data(kMessageParameterInt, levelIndex);
    BroadcastMessageToActiveGameObjects(kOnLevelWasLoaded, data);
    GetGlobalCallbacks().arrays[GlobalCallbacks::kDidLoadLevel].Invoke();
    for (LevelCallback callback : DidLoadLevelCallbacks())
        callback();
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidLoadLevel();
}
}

PreloadLevelOperation* PreloadLevelOperation::LoadLevel(const EngineString& levelPath,
                                                        const EngineString& sharedAssetsPath, int levelIndex,
                                                        LoadLevelMode mode, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->m_LevelPath = levelPath;
    operation->m_SharedAssetsPath = sharedAssetsPath;
    operation->m_LevelIndex = levelIndex;
    operation->m_Mode = mode;
    operation->m_MustCompleteNextFrame = mustCompleteNextFrame;
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void PreloadLevelOperation::Perform()
{
    PersistentManager& manager = GetPersistentManager();
    // Procedural materials made by this load carry its stamp: the load waits for them below.
    ProceduralQueue* procedural = m_LevelPath.empty() ? nullptr : GetProceduralQueue();
    if (procedural != nullptr)
        procedural->IncrementLoadCounter();
    // A streamed level's shared assets are a file held in memory.
    const bool hasSharedAssets = !m_SharedAssetsPath.empty() && (IsFileCreated(MakeAbsolutePath(m_SharedAssetsPath)) ||
                                                                 manager.IsMemoryLoadedFile(m_SharedAssetsPath));
    if (hasSharedAssets) {
        // The loading thread's load looks the ID up under the object lock first: the main thread
        // may be changing the map meanwhile.
        int32_t id = manager.InstanceIDForPathAndLocalID(m_SharedAssetsPath, 1);
        Object* object = manager.LoadObjectOnLoadingThread(id);
        if (object != nullptr && object->GetClassID() == PreloadData::kClassID)
            for (const PPtr<Object>& asset : static_cast<PreloadData*>(object)->m_Assets)
                m_PreloadList.push_back(asset.GetInstanceID());
    }

    dynamic_array<int32_t> keptPathIDs(kMemTempAlloc);
    if (!m_LevelPath.empty()) {
        dynamic_array<SerializedObjectEntry> entries(kMemTempAlloc);
        manager.GetObjectsOfFile(m_LevelPath, entries);
        for (const SerializedObjectEntry& entry : entries) {
            bool keep;
            if (!Object::IsDerivedFromClassID(entry.classID, kGameManagerClassID))
                keep = true;
            else if (Object::IsDerivedFromClassID(entry.classID, LevelGameManager::kClassID))
                keep = m_Mode != kLoadLevelAdditive || entry.classID == kLightmapSettingsClassID;
            else
                keep = false;
            if (keep)
                keptPathIDs.push_back(entry.pathID);
        }
    }

    LoadProgress progress;
    progress.out = GetProgressTarget();
    progress.scale = 0.9f;
    progress.total = float(m_PreloadList.size() + keptPathIDs.size());
    manager.LoadObjectsOnLoadingThread(m_PreloadList.data(), int(m_PreloadList.size()), &progress);
    SetProgress(*GetProgressTarget());
    if (!m_LevelPath.empty()) {
        if (hasSharedAssets)
            manager.LoadFileOnLoadingThread(m_SharedAssetsPath, nullptr, nullptr, -1, false, nullptr);
        manager.AllowIntegrationAndWait(WakePreloadingMainThread);
        manager.Lock();
        manager.LoadFileOnLoadingThread(m_LevelPath, keptPathIDs.data(), nullptr, int(keptPathIDs.size()), true,
                                        &progress);
        manager.MoveActivationQueueToAwakeQueue(m_AwakeQueue);
        manager.Unlock();
        // The level completes only once the main thread has uploaded its materials' textures: a
        // main thread that waits for the load is woken to integrate them meanwhile.
        if (procedural != nullptr) {
            WakePreloadingMainThread();
            procedural->WaitForLoadedMaterials(&progress);
        }
        SetProgress(0.9f);
    } else {
        manager.AllowIntegrationAndWait(WakePreloadingMainThread);
        MarkDone(1.0f);
    }
}

void PreloadLevelOperation::IntegrateMainThread()
{
    if (m_LevelPath.empty()) {
        GetPersistentManager().IntegrateAllLoadedObjects();
    } else if (m_Mode == kLoadLevel) {
        PlayerLoadLevelFromThread(m_LevelIndex, m_LevelPath, m_AwakeQueue);
    } else if (m_Mode == kLoadLevelAdditive) {
        IntegrateLevelObjects(m_LevelPath, m_AwakeQueue, false);
        MergeLoadedLightmaps(m_AwakeQueue);
    } else {
        DestroyLevelManagers();
        IntegrateLevelObjects(m_LevelPath, m_AwakeQueue, true);
        AwakePhysicsManager();
        RunDelayedCalls(kRunAfterLevelLoad);
        ApplyQualitySettings();
    }
    m_PreloadList.clear();
    m_AwakeQueue.Clear();
    MarkDone(1.0f);
}

bool CanStreamedLevelBeLoaded(const EngineString& name)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager == nullptr || !IsPlainLevelName(name))
        return false;
    return manager->IsMemoryLoadedFile(FormatString("BuildPlayer-%s", name.c_str()));
}

bool GetLevelPathAndAssetPath(const EngineString& name, int index, EngineString* path, EngineString* sharedAssetsPath,
                              int* outIndex)
{
    path->clear();
    sharedAssetsPath->clear();
    *outIndex = -1;
    if (index == -1 && CanStreamedLevelBeLoaded(name)) {
        *path = FormatString("BuildPlayer-%s", name.c_str());
        *sharedAssetsPath = FormatString("BuildPlayer-%s.sharedAssets", name.c_str());
        GetRecord().pendingLevelName = name;
        return true;
    }
    BuildSettings* build = GetBuildSettingsIfLoaded();
    if (index == -1)
        index = build != nullptr ? build->GetLevelIndexByName(name) : -1;
    EngineString fileName = build != nullptr ? build->GetLevelFileName(index) : EngineString();
    if (!fileName.empty() && IsFileCreated(MakeAbsolutePath(fileName))) {
        *path = fileName;
        *outIndex = index;
        *sharedAssetsPath = FormatString("sharedassets%d.assets", index);
        return true;
    }
    ErrorString(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                             "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                             name.c_str(), index)
                    .c_str());
    return false;
}

PreloadLevelOperation* LoadLevelAsync(const EngineString& name, int index, bool additive, bool mustCompleteNextFrame)
{
    EngineString path, sharedAssetsPath;
    int levelIndex = -1;
    if (!GetLevelPathAndAssetPath(name, index, &path, &sharedAssetsPath, &levelIndex))
        return nullptr;
    return PreloadLevelOperation::LoadLevel(path, sharedAssetsPath, levelIndex,
                                            additive ? kLoadLevelAdditive : kLoadLevel, mustCompleteNextFrame);
}

bool LoadLevel(const EngineString& name, int index, bool additive)
{
    PreloadLevelOperation* operation = LoadLevelAsync(name, index, additive, true);
    if (operation == nullptr)
        return false;
    operation->Release();
    return true;
}

int GetLoadedLevelIndex()
{
    return GetRecord().levelIndex;
}

EngineString GetLoadedLevelName()
{
    const LoadedLevelRecord& record = GetRecord();
    if (record.levelIndex >= 0) {
        BuildSettings* build = GetBuildSettingsIfLoaded();
        return build != nullptr ? build->GetLevelName(record.levelIndex) : EngineString();
    }
    return record.hasLoadedLevelName ? record.loadedLevelName : EngineString();
}

int GetLevelCount()
{
    BuildSettings* build = GetBuildSettingsIfLoaded();
    return build != nullptr ? build->GetLevelCount() : 0;
}

bool IsLoadingLevel()
{
    PreloadManager* preload = GetPreloadManagerPtr();
    return preload != nullptr && preload->IsBusy();
}

void DontDestroyOnLoad(Object* object)
{
    if (object != nullptr)
        GetRecord().dontDestroyOnLoad.push_back(object->GetInstanceID());
}

const dynamic_array<int32_t>& GetDontDestroyOnLoadList()
{
    return GetRecord().dontDestroyOnLoad;
}

void ResetLoadedLevel(int index)
{
    LoadedLevelRecord& record = GetRecord();
    record.levelIndex = index;
    dynamic_array<int32_t> empty(kMemSerialization);
    record.dontDestroyOnLoad.swap(empty);
    record.hasLoadedLevelName = false;
    record.loadedLevelName.clear();
    record.pendingLevelName.clear();
}

void DestroyGameObjectWithComponents(GameObject& gameObject)
{
    // Each destruction first reads its component, the component's bucket in the instance-ID map
    // and its managed wrapper, all cold: asked for together here, their cache misses overlap
    // instead of coming one after another. Only resolved entries: nothing is loaded for this.
    const GameObject::Container& components = gameObject.GetComponentContainer();
    for (const GameObject::ComponentPair& entry : components)
        if (Component* component = entry.component.GetResolvedPointer())
            __builtin_prefetch(component);
    for (const GameObject::ComponentPair& entry : components)
        if (Component* component = entry.component.GetResolvedPointer()) {
            InstanceIDMap::Prefetch(component->GetInstanceID());
            if (void* wrapper = component->GetCachedScriptingObject())
                __builtin_prefetch(wrapper);
        }
    InstanceIDMap::Prefetch(gameObject.GetInstanceID());
    while (gameObject.GetComponentCount() > 0) {
        int last = gameObject.GetComponentCount() - 1;
        Component* component = gameObject.GetComponentPtrAtIndex(last);
        gameObject.RemoveComponentAtIndex(last);
        DestroySingleObject(component);
    }
    DestroySingleObject(&gameObject);
}

void DestroySceneGameObjects(LiveObjectList& gameObjects, bool keepDontSave)
{
    // Chosen first, destroyed after: what one destruction changes never moves another in or out.
    std::vector<int32_t> doomed;
    gameObjects.ForEach([&](Object* object) {
        if (!object->IsPersistent() && (!keepDontSave || (object->GetHideFlags() & kDontSaveHideFlag) == 0))
            doomed.push_back(object->GetInstanceID());
    });
    // As a script's destroy call takes them: deactivated and told (OnDisable, OnDestroy), roots
    // with their hierarchies first, then those left (children of kept or persistent parents), so
    // that a component releases what it made (a generated mesh) and a script saves what it keeps.
    for (int32_t id : doomed) {
        GameObject* gameObject = static_cast<GameObject*>(InstanceIDMap::Lookup(id));
        Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
        if (gameObject != nullptr && (transform == nullptr || transform->GetParent() == nullptr))
            DestroyObjectImmediateChecked(gameObject);
    }
    for (int32_t id : doomed)
        if (Object* gameObject = InstanceIDMap::Lookup(id))
            DestroyObjectImmediateChecked(gameObject);
}

void UnloadCurrentLevel()
{
    uint64_t start = GetProfileTicks();
    {
        LiveObjectList gameObjects(GameObject::kClassID);
        DestroySceneGameObjects(gameObjects, true);
    }
    DestroyLevelManagers();
    GetGlobalCallbacks().arrays[GlobalCallbacks::kDidUnloadPreviousLevel].Invoke();
    for (LevelCallback callback : DidUnloadSceneCallbacks())
        callback();
    PrintToConsole("UnloadTime: %f ms\n", double(GetProfileTicks() - start) * 1e-9 * 1000.0);
}

void AddDidLoadLevelCallback(LevelCallback callback)
{
    DidLoadLevelCallbacks().push_back(callback);
}

void AddDidUnloadSceneCallback(LevelCallback callback)
{
    DidUnloadSceneCallbacks().push_back(callback);
}
