// The global manager of the quality levels (slot 11): six built-in levels of rendering
// trade-offs, the index in force (which the preferences key "OrvelGraphicsQuality" may override
// after loading), and the push of the level to the texture and level-of-detail systems.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Camera/LODManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"

/// The preferences key whose integer overrides the level in force after loading.
extern const char* const kGraphicsQualityPreferenceKey; ///< "OrvelGraphicsQuality"

/// One quality level; a new level has the values of "Fastest".
struct QualitySetting {
    std::string name = "Fastest";
    int pixelLightCount = 0;
    int shadows = 0;
    int shadowResolution = 0;
    int shadowProjection = 1;
    int shadowCascades = 1;
    float shadowDistance = 15.0f;
    int blendWeights = 1;
    int textureQuality = 1;
    int anisotropicTextures = 0;
    int antiAliasing = 0;
    int vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    float lodBias = 0.3f;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", 0x800);
    transfer.Align();
    transfer.Transfer(pixelLightCount, "pixelLightCount", 0x800);
    transfer.Transfer(shadows, "shadows", 0x800);
    transfer.Transfer(shadowResolution, "shadowResolution", 0x800);
    transfer.Transfer(shadowProjection, "shadowProjection", 0x800);
    transfer.Transfer(shadowCascades, "shadowCascades", 0x800);
    transfer.Transfer(shadowDistance, "shadowDistance", 0x800);
    transfer.Transfer(blendWeights, "blendWeights", 0x800);
    transfer.Transfer(textureQuality, "textureQuality", 0x800);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", 0x800);
    transfer.Transfer(antiAliasing, "antiAliasing", 0x800);
    transfer.Transfer(softParticles, "softParticles", 0x800);
    transfer.Transfer(softVegetation, "softVegetation", 0x801);
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", 0x800);
    transfer.Transfer(lodBias, "lodBias", 0x800);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", 0x800);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", 0x800);
    transfer.Align();
}

class QualitySettings : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kQualitySettingsClassID };
    enum { kDefaultLevel = 3 };

    explicit QualitySettings(MemoryLabel label) : GlobalGameManager(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Chooses the level in force (the preferences key first) and applies it.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// An empty list gets the built-in "Good" level; every level's fields are kept in range.
    void CheckConsistency() override;
    /// The six built-in levels, "Good" in force.
    void Reset() override;

    DECLARE_OBJECT_SERIALIZE()

    /// Pushes the level in force to the texture and level-of-detail systems.
    void ApplySettings();

    const QualitySetting& GetCurrent() const { return m_QualitySettings[size_t(m_CurrentQuality)]; }
    int GetCurrentIndex() const { return m_CurrentQuality; }
    int GetLevelCount() const { return int(m_QualitySettings.size()); }
    float GetCurrentShadowDistance() const { return GetCurrent().shadowDistance; }

    /// The built-in level of the index (0 "Fastest" to 5 "Fantastic").
    static QualitySetting GetBuiltinLevel(int index);

    std::vector<QualitySetting> m_QualitySettings;
    int m_StrippedMaximumLODLevel = 0;
    int m_CurrentQuality = kDefaultLevel;
};

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", 0x800);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", 0x800);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

/// The manager of slot 11; GetQualitySettingsPtr is null while none exists.
QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();

/// The level in force's anti-aliasing, clamped to 0..4; with no quality settings loaded,
/// `defaultValue` clamped likewise.
int GetCurrentAntiAliasing(int defaultValue);

/// What the texture system does when a quality value in force changes.
class TextureQualityListener {
public:
    virtual ~TextureQualityListener() {}
    /// Every texture's sampling settings again under the new anisotropic mode.
    virtual void ApplyAnisoMode(int mode) = 0;
    /// Every texture uploaded again with `limit` top mip levels skipped.
    virtual void ReloadTexturesWithMasterLimit(int limit) = 0;
};

/// The texture system's quality state: a change of value reaches the listener, a repeated value
/// does nothing. The mode starts unset (-1), the master limit at 0.
void SetAnisoLimit(int mode);
void SetMasterTextureLimit(int limit, bool reload);
int GetAnisoLimit();
int GetMasterTextureLimit();
/// The listener (texture system) and the level-of-detail record (rendering core); null: none.
void SetTextureQualityListener(TextureQualityListener* listener);
void SetLODSettingsRecord(LODSettingsRecord* record);
/// Tests: the state in force back to its start.
void ResetTextureQualityStateForTests();

void RegisterClass_QualitySettings();
