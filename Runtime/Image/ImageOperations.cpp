// Image operations over the blitter.
#include "Runtime/Image/ImageOperations.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Image/Blitter.h"
#include "Runtime/Image/CompressedBlock.h"

#include <algorithm>
#include <cstring>

namespace {
const int kSmallBlockBytes = 8;
const int kLargeBlockBytes = 16;
const int kDXT5AlphaBlockBytes = 8;
const uint8_t kOpaqueAlphaByte = 0xFF;
const int kMipTempAlignment = 16;

// The surface points at the image's own pixels, so a blit into it changes the image.
BlitSurface ToSurface(const PixelImage& image)
{
    BlitSurface surface;
    surface.width = image.GetWidth();
    surface.height = image.GetHeight();
    surface.pitch = image.GetRowBytes();
    surface.format = GetTextureFormatPixelFormat(image.GetFormat());
    surface.pixels = image.GetPixels();
    return surface;
}

int BlocksAcross(int size)
{
    // Rounds up, since a partly used block is stored whole: sizes 1 to 4 give one block and 5
    // gives two.
    return (size + kBlockDimension - 1) / kBlockDimension;
}

int CompressedBlockBytes(int format)
{
    switch (format) {
    case kTexFormatDXT1:
    case kTexFormatETC1_RGB:
    case kTexFormatATC_RGB:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1: return kSmallBlockBytes;
    // Formats not listed above count as 16-byte ones, so a new 8-byte format has to be added to
    // the list.
    default: return kLargeBlockBytes;
    }
}

// Clips one axis of a rectangle to [0, size]: a start before 0 moves to 0 without shortening the
// rectangle, and the end is cut at size.
void ClipAxis(int start, int length, int size, int& outStart, int& outLength)
{
    outStart = std::min(std::max(start, 0), size);
    // The end is summed in 64 bits, so a very large length can not overflow. Start 8 with length 5
    // in size 10 gives length 2; a negative length, or a start at or past the end, gives 0.
    outLength = std::max(std::min(int64_t(outStart) + std::max(length, 0), int64_t(size)) - outStart, int64_t(0));
}

// Both slices are taken as tightly packed, the layout GenerateMipMaps uses for its levels. The
// cast only serves the PixelImage constructor; src is just the source of the blit.
void HalveSlice(uint8_t* dst, int dstWidth, int dstHeight, const uint8_t* src, int width, int height, int format)
{
    int bytes = GetBytesPerPixel(format);
    PixelImage to(dstWidth, dstHeight, dstWidth * bytes, format, dst);
    PixelImage from(width, height, width * bytes, format, const_cast<uint8_t*>(src));
    BlitImage(to, from, kBlitBilinear);
}
}

void BlitImage(const PixelImage& dst, const PixelImage& src, int mode)
{
    if (dst.IsEmpty() || src.IsEmpty())
        return;
    Blit(ToSurface(dst), ToSurface(src), mode);
}

PixelImage MakeSubImage(const PixelImage& src, int x, int y, int width, int height)
{
    if (src.IsEmpty())
        return PixelImage(0, 0, 0, src.GetFormat(), nullptr);
    int x0, y0, subWidth, subHeight;
    ClipAxis(x, width, src.GetWidth(), x0, subWidth);
    ClipAxis(y, height, src.GetHeight(), y0, subHeight);
    // The result is a view: it shares the pixels of src and keeps its row pitch, so writes through
    // it reach src, and it is valid only as long as that memory is.
    uint8_t* pixels = src.GetRowPtr(y0) + ptrdiff_t(x0) * GetBytesPerPixel(src.GetFormat());
    return PixelImage(subWidth, subHeight, src.GetRowBytes(), src.GetFormat(), pixels);
}

void BlitImageAt(const PixelImage& dst, int x, int y, const PixelImage& src)
{
    if (dst.IsEmpty() || src.IsEmpty())
        return;
    BlitAt(ToSurface(dst), x, y, ToSurface(src));
}

void FlipImageY(const PixelImage& image)
{
    if (image.IsEmpty())
        return;
    FlipSurfaceVertically(ToSurface(image));
}

void ReformatImage(ImageBuffer& buffer, const PixelImage& src, int width, int height, int format, int mode)
{
    uint8_t* pixels = ImageBuffer::AllocatePixels(width, height, format);
    // The blit has to finish before Adopt, because src may be the buffer itself and its old pixels
    // are still being read here.
    BlitImage(PixelImage(width, height, GetRowBytesFromWidthAndFormat(width, format), format, pixels), src, mode);
    buffer.Adopt(width, height, format, pixels);
}

// A buffer reformats itself through the operations, so the buffer class stays below them.
void ImageBuffer::EnsureFormat(int width, int height, int format, int mode)
{
    // With nothing to change, the pixels stay where they are and no blit is made.
    if (width == m_Width && height == m_Height && uint32_t(format) == m_Format)
        return;
    ReformatImage(*this, *this, width, height, format, mode);
}

void GenerateMipMaps(uint8_t* pixels, int width, int height, int depth, int format)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || depth <= 0 || !HasPixelLayout(format))
        return;
    const size_t bytes = size_t(GetBytesPerPixel(format));
    const int levels = ComputeMipLevelCount(width, height, depth);
    uint8_t* level = pixels;
    uint8_t* temp = nullptr;
    // Each pass reads one level and writes the next, so level 0 stays as it was. The memory at
    // pixels must have room for the whole chain.
    for (int i = 0; i < levels - 1; ++i) {
        // Sizes halve rounding down and stop at 1, each axis on its own: 5 x 1 is followed by 2 x
        // 1.
        int halfWidth = std::max(width / 2, 1), halfHeight = std::max(height / 2, 1), halfDepth = std::max(depth / 2, 1);
        size_t sliceBytes = bytes * size_t(width) * size_t(height);
        size_t halfSliceBytes = bytes * size_t(halfWidth) * size_t(halfHeight);
        // Levels follow each other without padding: after a 4 x 4 level of one slice with 4 bytes
        // per pixel, the next starts 64 bytes on.
        uint8_t* next = level + sliceBytes * size_t(depth);
        if (depth < 2) {
            HalveSlice(next, halfWidth, halfHeight, level, width, height, format);
        } else {
            // One scratch slice serves all levels. It is allocated in the first pass, where the
            // half slice is largest, since depth never grows from level to level.
            if (temp == nullptr) {
                temp = static_cast<uint8_t*>(
                    ORVEL_MALLOC_ALIGNED(kMemTempAlloc, bytes + halfSliceBytes, kMipTempAlignment));
                if (temp == nullptr)
                    return;
            }
            // Each output slice is the mean of two input slices, one halved in place and one in
            // the scratch memory. With an odd depth above 1 the last slice is left out: 5 slices
            // give 2, made from slices 0 to 3.
            for (int k = 0; k < halfDepth; ++k) {
                uint8_t* out = next + halfSliceBytes * size_t(k);
                HalveSlice(out, halfWidth, halfHeight, level + sliceBytes * size_t(2 * k), width, height, format);
                HalveSlice(temp, halfWidth, halfHeight, level + sliceBytes * size_t(2 * k + 1), width, height, format);
                // The sum is made in unsigned, so it can not wrap at 255; the mean rounds down, 10
                // and 13 giving 11.
                for (size_t b = 0; b < halfSliceBytes; ++b)
                    out[b] = uint8_t((unsigned(out[b]) + unsigned(temp[b])) >> 1);
            }
        }
        width = halfWidth;
        height = halfHeight;
        depth = halfDepth;
        level = next;
    }
    ORVEL_FREE(kMemTempAlloc, temp);
}

void PadImageEdges(const PixelImage& image, int usedWidth, int usedHeight)
{
    // A used size below 1 has no last pixel that could be repeated.
    if (image.IsEmpty() || usedWidth < 1 || usedHeight < 1)
        return;
    const int width = image.GetWidth(), height = image.GetHeight();
    usedWidth = std::min(usedWidth, width);
    usedHeight = std::min(usedHeight, height);
    const size_t bytes = size_t(GetBytesPerPixel(image.GetFormat()));
    for (int y = 0; y < usedHeight; ++y) {
        uint8_t* row = image.GetRowPtr(y);
        // The last used pixel of the row, which fills the columns up to the full width.
        const uint8_t* edge = row + (usedWidth - 1) * bytes;
        for (int x = usedWidth; x < width; ++x)
            std::memcpy(row + x * bytes, edge, bytes);
    }
    // Rows past the used height copy the used part of the last used row and then repeat its last
    // used pixel. In a 3 x 3 image with 2 x 2 used, the pixel at (2, 2) becomes a copy of (1, 1).
    const uint8_t* lastUsedRow = image.GetRowPtr(usedHeight - 1);
    const uint8_t* corner = lastUsedRow + (usedWidth - 1) * bytes;
    for (int y = usedHeight; y < height; ++y) {
        uint8_t* row = image.GetRowPtr(y);
        std::memcpy(row, lastUsedRow, usedWidth * bytes);
        for (int x = usedWidth; x < width; ++x)
            std::memcpy(row + x * bytes, corner, bytes);
    }
}

void BlitCompressedImage(int format, const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst, int dstWidth,
                         int dstHeight, bool clearRest)
{
    if (src == nullptr || dst == nullptr || srcWidth <= 0 || srcHeight <= 0)
        return;
    // A narrower destination would let each copied row run into the next, and a lower one would be
    // written past its end.
    if (dstWidth < srcWidth || dstHeight < srcHeight) {
        ErrorString("Compressed image copy needs a destination at least as large as the source");
        return;
    }
    const size_t blockBytes = size_t(CompressedBlockBytes(format));
    // Rows are counted in blocks, not pixels: a DXT1 image 10 pixels wide has 3 blocks, so 24
    // bytes per row.
    const size_t srcRowBytes = blockBytes * size_t(BlocksAcross(srcWidth));
    const size_t dstRowBytes = blockBytes * size_t(BlocksAcross(dstWidth));
    const int blockRows = BlocksAcross(srcHeight);
    for (int row = 0; row < blockRows; ++row) {
        uint8_t* to = dst + dstRowBytes * size_t(row);
        std::memcpy(to, src + srcRowBytes * size_t(row), srcRowBytes);
        // Clears the blocks to the right of the copied ones; without clearRest they keep their old
        // contents.
        if (clearRest)
            std::memset(to + srcRowBytes, 0, dstRowBytes - srcRowBytes);
    }
    if (clearRest) {
        int restRows = BlocksAcross(dstHeight) - blockRows;
        if (restRows > 0)
            std::memset(dst + dstRowBytes * size_t(blockRows), 0, dstRowBytes * size_t(restRows));
    }
}

const uint8_t* WidenDXT1ToDXT5(const uint8_t* src, int width, int height, uint8_t* dst, int dstWidth)
{
    // Nothing is read in this case or in the next one, so src comes back unadvanced.
    if (src == nullptr || dst == nullptr || width <= 0 || height <= 0)
        return src;
    if (dstWidth < width) {
        ErrorString("DXT1 to DXT5 widening needs a destination at least as wide as the source");
        return src;
    }
    // The row step comes from the destination's width; blocks to the right of the source's width
    // are not written.
    const size_t dstRowBytes = size_t(BlocksAcross(dstWidth)) * kLargeBlockBytes;
    const int blocksAcross = BlocksAcross(width), blockRows = BlocksAcross(height);
    for (int row = 0; row < blockRows; ++row) {
        uint8_t* to = dst + dstRowBytes * size_t(row);
        for (int block = 0; block < blocksAcross; ++block) {
            // An alpha block of 0xFF bytes decodes to 255 throughout: the end points are equal,
            // which selects the table with 255 at index 7, and every 3-bit index is 7.
            std::memset(to, kOpaqueAlphaByte, kDXT5AlphaBlockBytes);
            std::memcpy(to + kDXT5AlphaBlockBytes, src, kSmallBlockBytes);
            to += kLargeBlockBytes;
            src += kSmallBlockBytes;
        }
    }
    // Now just past the last source block, where a caller can go on reading if more blocks follow.
    return src;
}
