// The scene settings (class 29, a level manager, slot 17): the level's baked occlusion data with the
// renderers and portals its objects and gates refer to. Loading hands the "m_PVSData" bytes to the
// occlusion-culling runtime; waking up asks the renderer scene to rebuild its static part from
// them before the next camera renders. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtrTransfer.h"

struct OcclusionData;

/// A reference stored as "PPtr<" the class ">" whether or not that class is registered here.
template <int ClassID>
struct SceneSettingsReference {
    PPtr<Object> object;

    static const char* GetTypeString()
    {
        return ClassID == kRendererClassID ? "PPtr<Renderer>" : "PPtr<OcclusionPortal>";
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(object);
    }
};
/// The class ID the portal references name (no portal class is registered in this system).
enum { kOcclusionPortalClassID = 183 };

class SceneSettings : public LevelGameManager {
public:
    typedef LevelGameManager Super;
    enum { kClassID = kSceneSettingsClassID };

    explicit SceneSettings(MemoryLabel label);
    /// When the renderer scene was built from this object's data it rebuilds first.
    ~SceneSettings() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Asks the renderer scene to rebuild its static part before the next camera renders.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE()

    OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    const dynamic_array<SceneSettingsReference<kRendererClassID>>& GetPVSObjects() const { return m_PVSObjectsArray; }
    const dynamic_array<SceneSettingsReference<kOcclusionPortalClassID>>& GetPVSPortals() const
    {
        return m_PVSPortalsArray;
    }

private:
    /// Takes loaded "m_PVSData" bytes: releases the data held, then loads them through the runtime;
    /// unusable data is released with a warning.
    void LoadPVSData(const dynamic_array<uint8_t>& bytes);
    void ReleaseOcclusionData();

    OcclusionData* m_OcclusionData = nullptr;
    dynamic_array<SceneSettingsReference<kRendererClassID>> m_PVSObjectsArray;
    dynamic_array<SceneSettingsReference<kOcclusionPortalClassID>> m_PVSPortalsArray;
};

template <class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The bytes are not kept: the runtime's data stands for them (and has no bytes to give back
    // without data, so a level written here carries none).
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    transfer.Transfer(bytes, "m_PVSData");
    transfer.Align();
    if (transfer.IsReading())
        LoadPVSData(bytes);
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}

/// The loaded level's scene settings (slot 17), or null.
SceneSettings* GetSceneSettingsIfExists();

void RegisterClass_SceneSettings();
