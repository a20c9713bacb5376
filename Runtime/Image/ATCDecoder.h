// Software decoding of ATC images (ATC_RGB, and ATC_RGBA with interpolated alpha) into RGBA32
// texels.
#pragma once

#include "Runtime/Image/CompressedBlock.h"

#include <cstdint>

/// Decodes an 8-byte ATC colour block (texels in row order, alpha 255). Its first colour is RGB555
/// with the top bit choosing the palette: clear, the four colours run from the first to the
/// second at steps of 3/8 and 5/8; set, they are black, the first less a quarter of the second,
/// the first and the second.
void DecodeATCColorBlock(const uint8_t* block, BlockTexels& texels);

/// Decodes an ATC_RGB or ATC_RGBA level of ceil(width/4) x ceil(height/4) blocks into dst (pitch
/// dstWidth x 4), writing the texels with x < dstWidth and y < dstHeight. ATC_RGBA blocks are an
/// interpolated alpha block (as DXT5's) followed by a colour block.
void DecodeATCImage(int format, int width, int height, const uint8_t* src, int dstWidth, int dstHeight, uint8_t* dst);
