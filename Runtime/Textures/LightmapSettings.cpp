/*
 * Keeps a flat array of texture IDs in step with the list of lightmaps, so that a reader can fetch
 * IDs by index without resolving references. Loading, replacing and appending change the list
 * first and then rebuild the whole array. A rebuild frees the old array, so a pointer from
 * GetLightmapTextureIDs must be fetched again afterwards. The IDs are copies: when a texture gets
 * another ID, the array shows it only after the next rebuild.
 */
#include "Runtime/Textures/LightmapSettings.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>

namespace {
TextureID TextureIDOf(const PPtr<Texture2D>& reference)
{
    // The conversion to a pointer resolves the reference; one that leads to no texture gives ID 0.
    Texture2D* texture = reference;
    return texture != nullptr ? texture->GetTextureID() : 0;
}
}

LightmapSettings::LightmapSettings(MemoryLabel label) : LevelGameManager(label) {}

LightmapSettings::~LightmapSettings()
{
    delete[] m_TextureIDs;
}

void LightmapSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Serialization fills the list without touching the array, so the IDs are gathered here.
    RebuildTextureIDs();
}

void LightmapSettings::RebuildTextureIDs()
{
    delete[] m_TextureIDs;
    m_TextureIDCount = int(m_Lightmaps.size());
    m_TextureIDs = new TextureID[size_t(m_TextureIDCount) * kTextureIDsPerLightmap];
    for (int i = 0; i < m_TextureIDCount; ++i) {
        const LightmapData& data = m_Lightmaps[size_t(i)];
        // Lightmap 2 starts at 2 * 3 = 6 and owns entries 6 to 8.
        TextureID* ids = m_TextureIDs + size_t(i) * kTextureIDsPerLightmap;
        ids[0] = TextureIDOf(data.m_Lightmap);
        ids[1] = TextureIDOf(data.m_IndirectLightmap);
        ids[2] = TextureIDOf(data.m_ThirdLightmap);
    }
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildTextureIDs();
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    const int current = int(m_Lightmaps.size());
    const int requested = int(lightmaps.size());
    int appended = requested;
    if (current + requested > kMaxLightmaps) {
        // With 250 lightmaps present and 10 requested, 4 are appended. The lower bound of 0 covers
        // a list that is already longer than the limit.
        appended = std::max(0, kMaxLightmaps - current);
        ErrorStringObject(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. "
                                       "Appending only %i lightmaps. Objects that use lightmaps past that limit "
                                       "won't get proper lightmaps.",
                                       requested, int(kMaxLightmaps), appended)
                              .c_str(),
                          this);
    }
    // Nothing was added, so the array and pointers to it stay valid.
    if (appended < 1)
        return;
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + appended);
    RebuildTextureIDs();
}

LightmapSettings* GetLightmapSettings()
{
    Object* manager = GetManagerFromContext(ManagerContext::kLightmapSettings);
    // The slot hands out a plain Object, so the class ID is compared before the cast.
    return manager != nullptr && manager->GetClassID() == LightmapSettings::kClassID
               ? static_cast<LightmapSettings*>(manager)
               : nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

void RegisterClass_LightmapSettings()
{
    if (!Object::IsClassIDRegistered(LevelGameManager::kClassID))
        RegisterClass_LevelGameManager();
    Object::RegisterClass(LightmapSettings::kClassID, LevelGameManager::kClassID, "LightmapSettings",
                          sizeof(LightmapSettings), CreateObjectOfClass<LightmapSettings>, false);
}
