/*
 * Holds a level's occlusion data handle and replaces it when serialized bytes are read. The object
 * owns the handle: loading first releases what is held, and the destructor releases the last one.
 * The renderer scene may be using the same pointer, so it is asked to rebuild before that pointer
 * is released.
 */
#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/Camera/OcclusionCullingRuntime.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"

IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)

SceneSettings::SceneSettings(MemoryLabel label)
    : LevelGameManager(label), m_PVSObjectsArray(kMemDynamicArray), m_PVSPortalsArray(kMemDynamicArray)
{
}

SceneSettings::~SceneSettings()
{
    ReleaseOcclusionData();
}

void SceneSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (RendererScene* scene = GetRendererSceneIfExists())
        scene->RequestOcclusionRebuild();
}

void SceneSettings::ReleaseOcclusionData()
{
    if (m_OcclusionData == nullptr)
        return;
    RendererScene* scene = GetRendererSceneIfExists();
    // The comparison limits the request to a scene built from this very data, and has to come
    // before the release, while the scene can still let go of the pointer.
    if (scene != nullptr && scene->GetOcclusionData() == m_OcclusionData)
        scene->RequestOcclusionRebuild();
    ::ReleaseOcclusionData(m_OcclusionData);
    m_OcclusionData = nullptr;
}

void SceneSettings::LoadPVSData(const dynamic_array<uint8_t>& bytes)
{
    ReleaseOcclusionData();
    if (bytes.empty())
        return;
    OcclusionData* data = LoadOcclusionData(bytes.data(), bytes.size());
    // Refused data is released here, and m_OcclusionData stays null because the old handle was
    // dropped at the top.
    if (GetOcclusionDataStatus(data) != 0)
    {
        ReportLogMessage("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling "
                         "data.",
                         0, "", __LINE__, kLogModeScriptWarning, this);
        ::ReleaseOcclusionData(data);
        return;
    }
    m_OcclusionData = data;
}

SceneSettings* GetSceneSettingsIfExists()
{
    Object* manager = GetManagerFromContext(ManagerContext::kSceneSettings);
    // The class check guards the cast: a manager of an unrelated class in the slot gives null.
    return manager != nullptr && manager->IsDerivedFrom(SceneSettings::kClassID) ? static_cast<SceneSettings*>(manager)
                                                                                : nullptr;
}

void RegisterClass_SceneSettings()
{
    if (!Object::IsClassIDRegistered(LevelGameManager::kClassID))
        RegisterClass_LevelGameManager();
    Object::RegisterClass(SceneSettings::kClassID, LevelGameManager::kClassID, "SceneSettings", sizeof(SceneSettings),
                          CreateObjectOfClass<SceneSettings>, false);
}
