// ATC decoding: little-endian colour words and indices, two bits a texel, texel 0 lowest.
#include "Runtime/Image/ATCDecoder.h"

#include "Runtime/Image/DXTDecoder.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>

namespace {
// Turns ATC blocks into RGBA texels. DecodeATCImage gives DecodeBlockImage the block size and a
// function that decodes one block; that function builds a four-colour palette from two stored
// colours and looks each texel up in it.
const uint32_t kPaletteModeBit = 0x8000;
}

void DecodeATCColorBlock(const uint8_t* block, BlockTexels& texels)
{
    const uint32_t color0 = ReadLittle16(block), color1 = ReadLittle16(block + 2);
    // The first colour has five bits for green because its top bit is the palette mode; the second
    // has six.
    const int first[3] = {Expand5To8(int(color0 >> 10) & 0x1F), Expand5To8(int(color0 >> 5) & 0x1F),
                          Expand5To8(int(color0) & 0x1F)};
    const int second[3] = {Expand5To8(int(color1 >> 11) & 0x1F), Expand6To8(int(color1 >> 5) & 0x3F),
                           Expand5To8(int(color1) & 0x1F)};
    int palette[4][3];
    for (int c = 0; c < 3; ++c) {
        if ((color0 & kPaletteModeBit) == 0) {
            palette[0][c] = first[c];
            // With 80 and 160 this gives (400 + 480) / 8 = 110, and the next entry (240 + 800) / 8
            // = 130.
            palette[1][c] = (5 * first[c] + 3 * second[c]) / 8;
            palette[2][c] = (3 * first[c] + 5 * second[c]) / 8;
        } else {
            palette[0][c] = 0;
            // The limit matters when the first is small: 20 and 100 would give 20 - 25 = -5.
            palette[1][c] = std::max(0, first[c] - second[c] / 4);
            palette[2][c] = first[c];
        }
        palette[3][c] = second[c];
    }
    const uint32_t indices = ReadLittle32(block + 4);
    for (int texel = 0; texel < kBlockTexels; ++texel) {
        // Texel 5, for example, uses bits 10 and 11.
        const int* color = palette[(indices >> (2 * texel)) & 3];
        for (int c = 0; c < 3; ++c)
            texels.rgba[texel][c] = uint8_t(color[c]);
        texels.rgba[texel][3] = kOpaqueAlpha;
    }
}

void DecodeATCImage(int format, int width, int height, const uint8_t* src, int dstWidth, int dstHeight, uint8_t* dst)
{
    const bool withAlphaBlock = format == kTexFormatATC_RGBA;
    const int blockBytes = withAlphaBlock ? kDXTHalfBlockBytes + kDXTHalfBlockBytes : kDXTHalfBlockBytes;
    DecodeBlockImage(width, height, blockBytes, false, src, dstWidth, dstHeight, dst,
                     [withAlphaBlock](const uint8_t* block, BlockTexels& texels) {
                         DecodeATCColorBlock(withAlphaBlock ? block + kDXTHalfBlockBytes : block, texels);
                         // Must follow the colour block, which sets every alpha to opaque and
                         // would overwrite the decoded values.
                         if (withAlphaBlock)
                             DecodeInterpolatedAlphaBlock(block, texels);
                     });
}
