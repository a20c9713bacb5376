// Operations on pixel images: copy with conversion and scaling, sub-image views, copy at a
// position, vertical flip, reformatting, mip-map generation and edge padding, all through the
// blitter; and two copies between block-compressed images.
#pragma once

#include "Runtime/Image/Blitter.h"
#include "Runtime/Image/PixelImage.h"

#include <cstdint>

/// mode: BlitMode (0 copy cropping to the smaller size, 1 nearest, 2 bilinear scaling).
void BlitImage(const PixelImage& dst, const PixelImage& src, int mode);
/// The part of src inside the rectangle; a part outside src (also left of or below it) is cut off.
PixelImage MakeSubImage(const PixelImage& src, int x, int y, int width, int height);
/// src copied unscaled with its pixel (0, 0) at (x, y) of dst, clipped to dst.
void BlitImageAt(const PixelImage& dst, int x, int y, const PixelImage& src);
void FlipImageY(const PixelImage& image);
/// Replaces the buffer's memory with a new image of that size and format blitted from src,
/// which may be the buffer itself.
void ReformatImage(ImageBuffer& buffer, const PixelImage& src, int width, int height, int format, int mode);
/// Fills levels 1 ... n - 1 of the mip chain whose level 0 is at pixels; each level holds its
/// depth slices one after another.
void GenerateMipMaps(uint8_t* pixels, int width, int height, int depth, int format);
/// Repeats the last used column and row over the rest of the image.
void PadImageEdges(const PixelImage& image, int usedWidth, int usedHeight);
/// Copies the rows of 4x4 blocks of a block-compressed image into a larger one of the same
/// format; with clearRest the rest of the destination is zeroed.
void BlitCompressedImage(int format, const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst, int dstWidth,
                         int dstHeight, bool clearRest);
/// Writes DXT1 blocks as opaque DXT5 blocks into a DXT5 image dstWidth wide; returns src
/// advanced past the blocks read.
const uint8_t* WidenDXT1ToDXT5(const uint8_t* src, int width, int height, uint8_t* dst, int dstWidth);
