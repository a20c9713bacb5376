// Size rules of the texture formats. Pure integer arithmetic; no allocation.
#include "Runtime/Image/TextureFormat.h"

#include "Runtime/Image/BitUtility.h"
#include "Runtime/Image/CompressedBlock.h"

#include <algorithm>
#include <climits>

namespace {
// Answers size and grouping questions from a format number and dimensions alone, with no state, so
// calls need no order. ComputeTextureSize prices one level: block formats by whole blocks, PVRTC
// by a minimum area, the rest by the pixel. ComputeMipLevelOffset adds it up over halved sizes,
// and ComputeTextureSizeWithMips does so for a full chain. The group tests compare number ranges,
// so they depend on the order of the enum values.
const int kETCBlockBytes = 8;
const int kWideBlockBytes = 16;
const int kPVRTC4MinWidth = 8;
const int kPVRTC2MinWidth = 16;
const int kPVRTCMinHeight = 8;
const int kASTCBlockBytes = 16;
const int kMaxShift = 31;

// Clamps only at the top; callers pass 64-bit products so that an oversized level reads as
// INT32_MAX instead of wrapping.
int32_t Saturate(int64_t size)
{
    return size > INT32_MAX ? INT32_MAX : int32_t(size);
}

// Rounds each side up to whole blocks: 5 x 4 pixels in 4 x 4 blocks make 2 * 1 = 2. A side of 0
// gives no blocks.
int64_t BlockCount(int width, int height, int blockWidth, int blockHeight)
{
    return int64_t((width + blockWidth - 1) / blockWidth) * int64_t((height + blockHeight - 1) / blockHeight);
}

// The two ASTC series list the same six block sizes in the same order, so the distance from the
// start of the series is the table index: 58 - 54 = 4 gives 10. The format must be an ASTC number,
// or the index leaves the table.
int ASTCBlockDimension(int format)
{
    static const int kDimensions[] = {4, 5, 6, 8, 10, 12};
    int series = format >= kTexFormatASTC_4x4_B ? kTexFormatASTC_4x4_B : kTexFormatASTC_4x4;
    return kDimensions[format - series];
}

}

int GetBytesPerPixel(int format)
{
    switch (format) {
    case kTexFormatAlpha8: return 1;
    case kTexFormatARGB4444:
    case kTexFormatRGB565:
    case kTexFormatFormat9:
    case kTexFormatRGBA4444: return 2;
    case kTexFormatRGB24:
    case kTexFormatBGR24: return 3;
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatBGRA32: return 4;
    case kTexFormatARGBFloat: return 16;
    // Compressed formats land here too, so a 0 does not mean that the number is invalid.
    default: return 0;
    }
}

int GetRowBytesFromWidthAndFormat(int width, int format)
{
    return width * GetBytesPerPixel(format);
}

bool IsValidTextureFormat(int format)
{
    // The gaps between the ranges, 15 to 29 and 37, are not formats.
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGRA32) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA) ||
           (format >= kTexFormatNoDataFirst && format <= kTexFormatASTC_12x12_B);
}

bool IsCompressedTextureFormat(int format)
{
    // The data-less numbers 38 to 40 fall inside the last range and count as compressed.
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA) ||
           (format >= kTexFormatNoDataFirst && format <= kTexFormatASTC_12x12_B);
}

int GetTextureFormatBlockSize(int format)
{
    // PVRTC and ASTC are not listed and get 1, ASTC 4x4 included.
    if ((format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
        (format >= kTexFormatETC1_RGB && format <= kTexFormatATC_RGBA) ||
        (format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8))
        return kBlockDimension;
    return 1;
}

int GetMinimumMipSize(int format)
{
    // PVRTC has to be tested before the fallback, which would return 1 for it.
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return kPVRTC2MinWidth;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return kPVRTC4MinWidth;
    return GetTextureFormatBlockSize(format);
}

int GetMinimumMipHeight(int format)
{
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return kPVRTCMinHeight;
    return GetTextureFormatBlockSize(format);
}

bool HasPixelLayout(int format)
{
    // The first range stops at 8 because format 9 has two bytes per pixel but no channels to
    // address.
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) || format == kTexFormatRGBA4444 ||
           format == kTexFormatBGRA32;
}

bool IsSoftwareDecodedFormat(int format)
{
    // Leaves out ASTC and the numbers 38 to 40, although both count as compressed.
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA) ||
           (format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8);
}

const char* GetCompressionTypeString(int format)
{
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        return "DXT";
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return "PVRTC";
    if (format == kTexFormatETC1_RGB)
        return "ETC1";
    if (format == kTexFormatATC_RGB || format == kTexFormatATC_RGBA)
        return "ATC";
    if (format >= kTexFormatEAC_R && format <= kTexFormatEAC_RG_SIGNED)
        return "EAC";
    if (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8)
        return "ETC2";
    return "UNKNOWN";
}

int32_t ComputeTextureSize(int width, int height, int format)
{
    switch (format) {
    case kTexFormatDXT1:
    case kTexFormatATC_RGB: return Saturate(BlockCount(width, height, kBlockDimension, kBlockDimension) * 8);
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA: return Saturate(BlockCount(width, height, kBlockDimension, kBlockDimension) * 16);
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        // Four bits a texel over at least 8 x 8 texels: a 4 x 4 level costs 8 * 4 * 8 = 256 bits,
        // or 32 bytes. Adding 7 rounds up to whole bytes.
        return Saturate((int64_t(std::max(width, kPVRTC4MinWidth)) * 4 * std::max(height, kPVRTCMinHeight) + 7) / 8);
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        // Two bits a texel over at least 16 x 8 texels, which again makes 32 bytes the smallest
        // level.
        return Saturate((int64_t(std::max(width, kPVRTC2MinWidth)) * 2 * std::max(height, kPVRTCMinHeight) + 7) / 8);
    // ETC and EAC levels are stored as whole 4x4 blocks, which is what their decoders and the
    // device's upload read; a bit-rate size would fall short for sizes that are not multiples of 4.
    case kTexFormatETC1_RGB:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return Saturate(BlockCount(width, height, kBlockDimension, kBlockDimension) * kETCBlockBytes);
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
        return Saturate(BlockCount(width, height, kBlockDimension, kBlockDimension) * kWideBlockBytes);
    default: break;
    }
    if (format >= kTexFormatNoDataFirst && format <= kTexFormatNoDataLast)
        return 0;
    if (format >= kTexFormatASTC_4x4 && format <= kTexFormatASTC_12x12_B) {
        // 100 x 50 pixels in 5x5 blocks are 20 * 10 blocks of 16 bytes, 3200 in all.
        int block = ASTCBlockDimension(format);
        return Saturate(BlockCount(width, height, block, block) * kASTCBlockBytes);
    }
    // Numbers that are not formats end here and get 0 from their 0 bytes per pixel.
    return Saturate(int64_t(height) * width * GetBytesPerPixel(format));
}

int32_t ComputeMipLevelCount(int width, int height, int depth)
{
    int largest = std::max(width, std::max(height, depth));
    if (largest <= 0)
        return 1;
    // The largest side decides: 300 x 200 has bit 8 as its highest, so 9 levels, down to 1 x 1.
    return 1 + HighestSetBit(uint32_t(largest));
}

int32_t ComputeMipLevelOffset(int width, int height, int format, int levelCount)
{
    // Needed because the loop raises each side to at least 1 and would charge an empty image for 1
    // x 1 levels.
    if (width == 0 || height == 0 || levelCount <= 0)
        return 0;
    int64_t total = 0;
    for (int level = 0; level < levelCount; ++level) {
        int shift = std::min(level, kMaxShift);
        // A side that reaches 1 stays there while the other keeps halving: 8 x 2, 4 x 1, 2 x 1, 1
        // x 1.
        int levelWidth = std::max(width >> shift, 1), levelHeight = std::max(height >> shift, 1);
        int64_t levelSize = ComputeTextureSize(levelWidth, levelHeight, format);
        if (levelWidth == 1 && levelHeight == 1) {
            // Every further level is 1 x 1 too.
            total += levelSize * (levelCount - level);
            break;
        }
        // For 4 x 4 RGBA32 and two levels the total is 64 + 16 = 80, where level 2 starts.
        total += levelSize;
    }
    return Saturate(total);
}

int32_t ComputeTextureSizeWithMips(int width, int height, int format)
{
    return ComputeMipLevelOffset(width, height, format, ComputeMipLevelCount(width, height, 1));
}
