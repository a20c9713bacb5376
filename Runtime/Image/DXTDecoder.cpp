// DXT decoding. Colours are little-endian RGB565 words expanded to 8 bits by repeating their top
// bits; index bits are little-endian, texel 0 in the lowest bits.
#include "Runtime/Image/DXTDecoder.h"

#include "Runtime/Image/TextureFormat.h"

namespace {
// Maps a 4-bit value onto the full byte range exactly: 15 * 17 = 255 and 8 * 17 = 136.
const int kFourBitScale = 17;

void Unpack565(uint32_t color, int out[3])
{
    const int r = int(color >> 11) & 0x1F, g = int(color >> 5) & 0x3F, b = int(color) & 0x1F;
    out[0] = Expand5To8(r);
    out[1] = Expand6To8(g);
    out[2] = Expand5To8(b);
}
}

void DecodeDXTColorBlock(const uint8_t* block, bool allowThreeColorMode, BlockTexels& texels)
{
    const uint32_t color0 = ReadLittle16(block), color1 = ReadLittle16(block + 2);
    int palette[4][4];
    Unpack565(color0, palette[0]);
    Unpack565(color1, palette[1]);
    // The order of the stored words selects the form, so the raw 16-bit values are compared, not
    // the expanded colours. Equal words count as three-colour.
    const bool threeColors = allowThreeColorMode && color0 <= color1;
    for (int c = 0; c < 3; ++c) {
        if (threeColors) {
            palette[2][c] = (palette[0][c] + palette[1][c]) / 2;
            palette[3][c] = 0;
        } else {
            // Integer division truncates; end points 255 and 0 give 170 and 85.
            palette[2][c] = (2 * palette[0][c] + palette[1][c]) / 3;
            palette[3][c] = (palette[0][c] + 2 * palette[1][c]) / 3;
        }
    }
    // The whole texel is written below, alpha included, so an alpha block has to be decoded after
    // the colour block.
    palette[0][3] = palette[1][3] = palette[2][3] = palette[3][3] = kOpaqueAlpha;
    const uint32_t indices = ReadLittle32(block + 4);
    for (int texel = 0; texel < kBlockTexels; ++texel) {
        const int* color = palette[(indices >> (2 * texel)) & 3];
        for (int c = 0; c < 4; ++c)
            texels.rgba[texel][c] = uint8_t(color[c]);
    }
}

void DecodeExplicitAlphaBlock(const uint8_t* block, BlockTexels& texels)
{
    for (int texel = 0; texel < kBlockTexels; ++texel) {
        // Two texels share a byte, the even one in the low four bits: texel 5 is the high half of
        // byte 2.
        const int value = (block[texel / 2] >> (4 * (texel & 1))) & 0xF;
        texels.rgba[texel][3] = uint8_t(value * kFourBitScale);
    }
}

void DecodeInterpolatedAlphaBlock(const uint8_t* block, BlockTexels& texels)
{
    const int alpha0 = block[0], alpha1 = block[1];
    int values[8] = {alpha0, alpha1};
    // The order of the end points selects the table. With 200 and 60, values[2] is (6 * 200 + 60)
    // / 7 = 180.
    if (alpha0 > alpha1) {
        for (int i = 1; i <= 6; ++i)
            values[i + 1] = ((7 - i) * alpha0 + i * alpha1) / 7;
    } else {
        // Only four steps lie between the end points here, which leaves indices 6 and 7 for exact
        // 0 and 255. With 50 and 100, values[2] is (4 * 50 + 100) / 5 = 60.
        for (int i = 1; i <= 4; ++i)
            values[i + 1] = ((5 - i) * alpha0 + i * alpha1) / 5;
        values[6] = 0;
        values[7] = kOpaqueAlpha;
    }
    uint64_t bits = 0;
    // Sixteen 3-bit indices take 48 bits. Reading from byte 7 down leaves byte 2 lowest, so texel
    // 0 is in bits 0 to 2.
    for (int i = 7; i >= 2; --i)
        bits = (bits << 8) | block[i];
    for (int texel = 0; texel < kBlockTexels; ++texel)
        texels.rgba[texel][3] = uint8_t(values[(bits >> (3 * texel)) & 7]);
}

void DecodeDXTImage(int format, int width, int height, const uint8_t* src, int dstWidth, int dstHeight, uint8_t* dst)
{
    const bool withAlphaBlock = format == kTexFormatDXT3 || format == kTexFormatDXT5;
    const int blockBytes = withAlphaBlock ? kDXTHalfBlockBytes + kDXTHalfBlockBytes : kDXTHalfBlockBytes;
    DecodeBlockImage(width, height, blockBytes, false, src, dstWidth, dstHeight, dst,
                     [format, withAlphaBlock](const uint8_t* block, BlockTexels& texels) {
                         // DXT3 and DXT5 colour blocks always take the four-colour form.
                         DecodeDXTColorBlock(withAlphaBlock ? block + kDXTHalfBlockBytes : block, !withAlphaBlock,
                                             texels);
                         // Runs after the colour block, which has just set every alpha to 255.
                         if (format == kTexFormatDXT3)
                             DecodeExplicitAlphaBlock(block, texels);
                         else if (format == kTexFormatDXT5)
                             DecodeInterpolatedAlphaBlock(block, texels);
                     });
}
