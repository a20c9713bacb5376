// Texture3D (class 117): a volume texture with its own pixel store: every mip level of the
// volume one after another, each level's depth slices one after another. Main thread only.
#pragma once

#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureDimension.h"
#include "Runtime/Transfer/TransferFlags.h"

#include <cstdint>

/// Largest width, height and depth of a volume texture.
const int kMaxTexture3DDimension = 1024;
/// Formats above this one cannot be volume textures.
const int kMaxTexture3DFormat = 9;

class Texture3D : public Texture {
public:
    typedef Texture Super;
    enum { kClassID = kTexture3DClassID };

    explicit Texture3D(MemoryLabel label);
    ~Texture3D() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    bool CleanupBeforeDelete() override;
    /// Uploads unless there are no pixels (modes 0 and 4).
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Usage mode, colour space and sampler settings to their defaults.
    void Reset() override;
    int GetRuntimeMemoryBytes() const override { return int(m_DataSize); }

    DECLARE_OBJECT_SERIALIZE()

    int GetDimension() const override { return kTexDim3D; }
    /// The first depth slice, scaled bilinearly into the destination.
    bool ExtractImage(PixelImage& image, int imageIndex) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountDataMipmaps() const override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override { UploadTexture(true); }

    /// Power-of-two sizes up to 1024 and formats 1-9 only; on failure nothing changes.
    bool InitTexture(int width, int height, int depth, int format, bool mipmap);
    /// Rebuilds the mip levels first when asked, then uploads.
    void Apply(bool updateMipmaps);
    /// False when the device cannot sample volume textures or there are no pixels.
    bool UploadTexture(bool force);
    void RebuildMipMap();

    int GetDepth() const { return m_Depth; }
    int GetTextureFormat() const { return int(m_Format); }
    uint8_t* GetPixels() { return m_Pixels; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_IsUploaded; }

private:
    /// Bytes of all levels of that volume; -1 beyond the int32 range.
    static int64_t ComputeDataSize(int width, int height, int depth, int format, bool mipmap);
    uint8_t* AllocatePixels(size_t bytes, int format) const;
    void FreePixels();
    void DeleteDeviceTexture();
    /// Checks a read layout against the byte count; false refuses the data.
    bool IsReadLayoutValid(uint32_t byteCount);
    template <class TransferFunction>
    void TransferImageData(TransferFunction& transfer);

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    uint32_t m_Format = kTexFormatARGB32;
    uint8_t* m_Pixels = nullptr;
    uint32_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_IsUploaded = false;
};

template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    const uint32_t layout = kMetaTextureLayoutField;
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", layout);
    transfer.Transfer(m_Height, "m_Height", layout);
    transfer.Transfer(m_Depth, "m_Depth", layout);
    transfer.Transfer(m_Format, "m_Format", layout);
    transfer.Transfer(m_MipMap, "m_MipMap", layout);
    transfer.Align();
    transfer.Transfer(m_DataSize, "m_DataSize", layout);
    transfer.Transfer(GetWritableSettings(), "m_TextureSettings");
    TransferImageData(transfer);
}

template <class TransferFunction>
void Texture3D::TransferImageData(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsReading) {
        uint32_t byteCount = 0;
        transfer.TransferTypelessData(byteCount, "image data");
        FreePixels();
        DeleteDeviceTexture();
        if (IsReadLayoutValid(byteCount)) {
            m_Pixels = AllocatePixels(byteCount, int(m_Format));
            transfer.TransferTypelessDataContent(byteCount, m_Pixels);
            if (m_Pixels != nullptr) {
                SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
                return;
            }
        } else {
            transfer.TransferTypelessDataContent(byteCount, nullptr);
        }
        m_Width = m_Height = m_Depth = 0;
        m_DataSize = 0;
    } else {
        uint32_t byteCount = m_Pixels != nullptr ? m_DataSize : 0;
        transfer.TransferTypelessData(byteCount, "image data");
        transfer.TransferTypelessDataContent(byteCount, m_Pixels);
    }
}

void RegisterClass_Texture3D();
