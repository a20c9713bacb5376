// ETC2 and EAC block decoding (the EAC alpha blocks of ETC2_RGBA8 and the one- and two-channel
// 11-bit EAC formats). Colour blocks are big-endian 64-bit values; pixel index bits
// sit in the low 32 bits, least significant bits of the indices first.
#include "Runtime/Image/ETC2Decoder.h"

#include "Runtime/Image/CompressedBlock.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>

namespace {
const int kRGBA8BlockBytes = 16;
const uint8_t kOpaque = 255;
// Index 2 (msb 1, lsb 0) marks a transparent texel in punch-through blocks that are not opaque.
const int kTransparentIndex = 2;

// Modifiers per codeword, by pixel index (msb, lsb): 00 +a, 01 +b, 10 -a, 11 -b.
const int kIntensityModifiers[8][4] = {
    {2, 8, -2, -8},       {5, 17, -5, -17},     {9, 29, -9, -29},     {13, 42, -13, -42},
    {18, 60, -18, -60},   {24, 80, -24, -80},   {33, 106, -33, -106}, {47, 183, -47, -183},
};
const int kTHDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
const int kEACModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

inline uint8_t Clamp255(int value)
{
    return uint8_t(std::min(std::max(value, 0), 255));
}

inline int Extend4(int v) { return (v << 4) | v; }
inline int Extend5(int v) { return Expand5To8(v); }
inline int Extend6(int v) { return Expand6To8(v); }
// Seven bits become eight by repeating the top bit: 127 gives 255 and 64 gives 129.
inline int Extend7(int v) { return (v << 1) | (v >> 6); }

inline int SignExtend3(int v)
{
    // Three-bit two's complement, range -4 to 3: 5 becomes -3.
    return (v & 4) != 0 ? v - 8 : v;
}

inline int PixelIndex(const uint8_t* b, int texel)
{
    // The low half of the block holds two 16-bit planes: bit 16 + texel is the high index bit and
    // bit texel the low one. The texel number runs down the columns, as everywhere in this
    // decoder.
    uint32_t bits = (uint32_t(b[4]) << 24) | (uint32_t(b[5]) << 16) | (uint32_t(b[6]) << 8) | b[7];
    return int(((bits >> (16 + texel)) & 1u) << 1 | ((bits >> texel) & 1u));
}

struct RGB {
    int r, g, b;
};

// Takes unclamped channel values, so callers can add modifiers and distances without checking the
// range themselves.
void SetTexel(BlockTexels& texels, int texel, int r, int g, int b, uint8_t a)
{
    uint8_t* out = texels.rgba[texel];
    out[0] = Clamp255(r);
    out[1] = Clamp255(g);
    out[2] = Clamp255(b);
    out[3] = a;
}

void SetTransparent(BlockTexels& texels, int texel)
{
    uint8_t* out = texels.rgba[texel];
    out[0] = out[1] = out[2] = out[3] = 0;
}

// Individual and differential modes: two sub-blocks with a base colour and codeword each.
void DecodeSubBlocks(const uint8_t* b, const RGB base[2], bool punchThrough, bool opaque, BlockTexels& texels)
{
    // The flip bit chooses the split: set, the halves are upper and lower (y below 2 or not);
    // clear, they are left and right (x below 2 or not).
    bool flip = (b[3] & 1) != 0;
    // Both 3-bit codewords sit in byte 3, the first half's in bits 7 to 5 and the second's in bits
    // 4 to 2.
    int codewords[2] = {b[3] >> 5, (b[3] >> 2) & 7};
    for (int texel = 0; texel < kBlockTexels; ++texel) {
        int x = texel / kBlockDimension, y = texel % kBlockDimension;
        int sub = flip ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
        int index = PixelIndex(b, texel);
        if (punchThrough && !opaque && index == kTransparentIndex) {
            SetTransparent(texels, texel);
            continue;
        }
        int modifier = kIntensityModifiers[codewords[sub]][index];
        // In a punch-through block that is not opaque, index 0 gives the plain base colour, while
        // 1 and 3 keep +b and -b.
        if (punchThrough && !opaque && (index == 0 || index == kTransparentIndex))
            modifier = 0;
        const RGB& c = base[sub];
        SetTexel(texels, texel, c.r + modifier, c.g + modifier, c.b + modifier, kOpaque);
    }
}

// Shared end of the T and H modes: each texel picks one of four finished colours, with no
// sub-blocks or modifiers. Paint values may lie outside 0..255, as SetTexel clamps them.
void DecodePaintColors(const uint8_t* b, const RGB paint[4], bool punchThrough, bool opaque, BlockTexels& texels)
{
    for (int texel = 0; texel < kBlockTexels; ++texel) {
        int index = PixelIndex(b, texel);
        if (punchThrough && !opaque && index == kTransparentIndex) {
            SetTransparent(texels, texel);
            continue;
        }
        SetTexel(texels, texel, paint[index].r, paint[index].g, paint[index].b, kOpaque);
    }
}

void DecodeTMode(const uint8_t* b, bool punchThrough, bool opaque, BlockTexels& texels)
{
    // The first red is split around bit 2 of byte 0, because bits 7 to 5 and 2 are spent on making
    // the red sum overflow. For example 0xFB gives 31 + 3 = 34, which selects this mode, and still
    // carries red 15.
    RGB c1 = {Extend4(((b[0] >> 1) & 0xC) | (b[0] & 3)), Extend4(b[1] >> 4), Extend4(b[1] & 0xF)};
    RGB c2 = {Extend4(b[2] >> 4), Extend4(b[2] & 0xF), Extend4(b[3] >> 4)};
    // The distance index comes from bits 3, 2 and 0 of byte 3; bit 1 is skipped because it is the
    // differential or opaque bit.
    int d = kTHDistances[((b[3] >> 1) & 6) | (b[3] & 1)];
    // The first colour stands alone and the second gives three paints: itself and itself moved up
    // and down by the distance. The order matters, since index 2 is the one punch-through
    // replaces.
    RGB paint[4] = {c1, {c2.r + d, c2.g + d, c2.b + d}, c2, {c2.r - d, c2.g - d, c2.b - d}};
    DecodePaintColors(b, paint, punchThrough, opaque, texels);
}

void DecodeHMode(const uint8_t* b, bool punchThrough, bool opaque, BlockTexels& texels)
{
    int r1 = (b[0] >> 3) & 0xF;
    // The 4-bit fields run across byte borders and step around the bits that force the green sum
    // out of range. This green takes its upper three bits from the end of byte 0 and its lowest
    // from bit 4 of byte 1.
    int g1 = ((b[0] << 1) & 0xE) | ((b[1] >> 4) & 1);
    int b1 = (b[1] & 8) | ((b[1] << 1) & 6) | (b[2] >> 7);
    int r2 = (b[2] >> 3) & 0xF;
    int g2 = ((b[2] << 1) & 0xE) | (b[3] >> 7);
    int b2 = (b[3] >> 3) & 0xF;
    int distanceIndex = (b[3] & 4) | ((b[3] << 1) & 2);
    // The lowest distance bit is not stored but follows from the order of the two colours,
    // compared as 12-bit numbers. Stored bits giving 4 become 5 when the first colour is not below
    // the second, so the distance is 32 instead of 23.
    if (((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2))
        distanceIndex |= 1;
    int d = kTHDistances[distanceIndex];
    RGB c1 = {Extend4(r1), Extend4(g1), Extend4(b1)}, c2 = {Extend4(r2), Extend4(g2), Extend4(b2)};
    RGB paint[4] = {{c1.r + d, c1.g + d, c1.b + d},
                    {c1.r - d, c1.g - d, c1.b - d},
                    {c2.r + d, c2.g + d, c2.b + d},
                    {c2.r - d, c2.g - d, c2.b - d}};
    DecodePaintColors(b, paint, punchThrough, opaque, texels);
}

void DecodePlanarMode(const uint8_t* b, BlockTexels& texels)
{
    // Three colours are unpacked with 6 bits of red, 7 of green and 6 of blue: o from the first
    // bytes, then h and v. They use the bytes that hold pixel indices in the other modes, so this
    // mode has none.
    RGB o = {Extend6((b[0] >> 1) & 0x3F), Extend7(((b[0] & 1) << 6) | ((b[1] >> 1) & 0x3F)),
             Extend6(((b[1] & 1) << 5) | (b[2] & 0x18) | ((b[2] & 3) << 1) | (b[3] >> 7))};
    RGB h = {Extend6(((b[3] >> 1) & 0x3E) | (b[3] & 1)), Extend7(b[4] >> 1), Extend6(((b[4] & 1) << 5) | (b[5] >> 3))};
    RGB v = {Extend6(((b[5] & 7) << 3) | (b[6] >> 5)), Extend7(((b[6] & 0x1F) << 2) | (b[7] >> 6)),
             Extend6(b[7] & 0x3F)};
    for (int texel = 0; texel < kBlockTexels; ++texel) {
        int x = texel / kBlockDimension, y = texel % kBlockDimension;
        // The colour is a plane through o at (0, 0), h at x = 4 and v at y = 4; adding 2 before
        // the shift rounds. With red 0 in o and 255 in h, the texel at x = 3, y = 0 gets (765 + 2)
        // >> 2 = 191. The far corner can leave the byte range, which SetTexel clamps.
        SetTexel(texels, texel, (x * (h.r - o.r) + y * (v.r - o.r) + 4 * o.r + 2) >> 2,
                 (x * (h.g - o.g) + y * (v.g - o.g) + 4 * o.g + 2) >> 2,
                 (x * (h.b - o.b) + y * (v.b - o.b) + 4 * o.b + 2) >> 2, kOpaque);
    }
}
}

void DecodeETC2ColorBlock(const uint8_t* b, bool punchThrough, BlockTexels& texels)
{
    // In the punch-through format the differential bit is the opaque bit and every block is
    // differential (or T, H, planar).
    bool differentialBit = (b[3] & 2) != 0;
    bool opaque = punchThrough ? differentialBit : true;
    // Individual mode: each half has its own 4-bit base, the first in the high four bits of each
    // byte and the second in the low four.
    if (!punchThrough && !differentialBit) {
        RGB base[2] = {{Extend4(b[0] >> 4), Extend4(b[1] >> 4), Extend4(b[2] >> 4)},
                       {Extend4(b[0] & 0xF), Extend4(b[1] & 0xF), Extend4(b[2] & 0xF)}};
        DecodeSubBlocks(b, base, false, true, texels);
        return;
    }
    int r = b[0] >> 3, g = b[1] >> 3, bl = b[2] >> 3;
    // The second colour is the 5-bit first one plus a signed 3-bit step. A sum outside 0..31 is no
    // colour but selects another mode.
    int r2 = r + SignExtend3(b[0] & 7), g2 = g + SignExtend3(b[1] & 7), b2 = bl + SignExtend3(b[2] & 7);
    // The tests must stay in the order red, green, blue: a T block may have green or blue sums out
    // of range too, since those bits then carry its colours.
    if (r2 < 0 || r2 > 31) {
        DecodeTMode(b, punchThrough, opaque, texels);
    } else if (g2 < 0 || g2 > 31) {
        DecodeHMode(b, punchThrough, opaque, texels);
    } else if (b2 < 0 || b2 > 31) {
        // Planar blocks ignore the opaque bit, so their texels get alpha 255 even in the
        // punch-through format.
        DecodePlanarMode(b, texels);
    } else {
        RGB base[2] = {{Extend5(r), Extend5(g), Extend5(bl)}, {Extend5(r2), Extend5(g2), Extend5(b2)}};
        DecodeSubBlocks(b, base, punchThrough, opaque, texels);
    }
}

void DecodeEACAlphaBlock(const uint8_t* b, BlockTexels& texels)
{
    int base = b[0];
    int multiplier = b[1] >> 4;
    const int* table = kEACModifiers[b[1] & 0xF];
    // The 48 index bits are big-endian, so texel 0 has the top three, bits 47 to 45, and texel 15
    // the lowest.
    uint64_t bits = 0;
    for (int i = 2; i < 8; ++i)
        bits = (bits << 8) | b[i];
    for (int texel = 0; texel < kBlockTexels; ++texel) {
        int index = int((bits >> (45 - 3 * texel)) & 7u);
        // With base 128, multiplier 2 and table 0, index 3 gives 128 - 30 = 98 and index 7 gives
        // 156. A multiplier of 0 leaves every texel at the base.
        texels.rgba[texel][3] = Clamp255(base + multiplier * table[index]);
    }
}

namespace {
const int kEACUnsignedMax = 2047;
const int kEACSignedMax = 1023;
const int kEACBaseScale = 8;

/// An 11-bit EAC channel block into one byte channel of the texels. The alpha block's layout, with
/// an 11-bit result: base x 8 (+ 4 when unsigned) + modifier x multiplier x 8, a multiplier of 0
/// counting as 1/8. Signed values cover -1..1; like the device's conversion of a signed value into
/// an unsigned byte (a draw into an RGBA8 target, a read-back), the negative half becomes 0.
void DecodeEACChannelBlock(const uint8_t* b, bool isSigned, int channel, BlockTexels& texels)
{
    int base = isSigned ? int(int8_t(b[0])) : int(b[0]);
    // -128 is outside the signed range the format defines.
    if (isSigned && base == -128)
        base = -127;
    const int multiplier = b[1] >> 4;
    const int* table = kEACModifiers[b[1] & 0xF];
    uint64_t bits = 0;
    for (int i = 2; i < 8; ++i)
        bits = (bits << 8) | b[i];
    for (int texel = 0; texel < kBlockTexels; ++texel) {
        const int index = int((bits >> (45 - 3 * texel)) & 7u);
        // Working in eighths of a base step lets a multiplier of 0 add the bare table value, a
        // finer step than multiplier 1 can make.
        const int modifier = multiplier == 0 ? table[index] : table[index] * multiplier * kEACBaseScale;
        int value;
        int maximum;
        if (isSigned) {
            maximum = kEACSignedMax;
            value = std::min(std::max(base * kEACBaseScale + modifier, -kEACSignedMax), kEACSignedMax);
        } else {
            maximum = kEACUnsignedMax;
            // The half step of 4 centres the base in its range. Base 128 with multiplier 1 and
            // modifier 14 gives 1024 + 4 + 112 = 1140.
            value = std::min(std::max(base * kEACBaseScale + kEACBaseScale / 2 + modifier, 0), kEACUnsignedMax);
        }
        // Half the maximum is added to round to the nearest byte: 1140 of 2047 becomes 142, and
        // either maximum becomes 255.
        texels.rgba[texel][channel] = uint8_t((std::max(value, 0) * 255 + maximum / 2) / maximum);
    }
}
}

void DecodeEACImage(int format, int width, int height, const uint8_t* src, int dstWidth, int dstHeight, uint8_t* dst)
{
    const bool twoChannels = format == kTexFormatEAC_RG || format == kTexFormatEAC_RG_SIGNED;
    const bool isSigned = format == kTexFormatEAC_R_SIGNED || format == kTexFormatEAC_RG_SIGNED;
    const int blockBytes = twoChannels ? 2 * kETCBlockBytes : kETCBlockBytes;
    DecodeBlockImage(width, height, blockBytes, true, src, dstWidth, dstHeight, dst,
                     [twoChannels, isSigned](const uint8_t* block, BlockTexels& texels) {
                         // Sampled as red (and green), blue 0 and alpha 1.
                         for (int texel = 0; texel < kBlockTexels; ++texel) {
                             // The channel decoder writes a single byte per texel, so the others
                             // are filled first. Green is set to 0 here and overwritten below when
                             // there is a second channel; the reverse order would wipe it.
                             texels.rgba[texel][1] = texels.rgba[texel][2] = 0;
                             texels.rgba[texel][3] = kOpaque;
                         }
                         DecodeEACChannelBlock(block, isSigned, 0, texels);
                         if (twoChannels)
                             DecodeEACChannelBlock(block + kETCBlockBytes, isSigned, 1, texels);
                     });
}

void DecodeETC2Image(int format, int width, int height, const uint8_t* src, int dstWidth, int dstHeight, uint8_t* dst)
{
    const bool withAlphaBlock = format == kTexFormatETC2_RGBA8;
    const bool punchThrough = format == kTexFormatETC2_RGBA1;
    const int blockBytes = withAlphaBlock ? kRGBA8BlockBytes : kETCBlockBytes;
    DecodeBlockImage(width, height, blockBytes, true, src, dstWidth, dstHeight, dst,
                     [withAlphaBlock, punchThrough](const uint8_t* block, BlockTexels& texels) {
                         // In the 16-byte blocks the alpha half comes first, but the colour half
                         // is decoded first because it also writes alpha, which
                         // DecodeEACAlphaBlock then replaces.
                         DecodeETC2ColorBlock(withAlphaBlock ? block + kETCBlockBytes : block, punchThrough, texels);
                         if (withAlphaBlock)
                             DecodeEACAlphaBlock(block, texels);
                     });
}
