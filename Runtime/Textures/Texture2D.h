// Texture2D (class 28): the texture that keeps its pixels in memory. It holds one or more equally
// sized images (a cube map has six), each with an optional mip chain, in any texture format. It
// uploads them to the graphics device, making a scaled and a padded copy for devices that cannot
// sample its non-power-of-two size, reads pixels back from the frame buffer, resizes,
// regenerates mip levels and encodes to PNG or JPEG. Main thread only, except the push of the
// loading thread's upload queue.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Image/PixelImage.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Transfer/TransferFlags.h"

#include <cstdint>

/// Bits of the creation flags of InitTexture.
enum TextureCreationFlags {
    kTextureCreateMipMaps = 1 << 0,
    /// The old pixels and device textures are kept (the caller fills the new ones from them).
    kTextureCreateKeepPreviousData = 1 << 2,
    /// Adds device upload flag 2 to every upload.
    kTextureCreateDeviceFlag2 = 1 << 3
};

/// Bits of the upload flags handed to the device.
enum TextureUploadFlags { kTextureUploadReplace = 1, kTextureUploadDeviceFlag2 = 2 };

/// Largest width and height InitTexture accepts.
const int kMaxTextureDimension = 10000;

enum TextureEncodeKind { kTextureEncodePNG = 0, kTextureEncodeJPG = 1 };

/// The GL size a texture of `size` gets on the current device: whole blocks, then a power of two
/// where the device needs one.
int GetGLSize(int size, bool mipmapped, int format);
/// True when the device's NPOT support is full, or, without mip levels, restricted.
bool HasNPOTTextureSupport(bool mipmapped);

class Texture2D : public Texture {
public:
    typedef Texture Super;
    enum { kClassID = kTexture2DClassID };

    explicit Texture2D(MemoryLabel label);
    ~Texture2D() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Deletes the device textures, then the base release.
    bool CleanupBeforeDelete() override;
    /// Uploads unless there are no pixels (modes 0 and 4) or the threaded step already uploaded.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Queues the texture for the main thread's upload.
    void AwakeAfterLoadThreaded() override;
    /// Usage mode, colour space and sampler settings to their defaults.
    void Reset() override;
    int GetRuntimeMemoryBytes() const override { return int(sizeof(*this)); }

    DECLARE_OBJECT_SERIALIZE()

    // Texture operations.
    int GetDimension() const override { return m_TextureDimension; }
    /// Mode 1: bilinearly scaled from the closest level.
    bool ExtractImage(PixelImage& image, int imageIndex) const override { return ExtractImage(image, imageIndex, 1); }
    TextureID GetUnscaledTextureID() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasNativeNPOTSupport() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountDataMipmaps() const override;
    /// As the base, and once more for the padded copy when it is on the device.
    void ApplySettings() override;
    /// Deletes both device textures; an unreloadable texture only when forced.
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    /// Uploads again from the pixels; nothing for an unreloadable texture.
    void UploadToGfxDevice() override;

    // Texture2D operations, in this order.
    virtual void UploadTexture(bool dontUseSubImage);
    /// Validates the size and format, allocates the images and stores the new layout.
    /// nativeTexture, when not 0, is a GL name that stands for the pixels (none are allocated).
    virtual bool InitTexture(int width, int height, int format, int flags, int imageCount, uint32_t nativeTexture);
    /// Rebuilds the mip levels, then uploads.
    virtual void UpdateImageData();
    /// Uploads without touching the mip levels.
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    /// With makeNoLongerReadable the pixels go after the upload and are never reloaded.
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    /// New uninitialised pixels of the size and format (not kept from before).
    bool Resize(int width, int height, int format, bool mipmap);
    /// Reads a rectangle of the active render target into level 0 of an image.
    void ReadPixels(int imageIndex, int sourceX, int sourceY, int width, int height, int destX, int destY,
                    bool flipped, bool recalculateMipmaps);
    /// Appends the PNG (kind 0) or JPEG (kind 1, at quality) encoding of level 0 of image 0.
    bool EncodeTo(int kind, int quality, dynamic_array<uint8_t>& bytes);
    bool EncodeToPNG(dynamic_array<uint8_t>& bytes) { return EncodeTo(kTextureEncodePNG, 0, bytes); }
    /// A view of one level of one image, without copying; false for compressed formats or without pixels.
    bool GetImageReference(PixelImage& out, int imageIndex, int mipLevel) const;
    /// Writes the level of image 0 as RGBA32 pixels (see the .cpp for the size of a compressed
    /// level); false without pixels.
    bool ReadMipLevelRGBA32(int mipLevel, uint8_t* destination) const;
    /// Copies image `imageIndex` into the destination from the closest level: mode 1 scales
    /// bilinearly, mode 0 copies and pads the edges.
    bool ExtractImage(PixelImage& destination, int imageIndex, int mode) const;

    /// Called on the loading thread after a load: queues the texture for UploadQueuedTextures.
    void QueueUploadFromLoadingThread();
    /// Main thread: uploads every queued texture that still exists and has pixels.
    static void UploadQueuedTextures();
    /// The number of queued textures (tests).
    static int GetQueuedUploadCount();

    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    int GetCreationFlags() const { return m_CreationFlags; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool IsUploaded() const { return m_IsUploaded; }
    bool IsUnscaledUploaded() const { return m_IsUnscaledUploaded; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    uint8_t* GetRawImageData() { return m_Pixels; }
    const uint8_t* GetRawImageData() const { return m_Pixels; }
    /// The pixels of one image: image `index` starts index x m_CompleteImageSize bytes in.
    uint8_t* GetImageData(int index) { return m_Pixels + size_t(index) * size_t(m_CompleteImageSize); }
    TextureID GetScaledTextureID() const { return GetTextureID(); }

protected:
    /// Frees the pixels and deletes both device textures.
    void ReleasePixelsAndDeviceTextures();
    void FreePixels();
    /// Device textures only.
    void DeleteDeviceTextures();
    /// Recomputes the power-of-two flag; an NPOT texture without mips on a restricted device clamps.
    void UpdatePowerOfTwo();
    /// GL size and texel size from the data size.
    void UpdateGLSize();
    /// A pixel block for `bytes` of image data (padded, filled with 0xCD); null when it cannot be had.
    uint8_t* AllocatePixels(size_t bytes) const;
    MemoryLabel GetPixelLabel() const;

    /// Checks a read layout against the byte count and takes the bytes; false refuses the data.
    bool AdoptReadLayout(uint32_t byteCount);

    uint8_t* m_Pixels = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_TextureFormat = kTexFormatARGB32;
    int32_t m_CompleteImageSize = 0;
    TextureID m_UnscaledTexID;
    int32_t m_ImageCount = 0;
    int32_t m_TextureDimension = 0;
    int32_t m_GLWidth = 0;
    int32_t m_GLHeight = 0;
    int32_t m_CreationFlags = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_IsUploaded = false;
    bool m_IsUnscaledUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    /// Whether the last read refused or could not hold the stored image data.
    bool m_ImageDataDropped = false;

private:
    /// Leaves the upload queue, deletes both device textures and frees the unscaled ID.
    bool ReleaseTexture2DDeviceData();

    template <class TransferFunction>
    void TransferImageData(TransferFunction& transfer);
};

template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", kMetaTextureLayoutField);
    transfer.Transfer(m_Height, "m_Height", kMetaTextureLayoutField);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kMetaTextureLayoutField);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", kMetaFileIdentity);
    transfer.Transfer(m_MipMap, "m_MipMap", kMetaTextureLayoutField);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kMetaTextureLayoutField);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", kMetaTextureLayoutField);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kMetaFileIdentity);
    transfer.Transfer(GetWritableSettings(), "m_TextureSettings");
    int32_t usageMode = GetUsageMode();
    int32_t colorSpace = GetStoredColorSpace();
    transfer.Transfer(usageMode, "m_LightmapFormat");
    transfer.Transfer(colorSpace, "m_ColorSpace");
    if (transfer.IsReading()) {
        SetUsageModeNoApply(usageMode);
        SetStoredColorSpaceNoDirty(colorSpace);
    }
    TransferImageData(transfer);
}

template <class TransferFunction>
void Texture2D::TransferImageData(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsReading) {
        uint32_t byteCount = 0;
        transfer.TransferTypelessData(byteCount, "image data");
        ReleasePixelsAndDeviceTextures();
        m_ImageDataDropped = false;
        if (AdoptReadLayout(byteCount)) {
            m_Pixels = AllocatePixels(byteCount);
            transfer.TransferTypelessDataContent(byteCount, m_Pixels);
            if (m_Pixels != nullptr)
                return;
        } else {
            transfer.TransferTypelessDataContent(byteCount, nullptr);
        }
        // Refused or out of memory: an empty texture (stored empty only when it has no size either).
        m_ImageDataDropped = byteCount != 0 || m_Width != 0 || m_Height != 0;
        m_Width = m_Height = m_CompleteImageSize = m_ImageCount = 0;
        UpdateGLSize();
    } else {
        uint32_t byteCount = m_Pixels != nullptr ? uint32_t(m_CompleteImageSize) * uint32_t(m_ImageCount) : 0;
        transfer.TransferTypelessData(byteCount, "image data");
        transfer.TransferTypelessDataContent(byteCount, m_Pixels);
    }
}

/// The render manager's window origin, which a read of the screen (no render texture active)
/// is offset by; installed by the rendering core, (0, 0) without it.
typedef void (*WindowOriginQuery)(int& x, int& y);
void SetWindowOriginQuery(WindowOriginQuery query);

/// Registers Texture2D (class 28) under Texture.
void RegisterClass_Texture2D();

/// A new Texture2D made from code: a new instance ID, reset and awoken (mode 4).
Texture2D* NewTexture2DObject();

/// Per-texel fill of CreateFilledTexture2D: (texture, texel bytes, x, y, width, height).
typedef void (*TextureFillFunction)(Texture2D* texture, uint8_t* texel, int x, int y, int width, int height);
/// A hidden texture (hide flags 13) of the size and format, no anisotropy, filled texel by texel
/// row by row from the start of the buffer, then uploaded (with a mip rebuild when mipmap).
Texture2D* CreateFilledTexture2D(int width, int height, int format, TextureFillFunction fill, bool mipmap);
