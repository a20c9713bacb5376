/*
 * Keeps the process-wide list of video textures and gives each one its pixel buffer and device
 * texture. InitVideoMemory derives the video, padded and buffer sizes, fills the storage of a
 * readable texture and calls CreateGfxTexture; from then on UploadImageBuffer sends the buffer's
 * part of the padded texture. InitVideoMemory holds the image lock while CreateGfxTexture and
 * UploadImageBuffer take it again, so the mutex has to be re-entrant. The static functions walk
 * the list and call the virtual operations on its textures.
 */
#include "Runtime/Audio/Capture/BaseVideoTexture.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/BitUtility.h"
#include "Runtime/Image/ImageOperations.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureDimension.h"
#include "Runtime/Textures/TextureIdRegistry.h"

#include <algorithm>

namespace {
// Null until InitializeClass and again after CleanupClass. A texture constructed while it is null
// never joins the list, so the static update, pause and stop do not reach it.
std::vector<BaseVideoTexture*>* s_VideoTextures = nullptr;
const uint32_t kClearPixel = 255;
}

BaseVideoTexture::BaseVideoTexture(MemoryLabel label) : Texture(label)
{
    if (s_VideoTextures != nullptr)
        s_VideoTextures->push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    if (s_VideoTextures != nullptr)
        s_VideoTextures->erase(std::remove(s_VideoTextures->begin(), s_VideoTextures->end(), this),
                               s_VideoTextures->end());
    DeleteVideoTexture();
}

bool BaseVideoTexture::CleanupBeforeDelete()
{
    // Kept in a local so that both cleanups run: the base's call is the left operand below and is
    // therefore never skipped.
    const bool deleted = DeleteVideoTexture();
    return Super::CleanupBeforeDelete() || deleted;
}

bool BaseVideoTexture::DeleteVideoTexture()
{
    // Whatever name the ID still has is the texture's own: a capture lets go of the names it
    // lent the ID before this runs.
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || GetTextureID() == 0 || device->GetNativeTextureName(GetTextureID()) == 0)
        return false;
    device->DeleteTexture(GetTextureID());
    return true;
}

void BaseVideoTexture::InitializeClass()
{
    if (s_VideoTextures == nullptr)
        s_VideoTextures = new std::vector<BaseVideoTexture*>();
}

void BaseVideoTexture::CleanupClass()
{
    delete s_VideoTextures;
    s_VideoTextures = nullptr;
}

// Callers get the live list itself, or a permanent empty one while no list exists, so they can
// loop without a null check.
const std::vector<BaseVideoTexture*>& BaseVideoTexture::GetVideoTextures()
{
    static const std::vector<BaseVideoTexture*> s_None;
    return s_VideoTextures != nullptr ? *s_VideoTextures : s_None;
}

// An override has to stay with four bytes a pixel, because the buffer, the strides and the byte
// counts here are all computed with 4.
int BaseVideoTexture::GetUploadFormat() const
{
    return kTexFormatARGB32;
}

// Counts the device texture at its padded size; the image buffer in main memory is not included.
int BaseVideoTexture::GetRuntimeMemoryBytes() const
{
    return m_PaddedWidth * m_PaddedHeight * 4;
}

int BaseVideoTexture::GetDimension() const
{
    return kTexDim2D;
}

// Example for 640x480: without NPOT support the padded size is 1024x512 and the buffer 641x481,
// one spare column and row. With NPOT support the padded size equals the video size, the minimum
// picks 640x480 and there is no margin.
bool BaseVideoTexture::InitVideoMemory(int width, int height)
{
    MutexLocker locker(m_ImageLock);
    const int largest = GetGraphicsCaps().maxTextureSize;
    if (width < 1 || height < 1 || width > largest || height > largest) {
        ErrorString(FormatString("Video frames of %dx%d pixels cannot size a texture (1 to %d pixels a side)", width,
                                 height, largest)
                        .c_str());
        return false;
    }
    const bool npot = HasNPOTTextureSupport(false);
    const int paddedWidth = npot ? width : NextPowerOfTwo(width);
    const int paddedHeight = npot ? height : NextPowerOfTwo(height);
    int widthPlusOne = 0, heightPlusOne = 0;
    if (__builtin_add_overflow(width, 1, &widthPlusOne) || __builtin_add_overflow(height, 1, &heightPlusOne)) {
        ErrorString("integer overflow in addition");
        return false;
    }
    const int bufferWidth = std::min(widthPlusOne, paddedWidth);
    const int bufferHeight = std::min(heightPlusOne, paddedHeight);
    int rowsWithSpare = 0;
    size_t pixelCount = 0, paddedBytes = 0;
    if (__builtin_add_overflow(bufferHeight, 1, &rowsWithSpare)) {
        ErrorString("integer overflow in addition");
        return false;
    }
    if (__builtin_mul_overflow(size_t(bufferWidth), size_t(rowsWithSpare), &pixelCount) ||
        __builtin_mul_overflow(size_t(paddedWidth) * size_t(paddedHeight), size_t(4), &paddedBytes)) {
        ErrorString("integer overflow in multiplication");
        return false;
    }
    // Every refusal returns before this point, so a rejected size leaves the earlier sizes, buffer
    // and texture as they were.
    m_VideoWidth = width;
    m_VideoHeight = height;
    m_PaddedWidth = paddedWidth;
    m_PaddedHeight = paddedHeight;
    m_BufferWidth = bufferWidth;
    m_BufferHeight = bufferHeight;
    if (m_IsReadable) {
        // One row of storage in front of the image.
        m_ImageStorage.assign(pixelCount, kClearPixel);
        // Row 0 starts one buffer row into the storage. The assign may have moved the storage, so
        // whoever holds an earlier image pointer must be handed the new one.
        m_ImageBuffer = m_ImageStorage.data() + bufferWidth;
    }
    CreateGfxTexture(false);
    return true;
}

// A non-readable texture gets only its parameters and UV scale here, no pixels. Without a device
// nothing happens, although InitVideoMemory still returns true.
void BaseVideoTexture::CreateGfxTexture(bool upload)
{
    MutexLocker locker(m_ImageLock);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (m_IsReadable) {
        // UploadTextureData reads full padded rows, so the buffer can be passed directly only when
        // both sizes agree. A 641x481 buffer read as 1024x512 would shear the rows and run past
        // its end, hence the cleared temporary.
        if (m_ImageBuffer != nullptr && m_BufferWidth == m_PaddedWidth && m_BufferHeight == m_PaddedHeight) {
            UploadTextureData(m_ImageBuffer);
        } else {
            const std::vector<uint32_t> clear(size_t(m_PaddedWidth) * size_t(m_PaddedHeight), kClearPixel);
            UploadTextureData(clear.data());
        }
        if (upload)
            UploadImageBuffer();
        m_DidUpdateThisFrame = true;
    }
    device->SetTextureParams(GetTextureID(), kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false,
                             GetColorSpaceForDevice());
    // For 640x480 in 1024x512 the scale is 0.625 by 0.9375, which keeps sampling out of the
    // cleared padding.
    SetUVScale(float(m_VideoWidth) / float(m_PaddedWidth), float(m_VideoHeight) / float(m_PaddedHeight));
}

void BaseVideoTexture::UploadTextureData(const uint32_t* pixels)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // The ID stays the same while its device texture is replaced, so the old one is deleted before
    // the upload creates the next.
    device->DeleteTexture(GetTextureID());
    const int bytes = m_PaddedWidth * m_PaddedHeight * 4;
    device->UploadTexture2D(GetTextureID(), kTexDim2D, reinterpret_cast<const uint8_t*>(pixels), bytes, m_PaddedWidth,
                            m_PaddedHeight, GetUploadFormat(), 1, 0, 0, 0, GetColorSpaceForDevice());
    TextureIdRegistry::Insert(GetTextureID(), this);
}

void BaseVideoTexture::UploadImageBuffer()
{
    MutexLocker locker(m_ImageLock);
    if (m_ImageBuffer == nullptr) {
        // A non-readable texture has no buffer by design and counts as updated; a readable one
        // without a buffer has nothing new to show.
        m_DidUpdateThisFrame = !m_IsReadable;
        return;
    }
    // The margin repeats the edge, so that bilinear sampling at the edge stays inside the image.
    if (m_BufferHeight > m_VideoHeight)
        std::copy_n(m_ImageBuffer + size_t(m_VideoHeight - 1) * m_BufferWidth, m_BufferWidth,
                    m_ImageBuffer + size_t(m_VideoHeight) * m_BufferWidth);
    if (m_BufferWidth > m_VideoWidth) {
        // Runs over the spare row too, so the corner pixel is filled as well: with 640x480 video,
        // column 640 copies column 639 in rows 0 to 480.
        for (int y = 0; y < m_BufferHeight; ++y) {
            uint32_t* row = m_ImageBuffer + size_t(y) * m_BufferWidth;
            row[m_VideoWidth] = row[m_VideoWidth - 1];
        }
    }
    if (GfxDevice* device = GetGfxDevice())
        device->UploadTextureSubData2D(GetTextureID(), reinterpret_cast<const uint8_t*>(m_ImageBuffer),
                                       m_BufferWidth * m_BufferHeight * 4, 0, 0, 0, m_BufferWidth, m_BufferHeight,
                                       GetUploadFormat(), GetColorSpaceForDevice());
    m_DidUpdateThisFrame = true;
}

void BaseVideoTexture::FreeImageBuffer()
{
    MutexLocker locker(m_ImageLock);
    m_ImageBuffer = nullptr;
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity. The image pointer goes first because it points into this storage.
    std::vector<uint32_t>().swap(m_ImageStorage);
}

bool BaseVideoTexture::ExtractImage(PixelImage& image, int) const
{
    MutexLocker locker(m_ImageLock);
    if (m_ImageBuffer == nullptr)
        return false;
    // The stride is the buffer's and the width the video's: 2564 bytes a row for 640 pixels in the
    // example, which leaves the margin out of the copy.
    const PixelImage source(m_VideoWidth, m_VideoHeight, m_BufferWidth * 4, GetUploadFormat(), m_ImageBuffer);
    BlitImage(image, source, kBlitCopy);
    return true;
}

// By index over the live list, so that a texture made meanwhile joins it safely.
void BaseVideoTexture::UpdateVideoTextures()
{
    const std::vector<BaseVideoTexture*>& textures = GetVideoTextures();
    // A pass of its own, covering paused textures too. Clearing inside the update loop would wipe
    // a flag that an earlier texture's Update had set on a later one.
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i]->m_DidUpdateThisFrame = false;
    for (size_t i = 0; i < textures.size(); ++i) {
        if (textures[i]->IsPlaying())
            textures[i]->Update();
    }
}

void BaseVideoTexture::PauseVideoTextures()
{
    const std::vector<BaseVideoTexture*>& textures = GetVideoTextures();
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i]->Pause();
}

void BaseVideoTexture::StopVideoTextures()
{
    const std::vector<BaseVideoTexture*>& textures = GetVideoTextures();
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i]->Stop();
}
