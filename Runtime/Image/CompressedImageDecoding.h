// The one entry point of the software texture decoders: DXT, PVRTC, ETC1, ATC, EAC and ETC2 levels
// become RGBA32 pixels when the device cannot sample them, or when a compressed texture is read back.
#pragma once

#include <cstdint>

/// Decodes one level of ceil-sized compressed data (ComputeTextureSize(width, height, format)
/// bytes at src) into dst, RGBA32 pixels with a pitch of dstWidth x 4 bytes and room for
/// dstWidth x dstHeight pixels (at least the level's size). True for DXT1-5, PVRTC, ETC1, ATC, EAC
/// and ETC2 formats; false, writing nothing, for every other format (ASTC has no decoder) or for
/// arguments that give no image.
bool DecodeCompressedImage(int format, int width, int height, const uint8_t* src, int dstWidth, int dstHeight,
                           uint8_t* dst);
/// The same; mipLevel is not used.
bool DecodeCompressedImageLevel(int format, int width, int height, int mipLevel, const uint8_t* src, int dstWidth,
                                int dstHeight, uint8_t* dst);
