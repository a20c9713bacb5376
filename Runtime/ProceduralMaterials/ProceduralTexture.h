// ProceduralTexture (class 186): one output of a procedural material shown as a 2D texture. It
// records which output of the graph it shows and how that output is formatted, keeps baked pixels
// that stand in until a generated result arrives, and uploads baked data, a one-pixel placeholder
// or generated outputs. Uploads run on the main thread.
#pragma once

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Textures/Texture.h"

#include <cstdint>
#include <vector>

class ProceduralMaterial;
struct GeneratedOutput;

/// Width, height, mip levels and texture format of baked pixels or of an upload.
struct TextureParameters {
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 60;

    static const char* GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

class ProceduralTexture : public Texture {
public:
    typedef Texture Super;
    enum { kClassID = kProceduralTextureClassID };

    enum UploadState { kUploadNothing = 0, kUploadPlaceholder = 1, kUploadBaked = 3, kUploadGenerated = 4 };
    /// Texture flags.
    enum { kFlagUploaded = 0x2, kFlagBindIntoMaterial = 0x4 };

    explicit ProceduralTexture(MemoryLabel label);
    ~ProceduralTexture() override;
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    bool IsTexture() const override { return false; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// ChooseTextureFormat.
    void AwakeAfterLoadThreaded() override;

    int GetDimension() const override;
    bool ExtractImage(PixelImage& image, int imageIndex) const override { return false; }
    int GetDataWidth() const override { return m_LastUpload.width; }
    int GetDataHeight() const override { return m_LastUpload.height; }
    bool HasMipMap() const override { return m_LastUpload.mipLevels != 1; }
    int CountDataMipmaps() const override { return m_LastUpload.mipLevels; }
    /// Deletes the device texture when uploaded; upload state 0.
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    /// Baked data again: from memory, else read again from the texture's file.
    void UploadToGfxDevice() override;

    /// Main thread, from the queue's update; the caller frees the output's buffer.
    void UploadGeneratedOutput(GeneratedOutput& output);
    /// A copy for another procedural material (0x4: to be bound into its properties).
    ProceduralTexture* CloneForMaterial(ProceduralMaterial* material);
    /// Puts this texture in place of the source texture in the owning material's properties.
    void BindIntoMaterial();
    /// The texture format, then the usage-mode repair.
    void ChooseTextureFormat();

    ProceduralMaterial* GetOwnerMaterial() const { return m_Material; }
    void SetOwnerMaterial(ProceduralMaterial* material);
    PPtr<ProceduralMaterial> GetSubstanceMaterialReference() const { return m_SubstanceMaterial; }
    void SetSubstanceMaterialReference(PPtr<ProceduralMaterial> material) { m_SubstanceMaterial = material; }
    uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint32_t GetSubstancePackageUID() const { return uint32_t(m_SubstanceTextureUID >> 32); }
    uint32_t GetSelectUID() const { return m_SelectUID; }
    void SetSelectUID(uint32_t uid) { m_SelectUID = uid; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int type) { m_AlphaSource = type; }
    uint64_t GetAlphaSourceUID() const { return m_AlphaSourceUID; }
    void SetAlphaSourceUID(uint64_t uid) { m_AlphaSourceUID = uid; }
    bool GetAlphaSourceIsGrayscale() const { return m_AlphaSourceIsGrayscale; }
    void SetAlphaSourceIsGrayscale(bool grayscale) { m_AlphaSourceIsGrayscale = grayscale; }
    int GetMipmaps() const { return m_Mipmaps; }
    void SetMipmaps(int mipmaps) { m_Mipmaps = mipmaps; }
    int GetFormat() const { return m_Format; }
    void SetFormat(int format) { m_Format = format; }
    int GetTextureFormat() const { return m_TextureFormat; }
    void SetTextureFormat(int format) { m_TextureFormat = format; }
    uint32_t GetTextureFlags() const { return m_TextureFlags; }
    int GetUploadState() const { return m_UploadState; }
    const TextureParameters& GetLastUpload() const { return m_LastUpload; }
    /// Width, height and mip count 0, format 60: the next generated output re-creates the texture.
    void ResetLastUpload() { m_LastUpload = TextureParameters(); }
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    void SetBakedData(const std::vector<uint8_t>& data, const TextureParameters& parameters)
    {
        m_BakedData = data;
        m_BakedParameters = parameters;
    }
    TextureID GetSourceTextureID() const { return m_SourceTextureID; }

    DECLARE_OBJECT_SERIALIZE()

private:
    void UploadBakedData();
    void UploadPlaceholder();
    /// The sampler settings handed to the device with the given mipmap flag and colour space.
    void ApplySettingsWith(bool mipmapped, int colorSpace);

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_Material = nullptr;
    /// The instance ID of m_Material, which destruction looks up instead of trusting the pointer.
    int32_t m_MaterialID = 0;
    uint64_t m_SubstanceTextureUID = 0;
    uint32_t m_SelectUID = 0;
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    int32_t m_Mipmaps = 0;
    uint32_t m_TextureFlags = 0;
    int32_t m_UploadState = kUploadNothing;
    int32_t m_Format = 0;
    int32_t m_TextureFormat = 0;
    TextureParameters m_LastUpload;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_SourceTextureID = 0;
};

template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Align();
    transfer.Transfer(m_Mipmaps, "m_Mipmaps");
    transfer.Transfer(m_Format, "Format");
    transfer.Transfer(GetWritableSettings(), "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    int32_t usageMode = GetUsageMode();
    int32_t colorSpace = GetStoredColorSpace();
    transfer.Transfer(usageMode, "m_LightmapFormat");
    transfer.Transfer(colorSpace, "m_ColorSpace");
    if (transfer.IsReading()) {
        SetUsageModeNoApply(usageMode);
        SetStoredColorSpaceNoDirty(colorSpace);
    }
    if (m_Format > 3)
        m_Format = 0;
}

void RegisterClass_ProceduralTexture();
