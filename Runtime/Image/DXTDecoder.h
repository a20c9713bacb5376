// Software decoding of DXT1, DXT3 and DXT5 (S3TC) images into RGBA32 texels, and the two alpha
// block kinds that ATC shares with them.
#pragma once

#include "Runtime/Image/CompressedBlock.h"

#include <cstdint>

/// Decodes an 8-byte colour block (texels in row order, alpha 255). In the three-colour form
/// (allowed, and the first colour not above the second) index 2 is the mean of the two colours and
/// index 3 black; otherwise indices 2 and 3 lie at one and two thirds from the first colour to the
/// second. DXT1 is an opaque format here (the devices take it as RGB), so black stays opaque.
void DecodeDXTColorBlock(const uint8_t* block, bool allowThreeColorMode, BlockTexels& texels);
/// Replaces the alpha of the texels with an 8-byte block of sixteen 4-bit values (DXT3).
void DecodeExplicitAlphaBlock(const uint8_t* block, BlockTexels& texels);
/// Replaces the alpha of the texels with an 8-byte block of two end points and sixteen 3-bit
/// indices (DXT5).
void DecodeInterpolatedAlphaBlock(const uint8_t* block, BlockTexels& texels);

/// Decodes a DXT1, DXT3 or DXT5 level of ceil(width/4) x ceil(height/4) blocks into dst (pitch
/// dstWidth x 4), writing the texels with x < dstWidth and y < dstHeight.
void DecodeDXTImage(int format, int width, int height, const uint8_t* src, int dstWidth, int dstHeight, uint8_t* dst);
