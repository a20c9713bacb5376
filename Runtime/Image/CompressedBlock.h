// The size the block-compressed texture formats (DXT, ETC, EAC, ATC) share, and the store of one
// decoded block, or of a whole level of blocks, into an RGBA32 image.
#pragma once

#include <cstddef>
#include <cstdint>

/// Width and height in pixels of one compressed block.
const int kBlockDimension = 4;
const int kBlockTexels = kBlockDimension * kBlockDimension;
/// Bytes of one colour block, or of one alpha block, of the DXT and ATC formats.
const int kDXTHalfBlockBytes = 8;
const uint8_t kOpaqueAlpha = 255;

inline uint32_t ReadLittle16(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

inline uint32_t ReadLittle32(const uint8_t* p)
{
    return ReadLittle16(p) | (ReadLittle16(p + 2) << 16);
}

/// A 5- or 6-bit colour channel widened to 8 bits by repeating its top bits.
inline int Expand5To8(int v) { return (v << 3) | (v >> 2); }
inline int Expand6To8(int v) { return (v << 2) | (v >> 4); }

/// Texels of one decoded 4x4 block, bytes red, green, blue, alpha.
struct BlockTexels {
    uint8_t rgba[kBlockTexels][4];
};

/// Writes block (bx, by) into dst (pitch dstWidth x 4), the texels with x < dstWidth and
/// y < dstHeight. Texel i lies at (i % 4, i / 4) in row order, at (i / 4, i % 4) in column order.
inline void StoreBlockTexels(const BlockTexels& texels, bool columnOrder, int bx, int by, int dstWidth, int dstHeight,
                             uint8_t* dst)
{
    for (int texel = 0; texel < kBlockTexels; ++texel) {
        const int across = columnOrder ? texel / kBlockDimension : texel % kBlockDimension;
        const int down = columnOrder ? texel % kBlockDimension : texel / kBlockDimension;
        const int x = bx * kBlockDimension + across, y = by * kBlockDimension + down;
        if (x >= dstWidth || y >= dstHeight)
            continue;
        uint8_t* out = dst + (size_t(y) * size_t(dstWidth) + size_t(x)) * 4;
        for (int c = 0; c < 4; ++c)
            out[c] = texels.rgba[texel][c];
    }
}

/// Walks the blocks of a width x height level of blockBytes-sized blocks at src, row by row:
/// decode(block, texels) fills each block's texels, which are then stored as StoreBlockTexels does.
template <typename DecodeBlock>
void DecodeBlockImage(int width, int height, int blockBytes, bool columnOrder, const uint8_t* src, int dstWidth,
                      int dstHeight, uint8_t* dst, DecodeBlock decode)
{
    const int blocksAcross = (width + kBlockDimension - 1) / kBlockDimension;
    const int blocksDown = (height + kBlockDimension - 1) / kBlockDimension;
    BlockTexels texels;
    for (int by = 0; by < blocksDown; ++by)
        for (int bx = 0; bx < blocksAcross; ++bx) {
            decode(src + (size_t(by) * size_t(blocksAcross) + size_t(bx)) * size_t(blockBytes), texels);
            StoreBlockTexels(texels, columnOrder, bx, by, dstWidth, dstHeight, dst);
        }
}
