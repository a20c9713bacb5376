/*
 * Holds the state that textures of all kinds have in common and pushes it to the graphics device
 * and to the sheet entries that show the texture. A setter stores its value and calls the virtual
 * ApplySettings, so a subclass with a second device texture can update that one too. The
 * anisotropy limits and the master texture limit are process-wide; changing the anisotropy mode,
 * or the limit with a reload, walks the live textures so that they pick up the new value. Device
 * data is released through one routine that can run twice, first from the cleanup before deletion
 * and again from the destructor.
 */
#include "Runtime/Textures/Texture.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/TextureIdRegistry.h"

#include <algorithm>

namespace {
int s_MasterTextureLimit = 0;
int s_AnisotropicMode = kAnisoEnable;
int gUserMinAniso = kMinUserAnisoLevel;
int gUserMaxAniso = kMaxUserAnisoLevel;
ProceduralTextureReloadCallback s_ProceduralReload = nullptr;

dynamic_array<Object*> LiveTextures()
{
    dynamic_array<Object*> textures;
    Object::FindObjectsOfClass(Texture::kClassID, &textures, true);
    return textures;
}
}

Texture::Texture(MemoryLabel label)
    : NamedObject(label), m_TexID(GfxDevice::CreateTextureID()), m_SheetEntries(kMemDynamicArray)
{
}

Texture::~Texture()
{
    ReleaseDeviceData();
}

bool Texture::CleanupBeforeDelete()
{
    // Released before the base cleanup runs, with the result kept in a local so that neither call
    // can be skipped by the short-circuit of the ||.
    const bool released = ReleaseDeviceData();
    return Super::CleanupBeforeDelete() || released;
}

bool Texture::ReleaseDeviceData()
{
    // Entries point back at this texture, so they are detached first, even when the ID is already
    // gone. No entry is left pointing at a destroyed texture.
    for (SheetTextureEntryBase* entry : m_SheetEntries) {
        entry->m_RegisteredTexture = nullptr;
        entry->m_RegisteredIndex = -1;
    }
    m_SheetEntries.clear();
    if (m_TexID == 0)
        return false;
    TextureIdRegistry::Erase(m_TexID);
    if (GfxDevice* device = GetGfxDevice())
        device->FreeTextureID(m_TexID);
    // Zero marks the ID as given back; the destructor's later call then stops at the test above
    // instead of freeing it twice.
    m_TexID = 0;
    return true;
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

int Texture::GetEffectiveAnisoLevel() const
{
    // Point filtering and a level of 0 are tested before the limits, so the forced mode does not
    // raise them. With limits 9 to 16, level 0 gives 1, level 4 gives 9 and level 12 stays 12;
    // with limits 1 to 1, level 8 gives 1.
    if (m_TextureSettings.m_FilterMode == kTexFilterNearest || m_TextureSettings.m_Aniso == 0)
        return 1;
    if (m_TextureSettings.m_Aniso < gUserMinAniso)
        return gUserMinAniso;
    return std::min(m_TextureSettings.m_Aniso, gUserMaxAniso);
}

int Texture::GetColorSpaceForDevice() const
{
    return IsActiveColorSpaceLinear() ? m_ColorSpace : 0;
}

void Texture::ApplySettingsToTextureID(TextureID texture)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetTextureParams(texture, GetDimension(), m_TextureSettings.m_FilterMode,
                                 m_TextureSettings.m_WrapMode, GetEffectiveAnisoLevel(), HasMipMap(),
                                 GetColorSpaceForDevice());
}

void Texture::ApplySettings()
{
    // The mip bias is not among the parameters the device gets here, so it travels through the
    // sheet entries instead.
    ApplySettingsToTextureID(m_TexID);
    for (SheetTextureEntryBase* entry : m_SheetEntries)
        entry->SetMipBias(m_TextureSettings.m_MipBias);
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetUsageMode(int mode)
{
    if (m_LightmapFormat == mode)
        return;
    m_LightmapFormat = mode;
    // The sampler parameters do not include the usage mode. Texture2D passes it along with the
    // pixels, so a new mode reaches the device at the next upload.
    ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

void Texture::NotifyUVScaleChanged()
{
    for (SheetTextureEntryBase* entry : m_SheetEntries)
        entry->SetUVScale(m_UVScaleX, m_UVScaleY);
}

void Texture::AddSheetEntry(SheetTextureEntryBase* entry)
{
    entry->m_RegisteredTexture = this;
    entry->m_RegisteredIndex = static_cast<int>(m_SheetEntries.size());
    m_SheetEntries.push_back(entry);
}

void Texture::RemoveSheetEntry(SheetTextureEntryBase* entry, int index)
{
    // The index must still match the entry. A removal can move another entry into a new slot, so
    // callers should read m_RegisteredIndex afresh rather than keep a copy.
    if (index < 0 || index >= static_cast<int>(m_SheetEntries.size()) || m_SheetEntries[size_t(index)] != entry) {
        ErrorString("Texture sheet entry is not registered at its index");
        return;
    }
    // Filling the hole with the last entry avoids shifting the rest: removing A from A, B, C
    // leaves C, B, and C now has index 0.
    SheetTextureEntryBase* last = m_SheetEntries.back();
    m_SheetEntries[size_t(index)] = last;
    last->m_RegisteredIndex = index;
    m_SheetEntries.pop_back();
    // Cleared last because the removed entry may itself be the last one, in which case the line
    // that renumbers `last` has just written to it.
    entry->m_RegisteredTexture = nullptr;
    entry->m_RegisteredIndex = -1;
}

int Texture::GetMasterTextureLimit()
{
    return s_MasterTextureLimit;
}

void Texture::SetMasterTextureLimit(int limit, bool reloadTextures)
{
    if (limit == s_MasterTextureLimit)
        return;
    // Stored before the reload, because uploads read the limit to decide how many mip levels to
    // skip.
    s_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    for (Object* object : LiveTextures()) {
        // Procedural textures are left to the callback below, which would otherwise reload them a
        // second time.
        if (object->GetCachedClassID() == kProceduralTextureClassID)
            continue;
        Texture* texture = static_cast<Texture*>(object);
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    if (s_ProceduralReload != nullptr)
        s_ProceduralReload(true, true);
}

// The device's resource-reload request asks for this with (true, true, false). The shell keeps
// one graphics context for the whole run and nothing reloads the device's resources (see the
// devices' RecreateGraphicsResources), so nothing in the player calls it.
void Texture::ReloadAll(bool unload, bool load, bool forceUnload)
{
    for (Object* object : LiveTextures()) {
        Texture* texture = static_cast<Texture*>(object);
        if (unload)
            texture->UnloadFromGfxDevice(forceUnload);
        if (load)
            texture->UploadToGfxDevice();
    }
    if (s_ProceduralReload != nullptr)
        s_ProceduralReload(unload, load);
}

int Texture::GetAnisotropicFilteringMode()
{
    return s_AnisotropicMode;
}

void Texture::SetAnisotropicFilteringMode(int mode, bool force)
{
    if (mode == s_AnisotropicMode && !force)
        return;
    s_AnisotropicMode = mode;
    switch (mode) {
        case kAnisoDisable:
            gUserMinAniso = 1;
            gUserMaxAniso = 1;
            break;
        case kAnisoForceEnable:
            gUserMinAniso = kForcedMinAnisoLevel;
            gUserMaxAniso = kMaxUserAnisoLevel;
            break;
        // kAnisoEnable and unknown values both land here and get the full range from 1 to 16.
        default:
            gUserMinAniso = kMinUserAnisoLevel;
            gUserMaxAniso = kMaxUserAnisoLevel;
            break;
    }
    // Runs after the limits are set, since ApplySettings works out the effective level from them.
    for (Object* object : LiveTextures())
        static_cast<Texture*>(object)->ApplySettings();
}

void Texture::SetGlobalAnisoLimits(int minAniso, int maxAniso)
{
    // Live textures are not touched here; they see the new limits the next time their settings are
    // applied.
    gUserMinAniso = minAniso;
    gUserMaxAniso = maxAniso;
    if (minAniso <= 0)
        ErrorString("gUserMinAniso < 1");
    if (maxAniso > kMaxUserAnisoLevel)
        ErrorString("gUserMaxAniso > 16");
}

void Texture::GetGlobalAnisoLimits(int& minAniso, int& maxAniso)
{
    minAniso = gUserMinAniso;
    maxAniso = gUserMaxAniso;
}

void Texture::SetProceduralTextureReloadCallback(ProceduralTextureReloadCallback callback)
{
    s_ProceduralReload = callback;
}

void RegisterClass_Texture()
{
    // The base class has to be known before a class can be registered under it, so it is
    // registered on demand, whichever class comes first.
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(Texture::kClassID, NamedObject::kClassID, "Texture", sizeof(Texture), CreateNothing, true);
}
