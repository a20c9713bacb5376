// Texture format numbers, the groups other code tests for, and the size rules every texture
// path uses: bytes of one level, mip level counts and the offsets of levels in a mip chain.
#pragma once

#include <cstdint>

/// The number naming the pixel layout of a texture; stored as "m_TextureFormat".
enum TextureFormat : int32_t {
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    /// Unsigned 16-bit values without a channel layout (the built-in attenuation texture).
    kTexFormatFormat9 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC1_RGB = 34,
    kTexFormatATC_RGB = 35,
    kTexFormatATC_RGBA = 36,
    /// 38 to 40 are valid numbers that carry no data.
    kTexFormatNoDataFirst = 38,
    kTexFormatNoDataLast = 40,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_4x4 = 48,
    kTexFormatASTC_5x5 = 49,
    kTexFormatASTC_6x6 = 50,
    kTexFormatASTC_8x8 = 51,
    kTexFormatASTC_10x10 = 52,
    kTexFormatASTC_12x12 = 53,
    kTexFormatASTC_4x4_B = 54,
    kTexFormatASTC_5x5_B = 55,
    kTexFormatASTC_6x6_B = 56,
    kTexFormatASTC_8x8_B = 57,
    kTexFormatASTC_10x10_B = 58,
    kTexFormatASTC_12x12_B = 59,
};

/// The largest bytes per pixel of any format; image buffers keep this many spare bytes.
enum { kMaxBytesPerPixel = 16 };

/// 1 to 4 and 16 for the plain formats, 0 for every other number.
int GetBytesPerPixel(int format);
int GetRowBytesFromWidthAndFormat(int width, int format);
inline int GetMaxBytesPerPixel() { return kMaxBytesPerPixel; }
bool IsValidTextureFormat(int format);
bool IsCompressedTextureFormat(int format);
/// 4 for the 4x4 block formats, 1 otherwise.
int GetTextureFormatBlockSize(int format);
int GetMinimumMipSize(int format);
/// The fewest rows a level's data holds: 8 for PVRTC (whose 2 bits a texel levels are at least
/// 16 x 8), the block size otherwise.
int GetMinimumMipHeight(int format);

/// Plain formats with a channel layout (1-8, 13, 14): the only ones image views keep pixels for.
bool HasPixelLayout(int format);
/// Formats the software decoders turn into RGBA32 (DXT, PVRTC, ETC1, ATC, EAC and ETC2).
bool IsSoftwareDecodedFormat(int format);
/// "DXT", "PVRTC", "ETC1", "ATC", "EAC", "ETC2" or "UNKNOWN", for messages.
const char* GetCompressionTypeString(int format);

/// Bytes of one image level; 0 for numbers that are not formats. Block formats cost whole
/// 4x4 blocks and PVRTC its minimum area. A size beyond the int32 range reads as INT32_MAX.
int32_t ComputeTextureSize(int width, int height, int format);
/// Levels of a full mip chain (depth 1 for 2D images).
int32_t ComputeMipLevelCount(int width, int height, int depth);
/// Bytes of the first levelCount levels, i.e. the offset of level levelCount in the chain.
int32_t ComputeMipLevelOffset(int width, int height, int format, int levelCount);
int32_t ComputeTextureSizeWithMips(int width, int height, int format);
