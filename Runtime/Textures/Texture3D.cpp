/*
 * Keeps the pixels of a volume texture, with an optional mip chain, in one memory block and
 * uploads that block to the graphics device. InitTexture sets the layout and allocates
 * uninitialised-looking pixels, the caller fills them, and Apply rebuilds the mip levels and
 * uploads. The layout fields, m_DataSize and m_Pixels must agree, because uploads and mip
 * generation trust them without checking again. m_IsUploaded records whether a device texture
 * exists, and decides both deletion and the upload flags.
 */
#include "Runtime/Textures/Texture3D.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/BitUtility.h"
#include "Runtime/Image/ImageOperations.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureIdRegistry.h"
#include "Runtime/Textures/TexturePixelMemory.h"

#include <algorithm>
#include <climits>
#include <cstring>

Texture3D::Texture3D(MemoryLabel label) : Texture(label) {}

Texture3D::~Texture3D()
{
    DeleteDeviceTexture();
    FreePixels();
}

bool Texture3D::CleanupBeforeDelete()
{
    // Read first, since DeleteDeviceTexture clears the flag. The base cleanup stands left of the
    // || so that it runs whatever this value is.
    const bool uploaded = m_IsUploaded;
    DeleteDeviceTexture();
    return Super::CleanupBeforeDelete() || uploaded;
}

void Texture3D::Reset()
{
    Super::Reset();
    GetWritableSettings() = GLTextureSettings();
}

// Sums the bytes of all levels, halving each side per level but never below 1. A 4x4x4 texture
// with mips at 4 bytes per pixel has 64 + 8 + 1 = 73 texels, so 292 bytes. Returns -1 once the sum
// reaches INT32_MAX, as the size is later passed to the device as an int.
int64_t Texture3D::ComputeDataSize(int width, int height, int depth, int format, bool mipmap)
{
    const int levels = mipmap ? ComputeMipLevelCount(width, height, depth) : 1;
    int64_t total = 0;
    for (int level = 0; level < levels; ++level) {
        total += int64_t(GetBytesPerPixel(format)) * std::max(1, width >> level) * std::max(1, height >> level) *
                 std::max(1, depth >> level);
        if (total >= INT32_MAX)
            return -1;
    }
    return total;
}

uint8_t* Texture3D::AllocatePixels(size_t bytes, int format) const
{
    // One texel of padding follows the image data; m_DataSize does not count it.
    const size_t size = bytes + size_t(GetBytesPerPixel(format));
    void* block = AllocateMemory(size, kPixelAlignment, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory,
                                 __FILE__, __LINE__);
    if (block == nullptr) {
        ErrorStringObject(FormatString("Could not allocate %zu bytes of texture memory", bytes).c_str(),
                          const_cast<Texture3D*>(this));
        return nullptr;
    }
    std::memset(block, kNewPixelFill, size);
    return static_cast<uint8_t*>(block);
}

void Texture3D::FreePixels()
{
    ORVEL_FREE(kMemTexture, m_Pixels);
    m_Pixels = nullptr;
}

// Clears the flag even without a device, so a repeated call does nothing and the next upload
// counts as a first one.
void Texture3D::DeleteDeviceTexture()
{
    if (m_IsUploaded)
        if (GfxDevice* device = GetGfxDevice())
            device->DeleteTexture(GetTextureID());
    m_IsUploaded = false;
}

// Must give the same level count as ComputeDataSize, or the device would be told of levels the
// block does not hold.
int Texture3D::CountDataMipmaps() const
{
    return m_MipMap ? ComputeMipLevelCount(m_Width, m_Height, m_Depth) : 1;
}

// Every check and the allocation come before any change, so a failure leaves the old pixels,
// layout and device texture in place. The cost is that both blocks exist for a moment. A size
// refused by ComputeDataSize fails without a logged error.
bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipmap)
{
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || !IsPowerOfTwo(depth)) {
        ErrorStringObject("Texture3D has non-power of two size", this);
        return false;
    }
    if (format > kMaxTexture3DFormat || !IsValidTextureFormat(format)) {
        ErrorStringObject("Invalid texture format for Texture3D", this);
        return false;
    }
    if (width > kMaxTexture3DDimension || height > kMaxTexture3DDimension || depth > kMaxTexture3DDimension) {
        ErrorStringObject("Texture3D has out of range width / height / depth", this);
        return false;
    }
    const int64_t size = ComputeDataSize(width, height, depth, format, mipmap);
    if (size < 0)
        return false;
    // The layout is stored only once the memory is there, so it always matches the pixels.
    uint8_t* pixels = AllocatePixels(size_t(size), format);
    if (pixels == nullptr)
        return false;
    FreePixels();
    DeleteDeviceTexture();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = uint32_t(format);
    m_MipMap = mipmap;
    m_Pixels = pixels;
    m_DataSize = uint32_t(size);
    SetTexelSize(1.0f / float(width), 1.0f / float(height));
    return true;
}

bool Texture3D::UploadTexture(bool force)
{
    if (!GetGraphicsCaps().has3DTextures || m_Pixels == nullptr)
        return false;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    // The replace flag is set for a forced upload or when no device texture exists yet.
    const uint32_t flags = (force || !m_IsUploaded) ? kTextureUploadReplace : 0;
    device->UploadTexture3D(GetTextureID(), m_Pixels, int(m_DataSize), m_Width, m_Height, m_Depth, int(m_Format),
                            CountDataMipmaps(), flags);
    TextureIdRegistry::Insert(GetTextureID(), this);
    ApplySettings();
    m_IsUploaded = true;
    return true;
}

// Regenerates the lower levels from level 0. Compressed formats are refused with an error, yet
// Apply still uploads the pixels as they are.
void Texture3D::RebuildMipMap()
{
    if (m_Pixels == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(int(m_Format))) {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", this);
        return;
    }
    GenerateMipMaps(m_Pixels, m_Width, m_Height, m_Depth, int(m_Format));
}

void Texture3D::Apply(bool updateMipmaps)
{
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture(false);
}

// The pixels stay in memory, so UploadTexture can create the device texture again.
void Texture3D::UnloadFromGfxDevice(bool)
{
    DeleteDeviceTexture();
}

void Texture3D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if ((mode == kDefaultAwakeFromLoad || mode == kInstantiateOrCreateFromCodeAwakeFromLoad) && m_Pixels == nullptr)
        return;
    UploadTexture(false);
}

bool Texture3D::ExtractImage(PixelImage& image, int) const
{
    if (m_Pixels == nullptr || image.IsEmpty())
        return false;
    // Describes only the first depth slice of level 0, at the start of the block. The image index
    // is ignored, and the blit scales the slice to the destination's size.
    const PixelImage slice(m_Width, m_Height, GetRowBytesFromWidthAndFormat(m_Width, int(m_Format)), int(m_Format),
                           m_Pixels);
    if (slice.IsEmpty())
        return false;
    BlitImage(image, slice, kBlitBilinear);
    return true;
}

// Accepts stored data only when the computed size, m_DataSize and the byte count are all equal.
// For the 292-byte case above, 256 bytes (level 0 alone) would be refused. Zero bytes return false
// without an error.
bool Texture3D::IsReadLayoutValid(uint32_t byteCount)
{
    if (byteCount == 0)
        return false;
    // These limits are tested before ComputeDataSize so that it never works on wild stored values.
    // m_Format is unsigned, so a negative stored format appears as a huge number and fails the
    // upper bound.
    const bool sane = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height) && IsPowerOfTwo(m_Depth) &&
                      m_Width <= kMaxTexture3DDimension && m_Height <= kMaxTexture3DDimension &&
                      m_Depth <= kMaxTexture3DDimension && m_Format <= uint32_t(kMaxTexture3DFormat) &&
                      IsValidTextureFormat(int(m_Format));
    const int64_t expected = sane ? ComputeDataSize(m_Width, m_Height, m_Depth, int(m_Format), m_MipMap) : -1;
    if (expected < 0 || expected != int64_t(m_DataSize) || m_DataSize != byteCount) {
        ErrorStringObject(FormatString("Texture3D '%s' holds %u bytes of image data, which does not match its size "
                                       "and format; the pixels are dropped",
                                       GetName(), byteCount)
                              .c_str(),
                          this);
        return false;
    }
    return true;
}

IMPLEMENT_OBJECT_SERIALIZE(Texture3D)

void RegisterClass_Texture3D()
{
    // The parent class is registered first, and only if no other texture class has done so.
    if (!Object::IsClassIDRegistered(Texture::kClassID))
        RegisterClass_Texture();
    Object::RegisterClass(Texture3D::kClassID, Texture::kClassID, "Texture3D", sizeof(Texture3D),
                          CreateObjectOfClass<Texture3D>, false);
}
