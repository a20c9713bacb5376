// Pixel views and owning image buffers.
#include "Runtime/Image/PixelImage.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <climits>

namespace {
// Gives the view its pixel check and the owning buffer its allocation, resizing, takeover and
// release. The buffer's constructor and SetDimensions get their memory from AllocatePixels, which
// takes the byte count from ComputeAllocationSize, and blocks go back through FreePixels under the
// same label. Size, format and row bytes are recorded even when no pixels are kept, so a null
// pixel pointer is what marks an image as empty.
const MemoryLabel kImageBufferLabel = kMemTexture;
const int kImageBufferAlignment = 16;

bool KeepsPixels(int width, int height, int format)
{
    return width > 0 && height > 0 && HasPixelLayout(format);
}

// A measure for comparing two layouts, not the allocated size: rows plus one pixel, so 4 x 4
// RGBA32 gives 4 + 4 * 16 = 68 while its block has 80 bytes.
int64_t Capacity(int width, int height, int rowBytes, int format)
{
    return GetBytesPerPixel(format) + int64_t(height) * rowBytes;
}
}

PixelImage::PixelImage(int width, int height, int rowBytes, int format, void* pixels)
    : m_Format(uint32_t(format)), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    if (pixels != nullptr && KeepsPixels(width, height, format))
        m_Pixels = static_cast<uint8_t*>(pixels);
}

int64_t ImageBuffer::ComputeAllocationSize(int width, int height, int format)
{
    if (!KeepsPixels(width, height, format))
        return 0;
    int64_t rowBytes = int64_t(width) * GetBytesPerPixel(format);
    int64_t size = rowBytes * height + kMaxBytesPerPixel;
    // 32768 x 16384 RGBA32 needs 2147483648 bytes even without the spare ones, one more than
    // INT32_MAX, and so gives 0.
    if (rowBytes > INT32_MAX || size > INT32_MAX)
        return 0;
    return size;
}

uint8_t* ImageBuffer::AllocatePixels(int width, int height, int format)
{
    if (!KeepsPixels(width, height, format))
        return nullptr;
    // Images that keep no pixels have already returned without a message, so a 0 here means too
    // large.
    int64_t size = ComputeAllocationSize(width, height, format);
    if (size == 0) {
        ErrorString(FormatString("Image of %d x %d pixels is too large", width, height).c_str());
        return nullptr;
    }
    void* block = AllocateMemory(size_t(size), kImageBufferAlignment, kImageBufferLabel,
                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (block == nullptr)
        ErrorString(FormatString("Could not allocate memory for an image of %d x %d pixels", width, height).c_str());
    return static_cast<uint8_t*>(block);
}

void ImageBuffer::FreePixels(uint8_t* pixels)
{
    FreeMemory(pixels, kImageBufferLabel);
}

ImageBuffer::ImageBuffer(int width, int height, int format)
{
    m_Format = uint32_t(format);
    m_Width = width;
    m_Height = height;
    m_RowBytes = GetRowBytesFromWidthAndFormat(width, format);
    m_Pixels = AllocatePixels(width, height, format);
}

ImageBuffer::~ImageBuffer()
{
    Release();
}

void ImageBuffer::Release()
{
    FreePixels(m_Pixels);
    m_Pixels = nullptr;
}

void ImageBuffer::SetDimensions(int width, int height, int format, bool exactSize)
{
    int rowBytes = GetRowBytesFromWidthAndFormat(width, format);
    // Taken from the current fields, so after a shrink that kept its block the buffer counts as
    // the smaller size.
    int64_t oldCapacity = m_Pixels != nullptr ? Capacity(m_Width, m_Height, m_RowBytes, int(m_Format)) : 0;
    int64_t newCapacity = Capacity(width, height, rowBytes, format);
    bool keep = m_Pixels != nullptr && KeepsPixels(width, height, format) &&
                (exactSize ? oldCapacity == newCapacity : oldCapacity >= newCapacity);
    if (!keep) {
        // Freeing first keeps the old and new blocks from existing together; if the allocation
        // then fails, the old pixels are gone and the buffer is empty.
        Release();
        m_Pixels = AllocatePixels(width, height, format);
    }
    m_Format = uint32_t(format);
    m_Width = width;
    m_Height = height;
    m_RowBytes = rowBytes;
}

void ImageBuffer::Adopt(int width, int height, int format, uint8_t* pixels)
{
    // Handing the buffer its own block must not free it, or the pointer stored below would dangle.
    if (pixels != m_Pixels)
        Release();
    m_Format = uint32_t(format);
    m_Width = width;
    m_Height = height;
    m_RowBytes = GetRowBytesFromWidthAndFormat(width, format);
    m_Pixels = KeepsPixels(width, height, format) ? pixels : nullptr;
    // Ownership passes even when the size or format keeps no pixels, so the block is freed here.
    if (m_Pixels == nullptr && pixels != nullptr)
        FreePixels(pixels);
}
