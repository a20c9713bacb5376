// LightmapSettings (class 157): the level manager that lists the scene's baked lightmaps and
// its light probes. Renderers name a lightmap by index; the rendering core reads the texture IDs
// of each lightmap from the table kept here (three per lightmap) and picks the lightmap shader
// keywords from the mode. Loading a level additively appends its lightmaps. Main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtrTransfer.h"

#include <vector>

class Texture2D;

/// One lightmap: the serialized lightmap and indirect lightmap, and a third one set in memory.
struct LightmapData {
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    /// Never serialized.
    PPtr<Texture2D> m_ThirdLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lightmap, "m_Lightmap");
        transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
    }
};

enum LightmapsMode { kSingleLightmapsMode = 0, kDualLightmapsMode = 1, kDirectionalLightmapsMode = 2 };

class LightmapSettings : public LevelGameManager {
public:
    typedef LevelGameManager Super;
    enum { kClassID = kLightmapSettingsClassID };
    /// The most lightmaps a level may hold (indices 254 and 255 mean none).
    enum { kMaxLightmaps = 254, kTextureIDsPerLightmap = 3 };

    explicit LightmapSettings(MemoryLabel label);
    ~LightmapSettings() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Rebuilds the texture-ID table.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE()

    /// The light probes the reference names, or null.
    Object* GetLightProbes() const { return m_LightProbes; }
    void SetLightProbes(Object* probes) { m_LightProbes = probes; }
    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    /// Replaces the list and rebuilds the table.
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    /// Appends up to the limit of kMaxLightmaps, reporting what does not fit.
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }
    /// Dual lightmaps with the forward flag set.
    bool UseDualLightmapsInForward() const
    {
        return m_LightmapsMode == kDualLightmapsMode && m_UseDualLightmapsInForward;
    }

    /// Three texture IDs per lightmap (lightmap, indirect, third; 0 for none), by lightmap index.
    const TextureID* GetLightmapTextureIDs() const { return m_TextureIDs; }
    /// The number of lightmaps the table covers; indices at or beyond it have none.
    int GetLightmapTextureIDCount() const { return m_TextureIDCount; }

private:
    void RebuildTextureIDs();

    TextureID* m_TextureIDs = nullptr;
    int m_TextureIDCount = 0;
    PPtr<Object> m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    int32_t m_LightmapsMode = kDualLightmapsMode;
    int32_t m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

/// The level's lightmap settings (manager slot 20), or null.
LightmapSettings* GetLightmapSettings();

void RegisterClass_LightmapSettings();
