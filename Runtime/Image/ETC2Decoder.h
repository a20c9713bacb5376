// Software decoding of ETC2 colour blocks (opaque and with punch-through alpha), of the EAC
// alpha blocks of ETC2_RGBA8 and of the one- and two-channel EAC formats into RGBA32 texels.
#pragma once

#include "Runtime/Image/CompressedBlock.h"

#include <cstdint>

enum { kETCBlockBytes = 8 };

// ETC texels are in column order: index x * 4 + y.

/// Decodes an 8-byte colour block; alpha is 255 unless punchThrough marks texels transparent.
void DecodeETC2ColorBlock(const uint8_t* block, bool punchThrough, BlockTexels& texels);
/// Replaces the alpha of the texels with that of an 8-byte EAC alpha block.
void DecodeEACAlphaBlock(const uint8_t* block, BlockTexels& texels);

/// Decodes an ETC2_RGB (or ETC1_RGB, whose blocks are ETC2_RGB blocks), ETC2_RGBA1 or ETC2_RGBA8 level of ceil(width/4) x ceil(height/4) blocks
/// into dst (pitch dstWidth x 4), writing the texels with x < dstWidth and y < dstHeight.
void DecodeETC2Image(int format, int width, int height, const uint8_t* src, int dstWidth, int dstHeight, uint8_t* dst);
/// Decodes an EAC_R, EAC_R_SIGNED, EAC_RG or EAC_RG_SIGNED level the same way: red (and green) from
/// the 11-bit channels scaled to bytes (signed values below 0 give 0), blue 0, alpha 255.
void DecodeEACImage(int format, int width, int height, const uint8_t* src, int dstWidth, int dstHeight, uint8_t* dst);
