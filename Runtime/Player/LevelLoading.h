// Levels: the loaded-level record, the level lookup by name and index, the level operation of
// the preload queue (read on the loading thread, switched on the main thread) and the
// unloading of the current scene. Main thread unless noted.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Objects/AwakeQueue.h"

#include <cstdint>

class GameObject;
class LiveObjectList;
class Object;

enum LoadLevelMode { kLoadLevel = 0, kLoadLevelAdditive = 1, kFirstLevel = 2 };

class PreloadLevelOperation : public PreloadManagerOperation {
public:
    /// Makes and queues the operation; the caller owns the first reference.
    static PreloadLevelOperation* LoadLevel(const EngineString& levelPath, const EngineString& sharedAssetsPath,
                                            int levelIndex, LoadLevelMode mode, bool mustCompleteNextFrame);

    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow); }
    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() const override { return m_MustCompleteNextFrame; }

private:
    PreloadLevelOperation() { m_AwakeQueue.Init(kMemSerialization); }

    std::atomic<bool> m_AllowSceneActivation{true};
    dynamic_array<int32_t> m_PreloadList;
    int m_LevelIndex = -1;
    EngineString m_LevelPath;
    EngineString m_SharedAssetsPath;
    LoadLevelMode m_Mode = kLoadLevel;
    bool m_MustCompleteNextFrame = false;
    AwakeQueue m_AwakeQueue;
};

/// Resolves a level by name (index -1) or index to its data file and shared-assets file; an
/// unknown level logs the build-settings error and answers false.
bool GetLevelPathAndAssetPath(const EngineString& name, int index, EngineString* path, EngineString* sharedAssetsPath,
                              int* outIndex);
/// A memory-loaded "BuildPlayer-<name>" file exists; names with "/" or ".." never match.
bool CanStreamedLevelBeLoaded(const EngineString& name);

/// The scripts' level load: null (after the error) when the level is unknown.
PreloadLevelOperation* LoadLevelAsync(const EngineString& name, int index, bool additive, bool mustCompleteNextFrame);
/// The blocking form: the level is switched by the next frame's preload step.
bool LoadLevel(const EngineString& name, int index, bool additive);

int GetLoadedLevelIndex();
EngineString GetLoadedLevelName();
int GetLevelCount();
bool IsLoadingLevel();
void DontDestroyOnLoad(Object* object);
const dynamic_array<int32_t>& GetDontDestroyOnLoadList();
/// Starts the record over at the index; the don't-destroy list is forgotten.
void ResetLoadedLevel(int index);

/// Destroys every scene game object that is neither persistent nor marked don't-save, then
/// the level managers.
void UnloadCurrentLevel();
/// Destroys the game objects of the list that are not persistent (loaded from a file) as a
/// script's immediate destroy does (their scripts disabled and destroyed), roots first, each
/// with its hierarchy; with keepDontSave those marked don't-save stay.
void DestroySceneGameObjects(LiveObjectList& gameObjects, bool keepDontSave);
/// Destroys the game object's components, then the game object.
void DestroyGameObjectWithComponents(GameObject& gameObject);

/// Called after each level switch ("OnLevelWasLoaded" has been sent) and after each scene
/// unload; registered by other subsystems.
typedef void (*LevelCallback)();
void AddDidLoadLevelCallback(LevelCallback callback);
void AddDidUnloadSceneCallback(LevelCallback callback);
