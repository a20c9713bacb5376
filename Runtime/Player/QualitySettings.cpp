// Quality levels: the built-in table, the choice of the level in force, the consistency clamps,
// the push of the level to textures and levels of detail, and the registration in slot 11.
#include "Runtime/Player/QualitySettings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Player/PlayerShellInterface.h"

// Keeps a list of quality levels with an index into it, and carries the level at that index to the
// texture and level-of-detail systems. AwakeAfterLoad settles the index first, then ApplySettings
// pushes the level, because GetCurrent indexes the list without a check. Texture values go through
// file-level state that filters out repeats before the listener is called, while level-of-detail
// values are written straight into a record that another system supplies. The listener and the
// record may both be absent.
const char* const kGraphicsQualityPreferenceKey = "OrvelGraphicsQuality";

namespace {
// Lies outside the 0..3 that CheckConsistency allows, so the first mode pushed from a checked
// level differs from it and reaches the listener.
const int kNoAnisoMode = -1;
int s_AnisoMode = kNoAnisoMode;
int s_MasterTextureLimit = 0;
TextureQualityListener* s_TextureListener = nullptr;
LODSettingsRecord* s_LODSettings = nullptr;

// 1, 2 or 4: values between are lowered to the next allowed one.
int ClampToOneTwoFour(int value)
{
    value = Clamp(value, 1, 4);
    return value == 3 ? 2 : value;
}

// Rounds down to 0, 2, 4 or 8 samples: 1 becomes 0, 3 becomes 2, 6 becomes 4, and 8 or more
// becomes 8.
int ClampAntiAliasing(int value)
{
    if (value <= 1)
        return 0;
    if (value <= 3)
        return 2;
    if (value <= 7)
        return 4;
    return 8;
}

// The table rows fill these fields by position, so a field added or moved here must be added or
// moved in each row too. GetBuiltinLevel must copy it as well.
struct BuiltinLevel {
    const char* name;
    int pixelLightCount, shadows, shadowResolution, shadowCascades;
    float shadowDistance;
    int blendWeights, textureQuality, anisotropicTextures, antiAliasing, vSyncCount;
    bool softParticles, softVegetation;
    float lodBias;
    int particleRaycastBudget;
};

// The row order is the level index: kDefaultLevel (3) relies on "Good" being the fourth row.
const BuiltinLevel kBuiltinLevels[] = {
    {"Fastest", 0, 0, 0, 1, 15, 1, 1, 0, 0, 0, false, false, 0.3f, 4},
    {"Fast", 0, 0, 0, 1, 20, 2, 0, 0, 0, 0, false, false, 0.4f, 16},
    {"Simple", 1, 1, 0, 1, 20, 2, 0, 1, 0, 0, false, false, 0.7f, 64},
    {"Good", 2, 2, 1, 2, 40, 2, 0, 1, 0, 1, false, true, 1.0f, 256},
    {"Beautiful", 3, 2, 2, 2, 70, 4, 0, 2, 2, 1, true, true, 1.5f, 1024},
    {"Fantastic", 4, 2, 2, 4, 150, 4, 0, 2, 2, 1, true, true, 2.0f, 4096},
};
const int kBuiltinLevelCount = int(sizeof(kBuiltinLevels) / sizeof(kBuiltinLevels[0]));
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

QualitySetting QualitySettings::GetBuiltinLevel(int index)
{
    // An index out of range gives the nearest end: -1 yields "Fastest", 9 yields "Fantastic".
    const BuiltinLevel& source = kBuiltinLevels[Clamp(index, 0, kBuiltinLevelCount - 1)];
    QualitySetting level;
    level.name = source.name;
    level.pixelLightCount = source.pixelLightCount;
    level.shadows = source.shadows;
    level.shadowResolution = source.shadowResolution;
    level.shadowCascades = source.shadowCascades;
    level.shadowDistance = source.shadowDistance;
    level.blendWeights = source.blendWeights;
    level.textureQuality = source.textureQuality;
    level.anisotropicTextures = source.anisotropicTextures;
    level.antiAliasing = source.antiAliasing;
    level.vSyncCount = source.vSyncCount;
    level.softParticles = source.softParticles;
    level.softVegetation = source.softVegetation;
    level.lodBias = source.lodBias;
    level.particleRaycastBudget = source.particleRaycastBudget;
    // shadowProjection and maximumLODLevel are not in the table, so they keep the defaults of
    // QualitySetting, 1 and 0.
    return level;
}

void QualitySettings::Reset()
{
    Super::Reset();
    m_QualitySettings.clear();
    for (int i = 0; i < kBuiltinLevelCount; ++i)
        m_QualitySettings.push_back(GetBuiltinLevel(i));
    m_CurrentQuality = kDefaultLevel;
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Must come before the index clamp at the end, whose upper bound would be -1 for an empty
    // list.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetBuiltinLevel(kDefaultLevel));
    for (QualitySetting& level : m_QualitySettings)
    {
        level.pixelLightCount = std::max(level.pixelLightCount, 0);
        // Written as a negated comparison so that NaN, for which each comparison is false, also
        // becomes 0; a plain "< 0" test would let it through.
        if (!(level.shadowDistance >= 0))
            level.shadowDistance = 0;
        if (!(level.lodBias >= 0))
            level.lodBias = 0;
        level.shadows = Clamp(level.shadows, 0, 2);
        level.shadowResolution = Clamp(level.shadowResolution, 0, 3);
        level.shadowProjection = Clamp(level.shadowProjection, 0, 1);
        level.textureQuality = Clamp(level.textureQuality, 0, 10);
        level.anisotropicTextures = Clamp(level.anisotropicTextures, 0, 3);
        level.vSyncCount = Clamp(level.vSyncCount, 0, 2);
        level.maximumLODLevel = Clamp(level.maximumLODLevel, 0, 7);
        level.shadowCascades = ClampToOneTwoFour(level.shadowCascades);
        level.blendWeights = ClampToOneTwoFour(level.blendWeights);
        level.antiAliasing = ClampAntiAliasing(level.antiAliasing);
    }
    // With three levels, a stored index of 5 becomes 2.
    m_CurrentQuality = Clamp(m_CurrentQuality, 0, int(m_QualitySettings.size()) - 1);
}

void QualitySettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Never used empty, whether or not the consistency check ran.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetBuiltinLevel(kDefaultLevel));
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    // Without a preferences callback the index that was loaded stays.
    int chosen = shell.preferenceInt != nullptr ? shell.preferenceInt(kGraphicsQualityPreferenceKey, m_CurrentQuality)
                                                : m_CurrentQuality;
    // The preference can hold any integer, so it is limited here again: with six levels, 9 becomes
    // 5 and -2 becomes 0.
    m_CurrentQuality = chosen < 0 ? 0 : std::min(chosen, int(m_QualitySettings.size()) - 1);
    ApplySettings();
}

void QualitySettings::ApplySettings()
{
    const QualitySetting& level = GetCurrent();
    SetAnisoLimit(level.anisotropicTextures);
    // The limit starts at 0, so a first level with textureQuality 0, such as "Good", causes no
    // reload, while "Fastest" with 1 does.
    SetMasterTextureLimit(level.textureQuality, true);
    int maximumLOD = level.maximumLODLevel;
    // In play mode the larger value wins: a level with 0 and a stripped maximum of 2 gives 2, but
    // outside play mode it gives 0.
    if (IsPlayMode())
        maximumLOD = std::max(maximumLOD, m_StrippedMaximumLODLevel);
    if (s_LODSettings != nullptr)
    {
        s_LODSettings->lodBias = level.lodBias;
        s_LODSettings->maximumLODLevel = maximumLOD;
    }
}

QualitySettings* GetQualitySettingsPtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kQualitySettings);
    // The class is checked before the cast, so a slot holding an object of another class counts as
    // empty.
    if (manager == nullptr || !manager->IsDerivedFrom(QualitySettings::kClassID))
        return nullptr;
    return static_cast<QualitySettings*>(manager);
}

QualitySettings& GetQualitySettings()
{
    // Precondition: the manager exists. Callers that may run without one use the pointer version.
    return *GetQualitySettingsPtr();
}

int GetCurrentAntiAliasing(int defaultValue)
{
    int value = defaultValue;
    QualitySettings* settings = GetQualitySettingsPtr();
    if (settings != nullptr && settings->GetLevelCount() > 0)
        value = settings->GetCurrent().antiAliasing;
    // A level may hold 8, but the result stops at 4.
    return Clamp(value, 0, 4);
}

void SetAnisoLimit(int mode)
{
    if (mode == s_AnisoMode)
        return;
    s_AnisoMode = mode;
    if (s_TextureListener != nullptr)
        s_TextureListener->ApplyAnisoMode(mode);
}

void SetMasterTextureLimit(int limit, bool reload)
{
    if (limit == s_MasterTextureLimit)
        return;
    // Stored even when reload is false or no listener is set, so the getter returns the new limit
    // in either case.
    s_MasterTextureLimit = limit;
    if (reload && s_TextureListener != nullptr)
        s_TextureListener->ReloadTexturesWithMasterLimit(limit);
}

int GetAnisoLimit() { return s_AnisoMode; }
int GetMasterTextureLimit() { return s_MasterTextureLimit; }
// Only stores the pointer: a listener set after a level was applied is not told the values in
// force and has to read them through the getters.
void SetTextureQualityListener(TextureQualityListener* listener) { s_TextureListener = listener; }
// The record is filled at the next ApplySettings, not here. It is not owned and must outlive its
// use, or be replaced by null.
void SetLODSettingsRecord(LODSettingsRecord* record) { s_LODSettings = record; }

void ResetTextureQualityStateForTests()
{
    // The listener and the level-of-detail record stay installed.
    s_AnisoMode = kNoAnisoMode;
    s_MasterTextureLimit = 0;
}

void RegisterClass_QualitySettings()
{
    // The base class is registered first, and only when it is not registered yet, since other
    // managers share it.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(QualitySettings::kClassID, GlobalGameManager::kClassID, "QualitySettings",
                          sizeof(QualitySettings), CreateObjectOfClass<QualitySettings>, false);
}
