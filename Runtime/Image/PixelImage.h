// Pixel images: PixelImage views memory someone else owns, ImageBuffer owns its memory. Only
// formats with a pixel layout keep pixels; views and buffers of any other format, of zero or
// negative size, or without memory are empty. Row 0 is the bottom row of the picture.
#pragma once

#include "Runtime/Image/TextureFormat.h"

#include <cstddef>
#include <cstdint>

class PixelImage {
public:
    PixelImage() = default;
    /// Keeps pixels only when they are not null, both sizes are positive and the format has a layout.
    PixelImage(int width, int height, int rowBytes, int format, void* pixels);

    int GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetPixels() const { return m_Pixels; }
    bool IsEmpty() const { return m_Pixels == nullptr; }
    uint8_t* GetRowPtr(int row) const { return m_Pixels + ptrdiff_t(row) * m_RowBytes; }

protected:
    uint32_t m_Format = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Pixels = nullptr;
};

/// A PixelImage that owns its pixels (row bytes = width x bytes per pixel), allocated 16-byte
/// aligned with kMaxBytesPerPixel spare bytes. Not copyable; slicing it gives a view.
class ImageBuffer : public PixelImage {
public:
    ImageBuffer() = default;
    /// Contents undefined; pixels null when the size or format gives no image or memory runs out.
    ImageBuffer(int width, int height, int format);
    ~ImageBuffer();
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    /// Keeps the memory when it is large enough (exactly as large with exactSize), else replaces
    /// it; the pixel contents are not converted.
    void SetDimensions(int width, int height, int format, bool exactSize);
    /// Converts the buffer to that size and format (blit mode as for BlitImage) unless it matches.
    void EnsureFormat(int width, int height, int format, int mode);

    /// Takes over the memory block; the buffer frees the old one.
    void Adopt(int width, int height, int format, uint8_t* pixels);

    /// Bytes a buffer of that size and format allocates; 0 when it keeps no pixels or the size
    /// is beyond the int32 range.
    static int64_t ComputeAllocationSize(int width, int height, int format);
    /// A block for such a buffer, or null (errors reported).
    static uint8_t* AllocatePixels(int width, int height, int format);
    static void FreePixels(uint8_t* pixels);

private:
    void Release();
};
