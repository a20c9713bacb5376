// Texture: the abstract base of every texture asset (class 27). It owns what all textures share:
// the texture ID the graphics device knows it by, the sampler settings, the stored colour space
// and usage mode, the UV scale and texel size shaders read, and the property-sheet entries that
// show it. Its statics hold the process-wide texture state: the master texture limit and the
// anisotropic-filtering mode and limits. Main thread only; no locks.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/SheetTextureEntryBase.h"

class PixelImage;

/// Type-tree meta flag of the serialized fields that describe a texture's pixel layout.
const uint32_t kMetaTextureLayoutField = 0x10;

enum AnisotropicFilteringMode { kAnisoDisable = 0, kAnisoEnable = 1, kAnisoForceEnable = 2 };

/// The colour space a texture's data is stored in.
enum TextureStoredColorSpace { kTexStoredColorSpaceLinear = 0, kTexStoredColorSpaceGamma = 1 };

const int kMinUserAnisoLevel = 1;
const int kMaxUserAnisoLevel = 16;
/// The lower bound of the forced mode.
const int kForcedMinAnisoLevel = 9;

/// Reloads the textures of procedural materials with the two flags of a texture reload.
typedef void (*ProceduralTextureReloadCallback)(bool unload, bool load);

class Texture : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kTextureClassID };

    explicit Texture(MemoryLabel label);
    ~Texture() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Releases the device data (see ReleaseDeviceData).
    bool CleanupBeforeDelete() override;
    /// Clamps the sampler settings.
    void CheckConsistency() override;
    /// Usage mode and colour space to 0.
    void Reset() override;
    bool IsTexture() const override { return true; }

    // The texture operations, in this order.
    virtual int GetDimension() const = 0;
    /// Copies pixels into the caller's image; false when impossible.
    virtual bool ExtractImage(PixelImage& image, int imageIndex) const = 0;
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool HasNativeNPOTSupport() const { return false; }
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountDataMipmaps() const = 0;
    /// Hands the sampler settings to the device, then the mip bias to every sheet entry.
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;

    TextureID GetTextureID() const { return m_TexID; }

    // Sampler settings; each setter re-applies the settings only when the value changes.
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetWritableSettings() { return m_TextureSettings; }
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetAnisoLevel(int level);
    void SetMipMapBias(float bias);
    /// The anisotropy handed to the device: 1 for point filtering or no anisotropy, else the
    /// requested level within the global limits.
    int GetEffectiveAnisoLevel() const;

    /// The usage mode handed to the device at upload ("m_LightmapFormat").
    int GetUsageMode() const { return m_LightmapFormat; }
    void SetUsageMode(int mode);
    void SetUsageModeNoApply(int mode) { m_LightmapFormat = mode; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    void SetStoredColorSpace(int colorSpace);
    void SetStoredColorSpaceNoDirty(int colorSpace) { m_ColorSpace = colorSpace; }
    /// The stored colour space while the active colour space is linear, else 0.
    int GetColorSpaceForDevice() const;

    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    /// Stores the UV scale; NotifyUVScaleChanged hands it to the sheet entries.
    void SetUVScale(float x, float y)
    {
        m_UVScaleX = x;
        m_UVScaleY = y;
    }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }
    void NotifyUVScaleChanged();

    // The property-sheet entries that show the texture.
    /// The entry gets the texture and the index of the new last slot.
    void AddSheetEntry(SheetTextureEntryBase* entry);
    /// The last entry moves into `index`; the removed entry is unregistered.
    void RemoveSheetEntry(SheetTextureEntryBase* entry, int index);
    int GetSheetEntryCount() const { return static_cast<int>(m_SheetEntries.size()); }
    SheetTextureEntryBase* GetSheetEntry(int index) const { return m_SheetEntries[size_t(index)]; }

    // Process-wide texture state.
    static int GetMasterTextureLimit();
    /// A changed limit is stored; with reloadTextures every live texture but procedural ones
    /// is unloaded and uploaded again, then procedural materials reload theirs.
    static void SetMasterTextureLimit(int limit, bool reloadTextures);
    /// For every live texture in instance-ID order: unload (when asked), upload (when asked);
    /// then the same to procedural materials.
    static void ReloadAll(bool unload, bool load, bool forceUnload);
    static int GetAnisotropicFilteringMode();
    /// A new mode (or force) sets the limits of the mode and re-applies every texture's settings.
    static void SetAnisotropicFilteringMode(int mode, bool force);
    /// Stores both; logs an error for a minimum below 1 or a maximum above 16.
    static void SetGlobalAnisoLimits(int minAniso, int maxAniso);
    static void GetGlobalAnisoLimits(int& minAniso, int& maxAniso);
    static void SetProceduralTextureReloadCallback(ProceduralTextureReloadCallback callback);

protected:
    /// Hands the sampler settings of this texture to the device for `texture` (one of its IDs).
    void ApplySettingsToTextureID(TextureID texture);
    /// Erases the ID from the registry, frees it, sets it to 0 and unregisters every sheet
    /// entry. Subclasses delete their device textures first. True when there was an ID.
    bool ReleaseDeviceData();

private:
    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int32_t m_LightmapFormat = 0;
    int32_t m_ColorSpace = 0;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    dynamic_array<SheetTextureEntryBase*> m_SheetEntries;
};

/// Registers the abstract class (no factory) under NamedObject.
void RegisterClass_Texture();
