// Software decoding of PVRTC images at 2 and 4 bits per texel into RGBA32 texels.
#pragma once

#include <cstdint>

/// Decodes a PVRTC_RGB2, PVRTC_RGBA2, PVRTC_RGB4 or PVRTC_RGBA4 level (power-of-two sizes)
/// into the width x height pixels of dst, whose pitch is dstWidth x 4 bytes. Reads no more
/// than ComputeTextureSize(width, height, format) bytes of src.
void DecodePVRTCImage(int format, int width, int height, const uint8_t* src, int dstWidth, uint8_t* dst);
