// Pixel layouts of the blitter described by channel bit masks, the descriptions of the plain
// texture formats, and the six standard layouts that have dedicated conversion loops.
#pragma once

#include <cstdint>

enum PixelFormatFlags : uint32_t {
    kPixelFormatBitsMask = 0xFFFF,
    /// The pixel's colour is its one channel, the blue mask.
    kPixelFormatSingleChannel = 1u << 27,
    kPixelFormatMade = 1u << 28,
    kPixelFormatFloat = 1u << 29,
    kPixelFormatInteger = 1u << 31,
};

/// Channel order of the count and top-bit arrays.
enum PixelChannel { kChannelBlue = 0, kChannelGreen = 1, kChannelRed = 2, kChannelAlpha = 3 };

struct PixelFormat {
    /// Bits per pixel in the low 16 bits plus the PixelFormatFlags.
    uint32_t flags = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    /// Per PixelChannel.
    uint8_t bitCounts[4] = {0, 0, 0, 0};
    /// Per PixelChannel: index of the highest set bit of the mask.
    uint8_t topBits[4] = {0, 0, 0, 0};

    int GetBitsPerPixel() const { return int(flags & kPixelFormatBitsMask); }
    int GetBytesPerPixel() const { return GetBitsPerPixel() / 8; }
    bool IsInteger() const { return (flags & kPixelFormatInteger) != 0; }
    bool IsFloat() const { return (flags & kPixelFormatFloat) != 0; }
    bool IsSingleChannel() const { return (flags & kPixelFormatSingleChannel) != 0; }
};

/// Word 0 and the four masks; counts and positions are not compared.
bool PixelFormatEquals(const PixelFormat& a, const PixelFormat& b);
PixelFormat MakePixelFormat(int bits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask,
                            uint32_t typeFlags);
/// The layout of a plain texture format; all fields 0 for any other number.
PixelFormat GetTextureFormatPixelFormat(int format);

enum StandardPixelLayout {
    kStandardRGB332,
    kStandardRGB565,
    kStandardRGB888,
    kStandardARGB1555,
    kStandardARGB4444,
    kStandardARGB8888,
    kStandardLayoutCount,
    kNotStandardLayout = -1
};
/// Built once, thread-safely, on first use.
const PixelFormat& GetStandardPixelFormat(StandardPixelLayout layout);
/// The standard layout equal to the format, or kNotStandardLayout.
StandardPixelLayout FindStandardLayout(const PixelFormat& format);
