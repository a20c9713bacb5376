// The blitter: conversions between layouts, nearest and bilinear scaling, copies at a position,
// flips, and the refusal of float conversions.
#include "Runtime/Image/Blitter.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {
// Checks the blitter on small byte buffers whose results can be worked out by hand or by a slow
// reference. The Surface helpers wrap a buffer as a tightly packed surface, and Convert sends a
// single pixel through Blit. The tests then compare whole destination buffers or chosen bytes,
// often prefilled with a marker so that a missing or stray write shows. Pixels are written as
// bytes in memory order, so 16-bit values appear low byte first.
typedef std::vector<uint8_t> Bytes;

// The surface points into the vector without owning it, so the vector must outlive the surface and
// must not be resized meanwhile. The pitch has no padding between rows.
BlitSurface Surface(Bytes& pixels, int width, int height, const PixelFormat& format)
{
    BlitSurface surface;
    surface.width = width;
    surface.height = height;
    surface.pitch = width * format.GetBytesPerPixel();
    surface.format = format;
    surface.pixels = pixels.data();
    return surface;
}

BlitSurface Surface(Bytes& pixels, int width, int height, int textureFormat)
{
    return Surface(pixels, width, height, GetTextureFormatPixelFormat(textureFormat));
}

// Has the same flags value that TextureFormatLayouts expects of Alpha8, but its mask is on blue
// instead of alpha, so the masks alone tell the two layouts apart.
PixelFormat GreyLayout()
{
    PixelFormat grey;
    grey.flags = 0x88000008;
    grey.blueMask = 0xFF;
    return grey;
}

Bytes Convert(const Bytes& pixel, const PixelFormat& from, const PixelFormat& to)
{
    // The source is copied because Surface needs a mutable vector. The 0xEE fill makes a
    // destination byte that Blit leaves alone visible in the comparison.
    Bytes src = pixel, dst(size_t(to.GetBytesPerPixel()), 0xEE);
    Blit(Surface(dst, 1, 1, to), Surface(src, 1, 1, from), kBlitCopy);
    return dst;
}
}

TEST(Blitter, PixelConversions)
{
    const PixelFormat argb1555 = GetStandardPixelFormat(kStandardARGB1555);
    // ARGB4444 {0xC3, 0xA5} is the value 0xA5C3: alpha A, red 5, green C, blue 3. As BGRA32 that
    // is 0x30, 0xC0, 0x50 and alpha 0xAA; as RGB565 it is 0x5606, stored as 0x06, 0x56. In the
    // ARGB1555 target the alpha 0x7F becomes 0 because its top bit is clear. White to grey is
    // expected at 254, not 255.
    struct Case {
        const char* name;
        PixelFormat from;
        Bytes pixel;
        PixelFormat to;
        Bytes expected;
    } cases[] = {
        {"RGBA32 to ARGB32", GetTextureFormatPixelFormat(kTexFormatRGBA32), {255, 0, 0, 128},
         GetTextureFormatPixelFormat(kTexFormatARGB32), {128, 255, 0, 0}},
        // A dedicated conversion widens alpha by repetition, the generic one leaves low bits 0.
        {"ARGB4444 to BGRA32", GetTextureFormatPixelFormat(kTexFormatARGB4444), {0xC3, 0xA5},
         GetTextureFormatPixelFormat(kTexFormatBGRA32), {0x30, 0xC0, 0x50, 0xAA}},
        {"RGBA4444 to BGRA32", GetTextureFormatPixelFormat(kTexFormatRGBA4444), {0x3A, 0x5C},
         GetTextureFormatPixelFormat(kTexFormatBGRA32), {0x30, 0xC0, 0x50, 0xA0}},
        {"RGB24 to Alpha8", GetTextureFormatPixelFormat(kTexFormatRGB24), {10, 20, 30},
         GetTextureFormatPixelFormat(kTexFormatAlpha8), {0xFF}},
        {"Alpha8 to RGBA32", GetTextureFormatPixelFormat(kTexFormatAlpha8), {0x7F},
         GetTextureFormatPixelFormat(kTexFormatRGBA32), {0, 0, 0, 0x7F}},
        {"RGB24 white to grey", GetTextureFormatPixelFormat(kTexFormatRGB24), {255, 255, 255}, GreyLayout(), {254}},
        {"RGB565 to RGBA32", GetTextureFormatPixelFormat(kTexFormatRGB565), {0xFF, 0xFF},
         GetTextureFormatPixelFormat(kTexFormatRGBA32), {0xF8, 0xFC, 0xF8, 0xFF}},
        {"RGB565 to BGRA32", GetTextureFormatPixelFormat(kTexFormatRGB565), {0xFF, 0xFF},
         GetTextureFormatPixelFormat(kTexFormatBGRA32), {0xF8, 0xFC, 0xF8, 0xFF}},
        {"ARGB4444 to RGB565", GetTextureFormatPixelFormat(kTexFormatARGB4444), {0xC3, 0xA5},
         GetTextureFormatPixelFormat(kTexFormatRGB565), {0x06, 0x56}},
        {"BGR24 to ARGB4444", GetTextureFormatPixelFormat(kTexFormatBGR24), {0x30, 0xC0, 0x50},
         GetTextureFormatPixelFormat(kTexFormatARGB4444), {0xC3, 0xF5}},
        {"ARGB1555 to BGRA32", argb1555, {0x00, 0x80}, GetTextureFormatPixelFormat(kTexFormatBGRA32),
         {0, 0, 0, 0xFF}},
        {"ARGB1555 to ARGB4444", argb1555, {0x1F, 0x80}, GetTextureFormatPixelFormat(kTexFormatARGB4444),
         {0x0F, 0xF0}},
        {"BGRA32 to ARGB1555", GetTextureFormatPixelFormat(kTexFormatBGRA32), {0xFF, 0x00, 0xFF, 0x7F}, argb1555,
         {0x1F, 0x7C}},
        {"RGBA32 to RGB24", GetTextureFormatPixelFormat(kTexFormatRGBA32), {1, 2, 3, 4},
         GetTextureFormatPixelFormat(kTexFormatRGB24), {1, 2, 3}},
        {"RGB24 to BGR24", GetTextureFormatPixelFormat(kTexFormatRGB24), {1, 2, 3},
         GetTextureFormatPixelFormat(kTexFormatBGR24), {3, 2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Convert(c.pixel, c.from, c.to)) << c.name;
}

// Every dedicated pair against the rule: colours aligned at their top bits, alpha repeated
// when it widens and all ones when the source has none.
TEST(Blitter, DedicatedConversionsFollowTheChannelRule)
{
    // Computes the expected pixel one channel at a time from the masks alone, without the
    // blitter's tables or word tricks. Pixels are integers with the first byte lowest. The three
    // colour masks of both layouts must be nonzero, since __builtin_clz is undefined for 0.
    auto reference = [](uint32_t p, const PixelFormat& s, const PixelFormat& d) {
        uint32_t out = 0;
        const uint32_t srcMasks[3] = {s.redMask, s.greenMask, s.blueMask};
        const uint32_t dstMasks[3] = {d.redMask, d.greenMask, d.blueMask};
        for (int c = 0; c < 3; ++c) {
            // Distance between the top bits of the two masks: red goes from bit 15 in RGB565 to
            // bit 23 in ARGB8888, so it moves left by 8 and 0xF800 becomes 0xF80000. The low bits
            // of the wider channel stay 0.
            int shift = (31 - __builtin_clz(dstMasks[c])) - (31 - __builtin_clz(srcMasks[c]));
            uint32_t v = p & srcMasks[c];
            // Masking after the shift drops the low bits that a narrower channel has no room for.
            out |= (shift >= 0 ? v << shift : v >> -shift) & dstMasks[c];
        }
        if (d.alphaMask != 0) {
            if (s.alphaMask == 0) {
                out |= d.alphaMask;
            } else {
                int sBits = __builtin_popcount(s.alphaMask), dBits = __builtin_popcount(d.alphaMask);
                uint32_t v = (p & s.alphaMask) >> __builtin_ctz(s.alphaMask);
                uint32_t widened = 0;
                for (int bit = dBits - 1; bit >= 0; --bit) {
                    // Walks down from the top bit and starts again at the source's top bit when
                    // its bits run out. From 4 to 8 bits, bits 7 to 4 and bits 3 to 0 both read
                    // source bits 3 to 0, so 0xA becomes 0xAA. From 8 to 4 bits only the top four
                    // are read, and a single bit fills the whole channel.
                    int from = sBits - 1 - ((dBits - 1 - bit) % sBits);
                    widened |= ((v >> from) & 1u) << bit;
                }
                out |= widened << __builtin_ctz(d.alphaMask);
            }
        }
        return out;
    };
    std::mt19937 random(7);
    for (int s = 0; s < kStandardLayoutCount; ++s) {
        for (int d = 0; d < kStandardLayoutCount; ++d) {
            // Equal layouts need no conversion, so the pair says nothing about the channel rule.
            if (s == d)
                continue;
            const PixelFormat& from = GetStandardPixelFormat(StandardPixelLayout(s));
            const PixelFormat& to = GetStandardPixelFormat(StandardPixelLayout(d));
            // An odd count, so a routine that handles pixels in pairs also has to finish a single
            // one.
            const int count = 9;
            Bytes src(size_t(count * from.GetBytesPerPixel())), dst(size_t(count * to.GetBytesPerPixel()));
            for (uint8_t& b : src)
                b = uint8_t(random());
            Blit(Surface(dst, count, 1, to), Surface(src, count, 1, from), kBlitCopy);
            for (int i = 0; i < count; ++i) {
                // Both start at 0 because memcpy fills only two or three of the four bytes for the
                // smaller layouts, and the rest would otherwise be garbage in the comparison.
                uint32_t p = 0, q = 0;
                std::memcpy(&p, &src[size_t(i * from.GetBytesPerPixel())], size_t(from.GetBytesPerPixel()));
                std::memcpy(&q, &dst[size_t(i * to.GetBytesPerPixel())], size_t(to.GetBytesPerPixel()));
                EXPECT_EQ(reference(p, from, to), q) << "layouts " << s << " to " << d << " pixel " << i;
            }
        }
    }
}

// The two-pixels-per-word path of 16-bit conversions gives the per-pixel result for every
// alignment of source and destination and odd lengths.
TEST(Blitter, SixteenBitPairsMatchSinglePixels)
{
    const PixelFormat from = GetTextureFormatPixelFormat(kTexFormatRGB565);
    const PixelFormat to = GetTextureFormatPixelFormat(kTexFormatARGB4444);
    // Odd, so at least one pixel is left over after the pairs.
    const int count = 7;
    std::mt19937 random(3);
    // One pixel more than is converted, so that a start shifted by two bytes still fits.
    Bytes src(2 * (count + 1));
    for (uint8_t& b : src)
        b = uint8_t(random());
    // Two bytes are one pixel, so the two offsets put the start on a different half of a 32-bit
    // word.
    for (int srcOffset : {0, 2}) {
        Bytes expected;
        for (int i = 0; i < count; ++i) {
            size_t at = size_t(srcOffset + 2 * i);
            // A 1 x 1 blit has no neighbour to pair with, so these results come from the
            // single-pixel path.
            Bytes converted = Convert(Bytes(src.begin() + at, src.begin() + at + 2), from, to);
            expected.insert(expected.end(), converted.begin(), converted.end());
        }
        for (int dstOffset : {0, 2}) {
            Bytes dst(2 * (count + 1), 0);
            BlitSurface s = Surface(src, count, 1, from), d = Surface(dst, count, 1, to);
            // Surface points at the start of the vector; the pointers are moved here to set the
            // alignment. With one row the pitch plays no part.
            s.pixels = &src[size_t(srcOffset)];
            d.pixels = &dst[size_t(dstOffset)];
            Blit(d, s, kBlitCopy);
            EXPECT_EQ(expected, Bytes(dst.begin() + dstOffset, dst.begin() + dstOffset + 2 * count))
                << "offsets " << srcOffset << ", " << dstOffset;
        }
    }
}

TEST(Blitter, FloatConversionsAreRefusedAndLeaveTheDestination)
{
    ConsoleCapture log;
    // The source holds 2 x 2 pixels of 16 bytes and the destination 2 x 2 of 4 bytes, so the sizes
    // match and only the conversion is left to refuse.
    Bytes src(16 * 4, 0x11), dst(4 * 4, 0xEE);
    Blit(Surface(dst, 2, 2, kTexFormatRGBA32), Surface(src, 2, 2, kTexFormatARGBFloat), kBlitCopy);
    EXPECT_TRUE(log.Contains("Float blitting is not supported in the standalone player"));
    EXPECT_EQ(Bytes(16, 0xEE), dst);

    log.Clear();
    Bytes floatDst(16 * 16, 0xEE);
    // The format is the same on both sides here, but the size differs; scaling float pixels is
    // refused as well.
    Blit(Surface(floatDst, 4, 4, kTexFormatARGBFloat), Surface(src, 2, 2, kTexFormatARGBFloat), kBlitBilinear);
    EXPECT_TRUE(log.Contains("Float blitting is not supported"));
    EXPECT_EQ(Bytes(16 * 16, 0xEE), floatDst);

    // Equal float layouts of equal size copy bytes.
    log.Clear();
    Bytes copy(16 * 4, 0);
    // Bilinear is asked for on purpose: with equal sizes nothing is sampled, so the mode must not
    // lead to the refusal.
    Blit(Surface(copy, 2, 2, kTexFormatARGBFloat), Surface(src, 2, 2, kTexFormatARGBFloat), kBlitBilinear);
    EXPECT_EQ(src, copy);
    EXPECT_EQ("", log.Get());
}

TEST(Blitter, EmptySurfacesAreIgnored)
{
    Bytes src(4, 1), dst(4, 0xEE);
    // The source has memory but no width. The next blit has the opposite case, a full size with
    // null pixels, so each condition has to stop the blit by itself.
    Blit(Surface(dst, 1, 1, kTexFormatRGBA32), Surface(src, 0, 1, kTexFormatRGBA32), kBlitCopy);
    BlitSurface noPixels = Surface(src, 1, 1, kTexFormatRGBA32);
    noPixels.pixels = nullptr;
    Blit(Surface(dst, 1, 1, kTexFormatRGBA32), noPixels, kBlitBilinear);
    EXPECT_EQ(Bytes(4, 0xEE), dst);
}

// Downscaling by two with bilinear sampling averages each 2x2 block, in the dedicated and the
// generic routines; nearest sampling picks source pixels 1 and 3.
TEST(Blitter, HalvingAveragesBlocksAndNearestPicksOddPixels)
{
    for (int format : {kTexFormatRGBA32, kTexFormatBGRA32, kTexFormatRGB24, kTexFormatAlpha8, kTexFormatRGB565}) {
        const int bpp = GetBytesPerPixel(format);
        Bytes src(size_t(16 * bpp));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // A ramp of 64 a row and 16 a column, at most 240, so all 16 pixels differ and a
                // wrong choice of source pixel shows.
                uint8_t value = uint8_t(y * 64 + x * 16);
                // RGB565 gets the value in its high byte only, which holds red and the top of
                // green. The block means are multiples of 8, so they fit red's five bits and leave
                // green at 0.
                for (int b = 0; b < bpp; ++b)
                    src[size_t((y * 4 + x) * bpp + b)] = format == kTexFormatRGB565 ? (b == 0 ? 0 : value & 0xF8) : value;
            }
        Bytes bilinear(size_t(4 * bpp)), nearest(size_t(4 * bpp));
        Blit(Surface(bilinear, 2, 2, format), Surface(src, 4, 4, format), kBlitBilinear);
        Blit(Surface(nearest, 2, 2, format), Surface(src, 4, 4, format), kBlitNearest);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                int b = bpp - 1;  // the top byte; RGB565's red and part of green
                auto at = [&](int sx, int sy) { return int(src[size_t((sy * 4 + sx) * bpp + b)]); };
                // The first block holds 0, 16, 64 and 80, whose mean is exactly 40, so rounding
                // does not matter.
                int mean = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4;
                int got = bilinear[size_t((y * 2 + x) * bpp + b)];
                EXPECT_EQ(mean, got) << "format " << format << " at " << x << "," << y;
                // Nearest takes the second column and second row of each block, which is 80 in the
                // first one.
                EXPECT_EQ(at(2 * x + 1, 2 * y + 1), int(nearest[size_t((y * 2 + x) * bpp + b)])) << "format " << format;
            }
    }
}

TEST(Blitter, UpscalingStepsFromTheFirstToTheLastPixel)
{
    for (int format : {kTexFormatRGBA32, kTexFormatBGRA32}) {
        Bytes src = {0, 0, 0, 0, 255, 255, 255, 255};
        Bytes dst(16);
        Blit(Surface(dst, 4, 1, format), Surface(src, 2, 1, format), kBlitBilinear);
        // x steps by 21845/65536: 0, 1/3, 2/3 and just below 1.
        const uint8_t expected[4] = {0, 84, 169, 254};
        // The blend is cut off, not rounded: 255 * 21845 / 65536 is 84.99 and gives 84, the double
        // step gives 169, and the last one, 65535 / 65536, gives 254 instead of 255. Only the
        // first byte of each pixel is compared.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(expected[i], dst[size_t(i * 4)]) << "format " << format << " pixel " << i;
    }
}

// 2 x 2 to 2 x 4: each column keeps its value and nothing beyond a row is read (exact buffers).
TEST(Blitter, VerticalUpscalingKeepsColumns)
{
    // Both rows are equal, so the vertical weights cannot change a column. The buffer ends with
    // the last pixel, so fetching a right-hand neighbour there would read past it.
    Bytes src = {10, 0, 0, 255, 200, 0, 0, 255, 10, 0, 0, 255, 200, 0, 0, 255};
    Bytes dst(2 * 4 * 4);
    Blit(Surface(dst, 2, 4, kTexFormatRGBA32), Surface(src, 2, 2, kTexFormatRGBA32), kBlitBilinear);
    for (int y = 0; y < 4; ++y) {
        // A destination row is 8 bytes long, so y * 8 is the first byte of the left pixel and y *
        // 8 + 4 that of the right one.
        EXPECT_EQ(10, dst[size_t(y * 8)]);
        EXPECT_EQ(200, dst[size_t(y * 8 + 4)]);
    }
}

TEST(Blitter, ScalingWithConversionSamplesNearest)
{
    Bytes src = {0, 0, 0, 40, 0, 0, 0, 80, 0, 0, 0, 120, 0, 0, 0, 160};  // RGBA32, 4 x 1
    Bytes dst(2 * 4);
    Blit(Surface(dst, 2, 1, kTexFormatARGB32), Surface(src, 4, 1, kTexFormatRGBA32), kBlitBilinear);
    // Alpha is the first byte in ARGB32. Nearest sampling takes source pixels 1 and 3 with alpha
    // 80 and 160; averaging the pairs would give 60 and 140, so bilinear mode is not applied when
    // the format changes too.
    EXPECT_EQ(80, dst[0]);
    EXPECT_EQ(160, dst[4]);
}

TEST(Blitter, BlitAtClipsToTheDestination)
{
    Bytes src = {1, 2, 3, 4, 5, 6};  // Alpha8, 3 x 2
    Bytes dst(4 * 3, 0);
    // Starting at x = -1 loses the first source column, so each row begins with its second pixel,
    // 2 and 5. The source still has to advance by its full row of 3.
    BlitAt(Surface(dst, 4, 3, kTexFormatAlpha8), -1, 0, Surface(src, 3, 2, kTexFormatAlpha8));
    EXPECT_EQ((Bytes{2, 3, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0}), dst);

    Bytes shifted(4 * 3, 0);
    // At 2, 2 only two columns and one row are inside the 4 x 3 destination, which leaves pixels 1
    // and 2.
    BlitAt(Surface(shifted, 4, 3, kTexFormatAlpha8), 2, 2, Surface(src, 3, 2, kTexFormatAlpha8));
    EXPECT_EQ((Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}), shifted);

    Bytes untouched(4 * 3, 9);
    // x = 4 equals the destination width, so nothing overlaps and the fill of 9 must survive.
    BlitAt(Surface(untouched, 4, 3, kTexFormatAlpha8), 4, 0, Surface(src, 3, 2, kTexFormatAlpha8));
    EXPECT_EQ(Bytes(12, 9), untouched);
}

TEST(Blitter, IntersectIntRect)
{
    IntRect out;
    // The second rectangle covers x from -1 to 2 and y from 2 to 7; cut to 0 to 4 that leaves 2 by
    // 2 at 0, 2.
    EXPECT_TRUE(IntersectIntRect(IntRect{0, 0, 4, 4}, IntRect{-1, 2, 3, 5}, out));
    EXPECT_EQ(0, out.x);
    EXPECT_EQ(2, out.y);
    EXPECT_EQ(2, out.width);
    EXPECT_EQ(2, out.height);
    // Rectangles that only share an edge do not intersect: this one starts at x = 4 where the
    // first ends, and the next ends at y = 0 where it starts. The output is not checked after a
    // false result.
    EXPECT_FALSE(IntersectIntRect(IntRect{0, 0, 4, 4}, IntRect{4, 0, 2, 2}, out));
    EXPECT_FALSE(IntersectIntRect(IntRect{0, 0, 4, 4}, IntRect{0, -2, 2, 2}, out));
}

TEST(Blitter, FlipExchangesRows)
{
    Bytes pixels = {1, 1, 2, 2, 3, 3};  // RGB565, 1 x 3
    // With three rows the middle one has no partner and must stay in place.
    FlipSurfaceVertically(Surface(pixels, 1, 3, kTexFormatRGB565));
    EXPECT_EQ((Bytes{3, 3, 2, 2, 1, 1}), pixels);

    Bytes floats(16 * 2);
    for (size_t i = 0; i < floats.size(); ++i)
        floats[i] = uint8_t(i);
    // The expected result is the two 16-byte rows swapped, with the bytes inside each row in their
    // old order. Flipping moves rows without converting them, so the float layout works here.
    Bytes flipped(floats.begin() + 16, floats.end());
    flipped.insert(flipped.end(), floats.begin(), floats.begin() + 16);
    FlipSurfaceVertically(Surface(floats, 1, 2, kTexFormatARGBFloat));
    EXPECT_EQ(flipped, floats);
}

TEST(Blitter, TextureFormatLayouts)
{
    PixelFormat alpha = GetTextureFormatPixelFormat(kTexFormatAlpha8);
    EXPECT_EQ(0x88000008u, alpha.flags);
    EXPECT_EQ(0xFFu, alpha.alphaMask);
    EXPECT_EQ(8, alpha.bitCounts[kChannelAlpha]);
    // Top bits are positions counted from 0, so an 8-bit channel at the bottom ends at 7, and red
    // of ARGB4444, in bits 8 to 11, ends at 11.
    EXPECT_EQ(7, alpha.topBits[kChannelAlpha]);
    PixelFormat argb4444 = GetTextureFormatPixelFormat(kTexFormatARGB4444);
    EXPECT_EQ(0x80000000u | 0x10000000u | 16u, argb4444.flags);
    EXPECT_EQ(4, argb4444.bitCounts[kChannelRed]);
    EXPECT_EQ(11, argb4444.topBits[kChannelRed]);
    EXPECT_EQ(kStandardARGB4444, FindStandardLayout(argb4444));
    // Standard layouts are named from the highest byte down, so blue, green, red in memory is
    // RGB888, and BGRA32 is likewise ARGB8888. RGBA32 has red lowest and matches no standard
    // layout.
    EXPECT_EQ(kStandardRGB888, FindStandardLayout(GetTextureFormatPixelFormat(kTexFormatBGR24)));
    EXPECT_EQ(kStandardARGB8888, FindStandardLayout(GetTextureFormatPixelFormat(kTexFormatBGRA32)));
    EXPECT_EQ(kNotStandardLayout, FindStandardLayout(GetTextureFormatPixelFormat(kTexFormatRGBA32)));
    // Formats without channels come back with zero flags, both block-compressed ones and format 9,
    // which does have a pixel size.
    EXPECT_EQ(0u, GetTextureFormatPixelFormat(kTexFormatDXT5).flags);
    EXPECT_EQ(0u, GetTextureFormatPixelFormat(kTexFormatFormat9).flags);
}
