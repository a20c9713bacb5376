/*
 * Keeps a 2D texture's pixels in main memory and turns them into device textures. The pixels form
 * one block of images laid end to end, m_CompleteImageSize bytes apart, each a full mip chain when
 * the texture is mipmapped. InitTexture sets the layout and allocates the block, callers fill it,
 * and UploadTexture sends it on, converting it first when the device can't take its size. A
 * converted texture exists twice on the device: stretched to the GL size under the main ID, and
 * unstretched with padded edges under a second ID. A texture that isn't readable loses its pixels
 * after the upload, so a later reload has to go back to its file. Loading threads don't upload;
 * they put textures in a mutex-guarded queue that UploadQueuedTextures empties.
 */
#include "Runtime/Textures/Texture2D.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/BitUtility.h"
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/ImageOperations.h"
#include "Runtime/Image/JPEGCodec.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Textures/TextureDimension.h"
#include "Runtime/Textures/TextureIdRegistry.h"
#include "Runtime/Textures/TexturePixelMemory.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {
/// A batch of queued uploads larger than this keeps the queue locked while it uploads.
const int64_t kLockedUploadBatchBytes = 0x80000;
// A loading thread sleeps this long after putting a texture in the queue.
const double kQueuePushPause = 0.001;
/// Compressed levels are decoded in whole blocks of this many pixels.
const int kDecodeBlockSize = 4;
/// The window origin query of ReadPixels; none reads as (0, 0).
WindowOriginQuery s_WindowOrigin = nullptr;

// Guards s_UploadQueue, which loading threads push to while another thread drains it.
Mutex s_UploadQueueMutex;
// Holds plain pointers and owns nothing, so a texture must leave the queue before it dies;
// ReleaseTexture2DDeviceData sees to that.
std::vector<Texture2D*> s_UploadQueue;

// Expects a size of 0 or more and a positive multiple. For a multiple of 4, 5 becomes (5 + 3) / 4
// * 4 = 8, while 8 and 0 stay as they are.
int RoundUp(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// Halves once per level and stops at 1: a size of 10 gives 10, 5, 2, 1, 1.
int LevelSize(int size, int level)
{
    return std::max(1, size >> level);
}

// Counts the levels of the pixels in memory when given the data size. CountDataMipmaps starts from
// the GL size instead, so the two can differ.
int DataMipCount(int width, int height, bool mipmapped)
{
    return mipmapped ? ComputeMipLevelCount(width, height, 1) : 1;
}

int ImageSizeOf(int width, int height, int format, bool mipmapped)
{
    return mipmapped ? ComputeTextureSizeWithMips(width, height, format) : ComputeTextureSize(width, height, format);
}

/// A view of one level of an uncompressed image chain.
PixelImage LevelView(uint8_t* chain, int width, int height, int format, int level)
{
    // No pixels are copied: the view points into `chain`, which must be the start of one image and
    // must outlive the view.
    const int w = LevelSize(width, level), h = LevelSize(height, level);
    return PixelImage(w, h, GetRowBytesFromWidthAndFormat(w, format), format,
                      chain + ComputeMipLevelOffset(width, height, format, level));
}

/// Decodes a compressed level into an RGBA32 buffer of whole blocks; the view covers the level.
bool DecodeLevel(int format, const uint8_t* source, int width, int height, ImageBuffer& buffer, PixelImage& view)
{
    // A level of 5 x 3 is decoded into 8 x 4 pixels. The view then covers 5 x 3 but keeps the row
    // length of the 8-pixel buffer, so the extra columns are stepped over. The view is good only
    // until the buffer is resized or destroyed, and it is left untouched when decoding fails.
    const int paddedWidth = RoundUp(width, kDecodeBlockSize), paddedHeight = RoundUp(height, kDecodeBlockSize);
    buffer.SetDimensions(paddedWidth, paddedHeight, kTexFormatRGBA32, false);
    if (buffer.IsEmpty() ||
        !DecodeCompressedImage(format, width, height, source, paddedWidth, paddedHeight, buffer.GetPixels()))
        return false;
    view = PixelImage(width, height, buffer.GetRowBytes(), kTexFormatRGBA32, buffer.GetPixels());
    return true;
}

}

// Rounds up to whole blocks, then to a power of two where the device needs one. With blocks of 4,
// 30 becomes 32. On a device whose npot is 0, 100 becomes 128.
int GetGLSize(int size, bool mipmapped, int format)
{
    size = RoundUp(size, GetTextureFormatBlockSize(format));
    // Compressed formats need the full support level here, even without mipmaps, where an
    // uncompressed texture gets by with level 1.
    if (IsCompressedTextureFormat(format) && GetGraphicsCaps().npot <= 1)
        size = NextPowerOfTwo(size);
    if (!HasNPOTTextureSupport(mipmapped))
        size = NextPowerOfTwo(size);
    return size;
}

// Level 2 allows any texture, level 1 only those without mipmaps, and level 0 none.
bool HasNPOTTextureSupport(bool mipmapped)
{
    const int npot = GetGraphicsCaps().npot;
    return npot == 2 || (!mipmapped && npot > 0);
}

// The second ID is taken up front but gets a device texture only when UploadTexture finds that the
// GL size differs from the data size.
Texture2D::Texture2D(MemoryLabel label) : Texture(label), m_UnscaledTexID(GfxDevice::CreateTextureID()) {}

// The device textures must go here, because the base destructor that runs next frees the main ID
// they are deleted by. Leaving the queue comes before freeing the pixels for the same kind of
// reason: the queue must not hand out a texture that is being torn down.
Texture2D::~Texture2D()
{
    ReleaseTexture2DDeviceData();
    FreePixels();
}

bool Texture2D::CleanupBeforeDelete()
{
    const bool released = ReleaseTexture2DDeviceData();
    return Super::CleanupBeforeDelete() || released;
}

bool Texture2D::ReleaseTexture2DDeviceData()
{
    {
        // The block limits the lock to the queue, so the device calls below run without it.
        // Pushing does not check for duplicates, hence the removal of all matches rather than the
        // first.
        MutexLocker lock(s_UploadQueueMutex);
        s_UploadQueue.erase(std::remove(s_UploadQueue.begin(), s_UploadQueue.end(), this), s_UploadQueue.end());
    }
    // Worked out before the deletion below, which clears both flags.
    const bool hadDeviceData = m_IsUploaded || m_IsUnscaledUploaded || m_UnscaledTexID != 0;
    DeleteDeviceTextures();
    if (m_UnscaledTexID != 0) {
        TextureIdRegistry::Erase(m_UnscaledTexID);
        if (GfxDevice* device = GetGfxDevice())
            device->FreeTextureID(m_UnscaledTexID);
        // With the ID at 0 and the flags cleared, the second call from the destructor finds
        // nothing left to release and returns false.
        m_UnscaledTexID = 0;
    }
    return hadDeviceData;
}

void Texture2D::Reset()
{
    Super::Reset();
    // The base Reset leaves the sampler settings alone, so they go back to their defaults here.
    // Pixels and size are not touched.
    GetWritableSettings() = GLTextureSettings();
}

// Derived from the object's own label rather than stored, so that allocating and freeing the
// pixels use the same one.
MemoryLabel Texture2D::GetPixelLabel() const
{
    return GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
}

uint8_t* Texture2D::AllocatePixels(size_t bytes) const
{
    // Uncompressed blocks get one spare texel past the end: 2 x 2 pixels of 4 bytes take 16 + 4 =
    // 20 bytes. The spare bytes are not part of m_CompleteImageSize. The size of the texel comes
    // from m_TextureFormat, so that field must hold the right format before the call.
    const size_t padding = IsCompressedTextureFormat(m_TextureFormat) ? 0 : size_t(GetBytesPerPixel(m_TextureFormat));
    void* block = AllocateMemory(bytes + padding, kPixelAlignment, GetPixelLabel(),
                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (block == nullptr) {
        ErrorStringObject(FormatString("Could not allocate %zu bytes of texture memory", bytes).c_str(),
                          const_cast<Texture2D*>(this));
        return nullptr;
    }
    std::memset(block, kNewPixelFill, bytes + padding);
    return static_cast<uint8_t*>(block);
}

void Texture2D::FreePixels()
{
    ORVEL_FREE(GetPixelLabel(), m_Pixels);
    // A null pointer is how the rest of the class recognises that there is no copy in main memory.
    m_Pixels = nullptr;
}

void Texture2D::DeleteDeviceTextures()
{
    GfxDevice* device = GetGfxDevice();
    // The IDs themselves survive, so a later upload can use them again. The flags are cleared even
    // without a device, which makes the next upload a full one.
    if (m_IsUploaded && device != nullptr)
        device->DeleteTexture(GetTextureID());
    if (m_IsUnscaledUploaded && device != nullptr)
        device->DeleteTexture(m_UnscaledTexID);
    m_IsUploaded = false;
    m_IsUnscaledUploaded = false;
}

void Texture2D::ReleasePixelsAndDeviceTextures()
{
    FreePixels();
    DeleteDeviceTextures();
}

void Texture2D::UpdatePowerOfTwo()
{
    m_PowerOfTwo = ::IsPowerOfTwo(m_Width) && ::IsPowerOfTwo(m_Height);
    // Devices at support level 1 take such sizes only without mipmaps and with clamped wrapping,
    // so the setting is changed in place. It reaches the device when settings are next applied, as
    // UploadTexture does.
    if (!m_PowerOfTwo && GetGraphicsCaps().npot == 1 && !m_MipMap)
        GetWritableSettings().m_WrapMode = kTexWrapClamp;
}

void Texture2D::UpdateGLSize()
{
    m_GLWidth = GetGLSize(m_Width, m_MipMap, m_TextureFormat);
    m_GLHeight = GetGLSize(m_Height, m_MipMap, m_TextureFormat);
    // Based on the GL size, so 100 pixels stretched to 128 give 1/128. An empty texture gets 1
    // instead of a division by zero. UploadTexture replaces the value when it sends the pixels
    // unconverted.
    SetTexelSize(m_GLWidth > 0 ? 1.0f / float(m_GLWidth) : 1.0f, m_GLHeight > 0 ? 1.0f / float(m_GLHeight) : 1.0f);
}

bool Texture2D::HasNativeNPOTSupport() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.npot == 0)
        return false;
    // At level 1 a device may still refuse compressed textures of such sizes, and says so through
    // a separate capability.
    if (caps.npot == 1 && caps.noNPOTCompressedTextures && IsCompressedTextureFormat(m_TextureFormat))
        return false;
    return m_MipMap ? caps.npot == 2 : caps.npot > 0;
}

int Texture2D::CountDataMipmaps() const
{
    // This is the count handed to the device, so it follows the GL size, not the size of the
    // pixels in memory.
    return m_MipMap ? ComputeMipLevelCount(m_GLWidth, m_GLHeight, 1) : 1;
}

TextureID Texture2D::GetUnscaledTextureID() const
{
    // Falls back to the main ID while there is no separate unscaled texture, so callers need not
    // know whether a conversion took place.
    return m_IsUnscaledUploaded ? m_UnscaledTexID : GetTextureID();
}

// All checks and the allocation come before any field is changed or old memory is freed, so a
// false return leaves the texture as it was. Success does not upload anything.
bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, uint32_t nativeTexture)
{
    if (width < 0 || height < 0 || width > kMaxTextureDimension || height > kMaxTextureDimension) {
        ErrorStringObject("Texture has out of range width / height", this);
        return false;
    }
    if (!IsValidTextureFormat(format)) {
        ErrorStringObject("TextureFormat is invalid!", this);
        return false;
    }
    const bool mipmapped = (flags & kTextureCreateMipMaps) != 0;
    const int64_t imageSize = ImageSizeOf(width, height, format, mipmapped);
    // Multiplied in 64 bits, because sizes that fit on their own can overflow together: 3 images
    // of 1,000,000,000 bytes exceed INT32_MAX and are turned down here.
    const int64_t total = imageSize * int64_t(imageCount);
    if (imageCount < 0 || imageSize >= INT32_MAX || total >= INT32_MAX)
        return false;

    // Stays null for a native texture, which has no pixels in main memory.
    uint8_t* pixels = nullptr;
    if (nativeTexture != 0) {
        if (GfxDevice* device = GetGfxDevice())
            device->RegisterNativeTexture(GetTextureID(), nativeTexture);
    } else {
        // AllocatePixels reads m_TextureFormat to size its padding, so the new format is lent to
        // it for the call. The old one is put back at once, which keeps the texture unchanged
        // should the allocation fail.
        const int32_t oldFormat = m_TextureFormat;
        m_TextureFormat = format;
        pixels = AllocatePixels(size_t(total));
        m_TextureFormat = oldFormat;
        if (pixels == nullptr)
            return false;
    }
    // The old pixels have no other owner, so they go even when the device textures are kept.
    FreePixels();
    // Keeping the device textures also keeps m_IsUploaded set, so the next upload may leave out
    // the replace flag.
    if ((flags & kTextureCreateKeepPreviousData) == 0)
        DeleteDeviceTextures();
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = int32_t(imageSize);
    m_Pixels = pixels;
    m_MipMap = mipmapped;
    m_CreationFlags = flags;
    m_ImageCount = imageCount;
    // Both calls derive their results from the size, format and mipmap fields, so they must follow
    // the assignments above.
    UpdatePowerOfTwo();
    UpdateGLSize();
    return true;
}

// Sends the pixels as they are when the device can take them, and otherwise builds two temporary
// versions, one stretched and one padded. With dontUseSubImage the device texture is replaced even
// if one exists.
void Texture2D::UploadTexture(bool dontUseSubImage)
{
    if (m_Pixels == nullptr) {
        ErrorStringObject("No Texture memory available to upload", this);
        return;
    }
    if (m_Width == 0 || m_Height == 0)
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (m_TextureDimension == kTexDim1D)
        m_TextureDimension = kTexDim2D;

    struct ImageSet {
        uint8_t* pixels;
        int width, height, format, imageSize;
    };
    const int format = m_TextureFormat;
    const int blockSize = GetTextureFormatBlockSize(format);
    // Both sets start out pointing at the texture's own pixels, so the direct path below copies
    // nothing and leaves the two buffers null.
    ImageSet scaled = {m_Pixels, m_Width, m_Height, format, m_CompleteImageSize};
    ImageSet padded = scaled;
    uint8_t* scaledBuffer = nullptr;
    uint8_t* paddedBuffer = nullptr;
    // The direct path needs whole blocks in both directions as well as a size the device accepts.
    // With blocks of 4, a width of 30 is converted even on a device with full support.
    if (m_Width % blockSize == 0 && m_Height % blockSize == 0 && (m_PowerOfTwo || HasNativeNPOTSupport())) {
        // The pixels go up at their own size, so this overrides the GL-based value from
        // UpdateGLSize.
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
    } else {
        const bool compressed = IsCompressedTextureFormat(format);
        // Compressed blocks can't be resampled, so the stretched version is decoded to RGBA32. The
        // padded version keeps the format, since whole blocks can be copied.
        const int scaledFormat = compressed ? int(kTexFormatRGBA32) : format;
        scaled = {nullptr, m_GLWidth, m_GLHeight, scaledFormat,
                  ImageSizeOf(m_GLWidth, m_GLHeight, scaledFormat, m_MipMap)};
        padded = {nullptr, m_GLWidth, m_GLHeight, format, ImageSizeOf(m_GLWidth, m_GLHeight, format, m_MipMap)};
        scaledBuffer = static_cast<uint8_t*>(
            ORVEL_MALLOC_ALIGNED(kMemTempAlloc, size_t(scaled.imageSize) * m_ImageCount + kMaxBytesPerPixel,
                                 kPixelAlignment));
        paddedBuffer = static_cast<uint8_t*>(
            ORVEL_MALLOC_ALIGNED(kMemTempAlloc, size_t(padded.imageSize) * m_ImageCount + kMaxBytesPerPixel,
                                 kPixelAlignment));
        // Either allocation may have failed alone, so both are given back. Nothing is uploaded and
        // the flags stay as they were.
        if (scaledBuffer == nullptr || paddedBuffer == nullptr) {
            ORVEL_FREE(kMemTempAlloc, scaledBuffer);
            ORVEL_FREE(kMemTempAlloc, paddedBuffer);
            return;
        }
        // Cleared because a level that can't be decoded is skipped below and would otherwise send
        // stray memory to the device.
        std::memset(scaledBuffer, 0, size_t(scaled.imageSize) * m_ImageCount);
        std::memset(paddedBuffer, 0, size_t(padded.imageSize) * m_ImageCount);
        scaled.pixels = scaledBuffer;
        padded.pixels = paddedBuffer;
        // The larger target can have more levels than the source, so the two counts are kept
        // apart.
        const int sourceLevels = DataMipCount(m_Width, m_Height, m_MipMap);
        const int levels = DataMipCount(m_GLWidth, m_GLHeight, m_MipMap);
        ImageBuffer decoded;
        for (int image = 0; image < m_ImageCount; ++image) {
            uint8_t* source = GetImageData(image);
            uint8_t* scaledImage = scaledBuffer + size_t(image) * scaled.imageSize;
            uint8_t* paddedImage = paddedBuffer + size_t(image) * padded.imageSize;
            for (int level = 0; level < levels; ++level) {
                const int w = LevelSize(m_GLWidth, level), h = LevelSize(m_GLHeight, level);
                // The smallest source level that is not smaller than this one.
                int from = 0;
                // For 100 x 100 stretched to 128 x 128, target level 2 is 32 wide: source level 1
                // (50) is large enough and level 2 (25) is not, so level 1 is used. Target level 0
                // stays at source level 0, which is then enlarged.
                while (from + 1 < sourceLevels && LevelSize(m_Width, from + 1) >= w &&
                       LevelSize(m_Height, from + 1) >= h)
                    ++from;
                const int fromWidth = LevelSize(m_Width, from), fromHeight = LevelSize(m_Height, from);
                const uint8_t* fromPixels = source + ComputeMipLevelOffset(m_Width, m_Height, format, from);
                PixelImage scaledLevel = LevelView(scaledImage, m_GLWidth, m_GLHeight, scaledFormat, level);
                PixelImage fromView;
                // Uncompressed pixels are viewed in place. Compressed ones are decoded into
                // `decoded`, which is reused from level to level, so the view must be used before
                // the next round.
                if (!compressed)
                    fromView = LevelView(source, m_Width, m_Height, format, from);
                else if (!DecodeLevel(format, fromPixels, fromWidth, fromHeight, decoded, fromView))
                    fromView = PixelImage();
                if (!fromView.IsEmpty())
                    BlitImage(scaledLevel, fromView, kBlitBilinear);

                // Levels beyond the source's last one repeat it: with 3 source levels and 4 target
                // levels, target level 3 is filled from source level 2.
                const int copyLevel = std::min(level, sourceLevels - 1);
                const int copyWidth = LevelSize(m_Width, copyLevel), copyHeight = LevelSize(m_Height, copyLevel);
                if (compressed) {
                    BlitCompressedImage(format, source + ComputeMipLevelOffset(m_Width, m_Height, format, copyLevel),
                                        copyWidth, copyHeight,
                                        paddedImage + ComputeMipLevelOffset(m_GLWidth, m_GLHeight, format, level), w,
                                        h, true);
                } else {
                    PixelImage paddedLevel = LevelView(paddedImage, m_GLWidth, m_GLHeight, format, level);
                    BlitImage(paddedLevel, LevelView(source, m_Width, m_Height, format, copyLevel), kBlitCopy);
                    // Fills the rest of the level from the edge of the copied part, so that
                    // filtering near the border doesn't blend with empty pixels. For 100 x 60 in
                    // 128 x 64, the copied part is 100 x 60.
                    PadImageEdges(paddedLevel, std::min(copyWidth, w), std::min(copyHeight, h));
                }
            }
        }
    }

    const int mipCount = CountDataMipmaps();
    // Leaves at least one level to upload: a limit of 3 on a texture with 2 levels skips 1, and a
    // texture without mipmaps skips none.
    const int skipLevels = std::max(0, std::min(GetMasterTextureLimit(), mipCount - 1));
    const uint32_t extraFlags = (m_CreationFlags & kTextureCreateDeviceFlag2) ? kTextureUploadDeviceFlag2 : 0;
    // A first upload needs the replace flag, since there is no device texture to update yet.
    const uint32_t flags = ((dontUseSubImage || !m_IsUploaded) ? kTextureUploadReplace : 0) | extraFlags;
    device->UploadTexture2D(GetTextureID(), m_TextureDimension, scaled.pixels, scaled.imageSize, scaled.width,
                            scaled.height, scaled.format, mipCount, flags, skipLevels, GetUsageMode(),
                            GetColorSpaceForDevice());
    // Entered under its ID here and taken out again when the ID is released.
    TextureIdRegistry::Insert(GetTextureID(), this);
    ApplySettingsToTextureID(GetTextureID());
    m_IsUploaded = true;

    // Equal sizes need no second texture, as GetUnscaledTextureID then returns the main one. The
    // second has its own flag, because it may not exist yet when the main texture is merely being
    // updated.
    if (m_GLWidth != m_Width || m_GLHeight != m_Height) {
        const uint32_t unscaledFlags = ((dontUseSubImage || !m_IsUnscaledUploaded) ? kTextureUploadReplace : 0) |
                                       extraFlags;
        device->UploadTexture2D(m_UnscaledTexID, m_TextureDimension, padded.pixels, padded.imageSize, padded.width,
                                padded.height, padded.format, mipCount, unscaledFlags, skipLevels, GetUsageMode(),
                                GetColorSpaceForDevice());
        TextureIdRegistry::Insert(m_UnscaledTexID, this);
        ApplySettingsToTextureID(m_UnscaledTexID);
        m_IsUnscaledUploaded = true;
    }

    // Freed after both uploads, because scaled.pixels and padded.pixels point into these buffers.
    ORVEL_FREE(kMemTempAlloc, scaledBuffer);
    ORVEL_FREE(kMemTempAlloc, paddedBuffer);
    // From here on there is nothing to upload from. Another call to this method would log an
    // error, which is why UploadToGfxDevice turns to the file in this case.
    if (!m_IsReadable) {
        FreePixels();
        m_CompleteImageSize = 0;
    }
}

void Texture2D::ApplySettings()
{
    Super::ApplySettings();
    // Sampler settings belong to a device texture, so the second one has to be given them
    // separately. Without this, the two versions would be filtered differently after a setter
    // call.
    if (m_IsUnscaledUploaded)
        ApplySettingsToTextureID(m_UnscaledTexID);
}

void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    // Such a texture can't be brought back by UploadToGfxDevice, which skips it as well, so its
    // device copy is kept unless the caller forces the matter.
    if (m_IsUnreloadable && !forceUnloadAll)
        return;
    DeleteDeviceTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    if (m_Pixels != nullptr || m_IsReadable) {
        UploadTexture(true);
        return;
    }
    // The pixels went after the upload: the texture is read from its file again (which uploads
    // it), with the sampler settings it has now rather than the stored ones.
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    if (manager == nullptr)
        return;
    // Taken as a copy, because the reload writes into the very object that GetSettings refers to.
    const GLTextureSettings settings = GetSettings();
    if (!manager->ReloadFromDisk(this))
        return;
    GetWritableSettings() = settings;
    ApplySettings();
}

void Texture2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A texture made in code is awoken before InitTexture gives it pixels, as NewTexture2DObject
    // does, and uploading it now would log an error.
    if ((mode == kDefaultAwakeFromLoad || mode == kInstantiateOrCreateFromCodeAwakeFromLoad) && m_Pixels == nullptr)
        return;
    // The queue has already uploaded this one. Its pixels may be gone by now, so a second upload
    // could fail as well as waste time.
    if ((mode & kDidLoadThreadedAwakeFromLoad) != 0 && m_IsUploaded)
        return;
    // A texture stored empty (one filled at run time, such as a dynamic font's) has nothing to
    // upload yet.
    if (m_Pixels == nullptr && m_Width == 0 && m_Height == 0 && !m_ImageDataDropped)
        return;
    UploadTexture(false);
}

void Texture2D::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    // Runs on the loading thread, so the upload is handed to whoever calls UploadQueuedTextures.
    QueueUploadFromLoadingThread();
}

void Texture2D::UpdateImageData()
{
    // The mipmaps must be rebuilt first, since the upload may free the pixels.
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap()
{
    UploadTexture(false);
}

void Texture2D::RebuildMipMap()
{
    if (m_Pixels == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat)) {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", this);
        return;
    }
    // Each image has a mip chain of its own, built from its own first level.
    for (int image = 0; image < m_ImageCount; ++image)
        GenerateMipMaps(GetImageData(image), m_Width, m_Height, 1, m_TextureFormat);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable) {
        // Set before the upload below, which reads m_IsReadable to decide whether to free the
        // pixels. Once they are gone, pixels changed at run time can't be recovered from the file,
        // so the texture is marked unreloadable too.
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    // Compressed textures take this path whatever the caller asks, as RebuildMipMap would only log
    // an error for them.
    if (IsCompressedTextureFormat(m_TextureFormat) || !updateMipmaps)
        UpdateImageDataDontTouchMipmap();
    else
        UpdateImageData();
}

bool Texture2D::Resize(int width, int height, int format, bool mipmap)
{
    if (!m_IsReadable) {
        ErrorStringObject("Texture is not readable.", this);
        return false;
    }
    if (IsCompressedTextureFormat(format)) {
        ErrorStringObject("Can't resize to a compressed texture format", this);
        return false;
    }
    // The old contents are lost and the device textures deleted; the new pixels hold the fill
    // value until they are written and uploaded. The result has a single image, however many there
    // were before.
    return InitTexture(width, height, format, mipmap ? kTextureCreateMipMaps : 0, 1, 0);
}

// Gives a view of the texture's own memory, so writing through it changes the texture even though
// the method is const. The view dies with the pixels, which may be as early as the next upload.
// Compressed textures are refused, because their pixels can't be addressed one by one.
bool Texture2D::GetImageReference(PixelImage& out, int imageIndex, int mipLevel) const
{
    if (m_Pixels == nullptr || IsCompressedTextureFormat(m_TextureFormat) || imageIndex < 0 ||
        imageIndex >= m_ImageCount || mipLevel < 0 || mipLevel >= DataMipCount(m_Width, m_Height, m_MipMap))
        return false;
    out = LevelView(m_Pixels + size_t(imageIndex) * size_t(m_CompleteImageSize), m_Width, m_Height, m_TextureFormat,
                    mipLevel);
    return !out.IsEmpty();
}

bool Texture2D::ReadMipLevelRGBA32(int mipLevel, uint8_t* destination) const
{
    if (m_Pixels == nullptr || mipLevel < 0 || mipLevel >= DataMipCount(m_Width, m_Height, m_MipMap))
        return false;
    if (!IsCompressedTextureFormat(m_TextureFormat)) {
        PixelImage level;
        if (!GetImageReference(level, 0, mipLevel))
            return false;
        BlitImage(PixelImage(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, destination),
                  level, kBlitCopy);
        return true;
    }
    const int minimum = GetMinimumMipSize(m_TextureFormat);
    // Compressed levels don't shrink below the format's minimum, so more may be written than the
    // level's nominal size suggests. With a minimum of 4, level 3 of a 16 x 16 texture is written
    // as 4 x 4 pixels, 64 bytes, not 2 x 2. The caller's buffer must allow for this.
    const int width = std::max(m_Width >> mipLevel, minimum), height = std::max(m_Height >> mipLevel, minimum);
    // The level's data covers fewer rows than that for PVRTC at 2 bits a texel (blocks of 8 x 4,
    // levels at least 16 x 8): those rows are decoded and repeated below, as the format wraps.
    const int dataHeight = std::min(height, std::max(m_Height >> mipLevel, GetMinimumMipHeight(m_TextureFormat)));
    const uint8_t* source = m_Pixels + ComputeMipLevelOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
    const size_t rowBytes = size_t(width) * 4;
    // Whole multiples of the minimum can be decoded straight into the destination. Otherwise the
    // decoder gets a larger buffer and the wanted part is copied out: with a minimum of 4, a width
    // of 10 is decoded as 12.
    if (width % minimum == 0 && dataHeight % minimum == 0) {
        if (!DecodeCompressedImage(m_TextureFormat, width, dataHeight, source, width, dataHeight, destination))
            return false;
    } else {
        ImageBuffer decoded(RoundUp(width, minimum), RoundUp(dataHeight, minimum), kTexFormatRGBA32);
        if (decoded.IsEmpty() || !DecodeCompressedImage(m_TextureFormat, width, dataHeight, source,
                                                        decoded.GetWidth(), decoded.GetHeight(), decoded.GetPixels()))
            return false;
        BlitImage(PixelImage(width, dataHeight, int(rowBytes), kTexFormatRGBA32, destination), decoded, kBlitCopy);
    }
    // With 8 rows of data and a height of 16, row 8 repeats row 0 and row 15 repeats row 7. The
    // loop does nothing when the data covers the full height.
    for (int y = dataHeight; y < height; ++y)
        std::memcpy(destination + size_t(y) * rowBytes, destination + size_t(y % dataHeight) * rowBytes, rowBytes);
    return true;
}

bool Texture2D::ExtractImage(PixelImage& destination, int imageIndex, int mode) const
{
    if (m_Pixels == nullptr) {
        ErrorStringObject("Texture is not accessible.", const_cast<Texture2D*>(this));
        return false;
    }
    if (destination.IsEmpty() || imageIndex < 0 || imageIndex >= m_ImageCount)
        return false;
    // The difference between the highest set bits tells how many halvings separate the two sizes:
    // 256 to 64 is 8 - 6 = 2, so level 2. The larger of the two directions wins, and 0 covers
    // destinations bigger than the texture.
    const int wantedLevel = std::max({HighestSetBit(uint32_t(m_Width)) - HighestSetBit(uint32_t(destination.GetWidth())),
                                      HighestSetBit(uint32_t(m_Height)) - HighestSetBit(uint32_t(destination.GetHeight())),
                                      0});
    // The wanted level may not exist; without mipmaps this comes out as level 0.
    const int level = std::min(wantedLevel, DataMipCount(m_Width, m_Height, m_MipMap) - 1);
    uint8_t* image = m_Pixels + size_t(imageIndex) * size_t(m_CompleteImageSize);
    PixelImage source;
    // Declared at this level because `source` may point into it until the blits below are done.
    ImageBuffer decoded;
    if (!IsCompressedTextureFormat(m_TextureFormat)) {
        source = LevelView(image, m_Width, m_Height, m_TextureFormat, level);
    } else if (!DecodeLevel(m_TextureFormat, image + ComputeMipLevelOffset(m_Width, m_Height, m_TextureFormat, level),
                            LevelSize(m_Width, level), LevelSize(m_Height, level), decoded, source)) {
        return false;
    }
    if (source.IsEmpty())
        return false;
    // Mode 1 stretches the level to the destination's size. Other modes copy it pixel for pixel
    // and extend its edges over whatever it doesn't cover.
    if (mode == 1) {
        BlitImage(destination, source, kBlitBilinear);
    } else {
        BlitImage(destination, source, kBlitCopy);
        PadImageEdges(destination, std::min(source.GetWidth(), destination.GetWidth()),
                      std::min(source.GetHeight(), destination.GetHeight()));
    }
    return true;
}

void SetWindowOriginQuery(WindowOriginQuery query)
{
    s_WindowOrigin = query;
}

// Copies from the active render target into the pixels in main memory. The device texture doesn't
// change until the pixels are uploaded, for instance by Apply.
void Texture2D::ReadPixels(int imageIndex, int sourceX, int sourceY, int width, int height, int destX, int destY,
                           bool flipped, bool recalculateMipmaps)
{
    if (destX < 0 || destY < 0 || destX >= GetDataWidth() || destY >= GetDataHeight()) {
        ErrorStringObject("Trying to read pixels out of bounds", this);
        return;
    }
    if (width < 0 || height < 0) {
        ErrorStringObject("Negative read pixels rectangle width|height", this);
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (device->GetActiveRenderTexture() == nullptr && !device->IsInsideFrame())
        ErrorStringObject("ReadPixels was called to read pixels from system frame buffer, while not inside drawing "
                          "frame.",
                          this);
    if (imageIndex < 0 || imageIndex >= m_ImageCount) {
        ErrorStringObject(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", imageIndex,
                                       m_ImageCount - 1)
                              .c_str(),
                          this);
        return;
    }
    const int renderer = device->GetRenderer();
    // Alpha8 can be read back on the two GLES renderers only; elsewhere it is reported as
    // unsupported.
    const bool alphaAllowed = renderer == kGfxRendererGLES20 || renderer == kGfxRendererGLES30;
    if (m_TextureFormat != kTexFormatARGB32 && m_TextureFormat != kTexFormatRGB24 &&
        !(alphaAllowed && m_TextureFormat == kTexFormatAlpha8)) {
        ErrorStringObject("Unsupported image format - the texture needs to be ARGB32 or RGB24", this);
        return;
    }
    PixelImage image;
    if (!GetImageReference(image, imageIndex, 0)) {
        ErrorStringObject("Unable to retrieve image reference", this);
        return;
    }
    // The offset applies to the window's own frame buffer. Coordinates in a render texture already
    // start at its origin.
    if (device->GetActiveRenderTexture() == nullptr && s_WindowOrigin != nullptr) {
        int originX = 0, originY = 0;
        s_WindowOrigin(originX, originY);
        sourceX += originX;
        sourceY += originY;
    }
    // A negative source start cuts off the part outside the source: width 50 from -10 leaves 40
    // pixels, read from 0. The next step limits the result to the room in the destination, so with
    // destX 80 in a texture 100 wide, 20 remain.
    int copyWidth = sourceX < 0 ? width + sourceX : width;
    int copyHeight = sourceY < 0 ? height + sourceY : height;
    copyWidth = std::min(copyWidth, GetDataWidth() - destX);
    copyHeight = std::min(copyHeight, GetDataHeight() - destY);
    if (copyWidth <= 0 || copyHeight <= 0)
        return;
    device->ReadbackImage(image, std::max(sourceX, 0), std::max(sourceY, 0), copyWidth, copyHeight, destX, destY);
    // Flips just the rectangle that was read; the rest of the image keeps its orientation.
    if (flipped)
        FlipImageY(MakeSubImage(image, destX, destY, copyWidth, copyHeight));
    if (recalculateMipmaps && m_MipMap)
        RebuildMipMap();
}

// Encodes the first level of the first image. Any kind other than PNG is written as JPEG, and only
// JPEG uses the quality.
bool Texture2D::EncodeTo(int kind, int quality, dynamic_array<uint8_t>& bytes)
{
    if (IsCompressedTextureFormat(m_TextureFormat)) {
        ErrorStringObject("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8", this);
        return false;
    }
    PixelImage image;
    if (!GetImageReference(image, 0, 0)) {
        ErrorStringObject("Unable to retrieve image reference", this);
        return false;
    }
    const bool encoded =
        kind == kTextureEncodePNG ? EncodeImageToPNG(image, bytes) : EncodeImageToJPEG(image, bytes, quality);
    if (!encoded)
        ErrorStringObject(FormatString("Failed to encode to %s", kind == kTextureEncodePNG ? "PNG" : "JPG").c_str(),
                          this);
    return encoded;
}

// Checks a layout read from a file against the number of bytes that came with it, and fills in the
// derived fields when they agree. False means that the pixels are not to be used.
bool Texture2D::AdoptReadLayout(uint32_t byteCount)
{
    // No data is a normal case for textures stored empty, so it isn't reported as an error.
    if (byteCount == 0)
        return false;
    const bool sane = IsValidTextureFormat(m_TextureFormat) && m_Width >= 0 && m_Height >= 0 &&
                      m_Width <= kMaxTextureDimension && m_Height <= kMaxTextureDimension && m_ImageCount >= 0;
    // The size is computed only for fields that passed the checks; -1 stands in otherwise.
    const int64_t imageSize = sane ? ImageSizeOf(m_Width, m_Height, m_TextureFormat, m_MipMap) : -1;
    // Both the stored image size and the total must match. Two 4 x 4 RGBA32 images without mipmaps
    // need 64 bytes each and 128 in all.
    if (!sane || imageSize != m_CompleteImageSize || imageSize * m_ImageCount != int64_t(byteCount)) {
        ErrorStringObject(FormatString("Texture '%s' holds %u bytes of image data, which does not match its size and "
                                       "format; the pixels are dropped",
                                       GetName(), byteCount)
                              .c_str(),
                          this);
        return false;
    }
    UpdatePowerOfTwo();
    UpdateGLSize();
    return true;
}

void Texture2D::QueueUploadFromLoadingThread()
{
    {
        // The lock ends with this block, before the sleep, so the pause gives the uploading thread
        // a chance to take the mutex.
        MutexLocker lock(s_UploadQueueMutex);
        s_UploadQueue.push_back(this);
    }
    Thread::Sleep(kQueuePushPause);
}

void Texture2D::UploadQueuedTextures()
{
    s_UploadQueueMutex.Lock();
    std::vector<Texture2D*> queued;
    // Takes the whole batch at once; textures pushed after this wait for the next call.
    queued.swap(s_UploadQueue);
    int64_t bytes = 0;
    for (Texture2D* texture : queued)
        bytes += int64_t(texture->m_CompleteImageSize) * texture->m_ImageCount;
    // Holding the lock makes loading threads wait in QueueUploadFromLoadingThread until a large
    // batch is done, so they can't pile up more work meanwhile. The threshold is 524,288 bytes, so
    // a single 512 x 512 texture of 4 bytes a pixel (1,048,576) is above it.
    const bool holdLock = bytes > kLockedUploadBatchBytes;
    if (!holdLock)
        s_UploadQueueMutex.Unlock();
    for (Texture2D* texture : queued) {
        // A texture destroyed while queued has taken itself out of the queue under the lock.
        if (texture->m_Pixels != nullptr)
            texture->UploadTexture(false);
    }
    if (holdLock)
        s_UploadQueueMutex.Unlock();
}

int Texture2D::GetQueuedUploadCount()
{
    // A batch that UploadQueuedTextures has already taken out is not counted, even if it is still
    // being uploaded.
    MutexLocker lock(s_UploadQueueMutex);
    return int(s_UploadQueue.size());
}

IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

void RegisterClass_Texture2D()
{
    if (!Object::IsClassIDRegistered(Texture::kClassID))
        RegisterClass_Texture();
    Object::RegisterClass(Texture2D::kClassID, Texture::kClassID, "Texture2D", sizeof(Texture2D),
                          CreateObjectOfClass<Texture2D>, false);
}

Texture2D* NewTexture2DObject()
{
    Object* object = Object::Produce(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Texture2D* texture = static_cast<Texture2D*>(object);
    // A new object gets its defaults before it is awoken. The awake call then returns without an
    // upload, as there are no pixels yet, so the caller must follow up with InitTexture.
    texture->Reset();
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return texture;
}

Texture2D* CreateFilledTexture2D(int width, int height, int format, TextureFillFunction fill, bool mipmap)
{
    Texture2D* texture = NewTexture2DObject();
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kHideAndDontSaveHideFlags);
    // On failure the half-made object is destroyed here, so the caller has nothing to clean up.
    if (!texture->InitTexture(width, height, format, mipmap ? kTextureCreateMipMaps : 0, 1, 0)) {
        DestroySingleObject(texture);
        return nullptr;
    }
    // Level 0 turns anisotropic filtering off even in the forced mode. It is set before the
    // upload, which passes it to the device.
    texture->GetWritableSettings().m_Aniso = 0;
    const int bytesPerPixel = GetBytesPerPixel(format);
    // The pointer runs on from row to row without a gap, so this works for uncompressed formats
    // with tightly packed rows. Only the first level is filled; UpdateImageData makes the others.
    uint8_t* texel = texture->GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, texel += bytesPerPixel)
            fill(texture, texel, x, y, width, height);
    if (mipmap)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}
