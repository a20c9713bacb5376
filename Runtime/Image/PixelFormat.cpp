// Pixel layout descriptions of the blitter.
#include "Runtime/Image/PixelFormat.h"

#include "Runtime/Image/BitUtility.h"
#include "Runtime/Image/TextureFormat.h"

namespace {
// Does not carry kPixelFormatMade, so an Alpha8 description differs in flags from anything
// MakePixelFormat returns.
const uint32_t kAlpha8Flags = kPixelFormatInteger | kPixelFormatSingleChannel | 8;
const int kAlpha8AlphaBits = 8;

// Derives a channel's width and position from its mask, which has to be one unbroken run of bits
// because only its ends are looked at. 0x07E0 runs from bit 5 to bit 10, giving a count of 6 and a
// top bit of 10. An empty mask leaves both at 0.
void DescribeChannel(PixelFormat& format, PixelChannel channel, uint32_t mask)
{
    if (mask == 0)
        return;
    int top = HighestSetBit(mask);
    format.bitCounts[channel] = uint8_t(top - LowestSetBit(mask) + 1);
    format.topBits[channel] = uint8_t(top);
}

// The table is indexed by StandardPixelLayout, so each enumerator before kStandardLayoutCount
// needs its entry here.
struct StandardLayouts {
    PixelFormat formats[kStandardLayoutCount];
    StandardLayouts()
    {
        formats[kStandardRGB332] = MakePixelFormat(8, 0xE0, 0x1C, 0x03, 0, kPixelFormatInteger);
        formats[kStandardRGB565] = MakePixelFormat(16, 0xF800, 0x07E0, 0x001F, 0, kPixelFormatInteger);
        formats[kStandardRGB888] = MakePixelFormat(24, 0xFF0000, 0x00FF00, 0x0000FF, 0, kPixelFormatInteger);
        formats[kStandardARGB1555] = MakePixelFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000, kPixelFormatInteger);
        formats[kStandardARGB4444] = MakePixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kPixelFormatInteger);
        formats[kStandardARGB8888] =
            MakePixelFormat(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000, kPixelFormatInteger);
    }
};

const StandardLayouts& GetStandardLayouts()
{
    static const StandardLayouts layouts;  // thread-safe one-time initialisation
    return layouts;
}
}

bool PixelFormatEquals(const PixelFormat& a, const PixelFormat& b)
{
    return a.flags == b.flags && a.redMask == b.redMask && a.greenMask == b.greenMask && a.blueMask == b.blueMask &&
           a.alphaMask == b.alphaMask;
}

PixelFormat MakePixelFormat(int bits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask,
                            uint32_t typeFlags)
{
    PixelFormat format;
    // For 16 bits and the integer flag this is 0x90000010. The bit count is masked so that it can
    // not spill into the flags.
    format.flags = (uint32_t(bits) & kPixelFormatBitsMask) | typeFlags | kPixelFormatMade;
    format.redMask = redMask;
    format.greenMask = greenMask;
    format.blueMask = blueMask;
    format.alphaMask = alphaMask;
    DescribeChannel(format, kChannelRed, redMask);
    DescribeChannel(format, kChannelGreen, greenMask);
    DescribeChannel(format, kChannelBlue, blueMask);
    DescribeChannel(format, kChannelAlpha, alphaMask);
    return format;
}

PixelFormat GetTextureFormatPixelFormat(int format)
{
    const uint32_t integer = kPixelFormatInteger;
    switch (format) {
    case kTexFormatAlpha8: {
        PixelFormat alpha;
        alpha.flags = kAlpha8Flags;
        alpha.alphaMask = 0xFF;
        alpha.bitCounts[kChannelAlpha] = kAlpha8AlphaBits;
        alpha.topBits[kChannelAlpha] = kAlpha8AlphaBits - 1;
        return alpha;
    }
    case kTexFormatARGB4444: return MakePixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000, integer);
    // Masks apply to the pixel read as a little-endian number, so the lowest mask belongs to the
    // first byte: RGB24 has red there, ARGB32 alpha.
    case kTexFormatRGB24: return MakePixelFormat(24, 0x0000FF, 0x00FF00, 0xFF0000, 0, integer);
    case kTexFormatRGBA32: return MakePixelFormat(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, integer);
    case kTexFormatARGB32: return MakePixelFormat(32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, integer);
    // The masks are single bits, not positions in the 128-bit pixel: DescribeChannel records top
    // bits 0, 1, 2 and 3 for alpha, red, green and blue, the order in the format's name.
    case kTexFormatARGBFloat: return MakePixelFormat(128, 2, 4, 8, 1, kPixelFormatFloat);
    case kTexFormatRGB565: return MakePixelFormat(16, 0xF800, 0x07E0, 0x001F, 0, integer);
    case kTexFormatBGR24: return MakePixelFormat(24, 0xFF0000, 0x00FF00, 0x0000FF, 0, integer);
    case kTexFormatRGBA4444: return MakePixelFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F, integer);
    case kTexFormatBGRA32: return MakePixelFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, integer);
    default: return PixelFormat();
    }
}

const PixelFormat& GetStandardPixelFormat(StandardPixelLayout layout)
{
    // The layout has to be one of the six; kNotStandardLayout would index before the table. The
    // reference stays valid, as the table is static.
    return GetStandardLayouts().formats[layout];
}

// Matches by masks, not by names: texture format BGRA32 equals kStandardARGB8888 and BGR24 equals
// kStandardRGB888, while ARGB32 equals none. An all-zero description matches nothing either, since
// each entry has flags set.
StandardPixelLayout FindStandardLayout(const PixelFormat& format)
{
    const StandardLayouts& layouts = GetStandardLayouts();
    for (int i = 0; i < kStandardLayoutCount; ++i) {
        if (PixelFormatEquals(format, layouts.formats[i]))
            return StandardPixelLayout(i);
    }
    return kNotStandardLayout;
}
