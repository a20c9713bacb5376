// PVRTC decoding: each texel blends two colours, each bilinearly interpolated from the four
// nearest block centres, by a per-texel modulation weight in eighths.
#include "Runtime/Image/PVRTCDecoder.h"

#include "Runtime/Image/BitUtility.h"
#include "Runtime/Image/CompressedBlock.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>

namespace {
const int kBlockHeight = 4;
const int kBlockBytes = 8;
const int kWeightScale = 8;
const uint32_t kOpaqueColorBit = 0x8000;
// Share of colour B in eighths, by the stored 2-bit value; colour A gets the rest.
const int kStandardWeights[4] = {0, 3, 5, 8};
const int kPunchThroughWeights[4] = {0, 4, 4, 8};
const int kPunchThroughTransparentValue = 2;

// Also the byte order of the written RGBA32 texel.
enum { kRed, kGreen, kBlue, kAlpha };

struct Layout {
    bool twoBit;
    int blockWidth;
    // Size in blocks, at least 2 each way, so a 4 x 4 image at 4 bits per texel still has a 2 x 2
    // grid.
    int gridWidth, gridHeight;
    int blockCount;
    int width, height;
    const uint8_t* src;
};

// Left at zero for a block outside the data, which then decodes to transparent black.
struct BlockWords {
    uint32_t modulation = 0;
    uint32_t color = 0;
};

// Colours of one block: 5, 5, 5 and 4 bits.
struct BlockColors {
    int a[4];
    int b[4];
};

// Position of a block in the data, which is stored in Morton order: the bits of by and bx
// interleave, with by in the even places. In a grid that is not square only the bits both sides
// share interleave, and the rest of the longer side goes on top. For an 8 x 4 grid, bx 5 and by 2
// share two bits, which give 6; the remaining 5 >> 2 = 1 adds 16, so the index is 22.
int MortonIndex(const Layout& layout, int bx, int by)
{
    int smaller = std::min(layout.gridWidth, layout.gridHeight);
    int bits = HighestSetBit(uint32_t(smaller));
    int index = 0;
    for (int i = 0; i < bits; ++i) {
        index |= ((by >> i) & 1) << (2 * i);
        index |= ((bx >> i) & 1) << (2 * i + 1);
    }
    int larger = layout.gridWidth > layout.gridHeight ? bx : by;
    index |= (larger >> bits) << (2 * bits);
    return index;
}

// Blocks outside what the size rule gives (possible only for sizes that are not powers of two)
// read as zero.
BlockWords ReadBlock(const Layout& layout, int bx, int by)
{
    BlockWords words;
    int index = MortonIndex(layout, bx, by);
    if (index < 0 || index >= layout.blockCount)
        return words;
    const uint8_t* p = layout.src + size_t(index) * kBlockBytes;
    words.modulation = ReadLittle32(p);
    words.color = ReadLittle32(p + 4);
    return words;
}

// Expands one 16-bit half to 5, 5, 5 and 4 bits. Colour A has one blue bit less than B, because
// the lowest bit of its half is the block's mode bit. Missing low bits are filled from the top
// ones, so full scale stays full scale: a 3-bit blue of 7 becomes 28 | 3 = 31, and 5 becomes 20 |
// 2 = 22.
void UnpackColor(uint32_t half, bool colorA, int out[4])
{
    if ((half & kOpaqueColorBit) != 0) {
        out[kRed] = (half >> 10) & 0x1F;
        out[kGreen] = (half >> 5) & 0x1F;
        out[kBlue] = colorA ? int((half & 0x1E) | ((half >> 4) & 1)) : int(half & 0x1F);
        out[kAlpha] = 0xF;
        return;
    }
    // Three bits shifted up with a zero below, so this form reaches 14 at most; only the opaque
    // form gives 15.
    out[kAlpha] = int((half >> 12) & 7) << 1;
    int red = (half >> 8) & 0xF, green = (half >> 4) & 0xF;
    out[kRed] = (red << 1) | (red >> 3);
    out[kGreen] = (green << 1) | (green >> 3);
    if (colorA) {
        int blue = (half >> 1) & 7;
        out[kBlue] = (blue << 2) | (blue >> 1);
    } else {
        int blue = half & 0xF;
        out[kBlue] = (blue << 1) | (blue >> 3);
    }
}

BlockColors UnpackColors(uint32_t colorWord)
{
    BlockColors colors;
    // Clears the mode bit, which is not part of the colour.
    UnpackColor(colorWord & 0xFFFE, true, colors.a);
    UnpackColor(colorWord >> 16, false, colors.b);
    return colors;
}

inline int Wrap(int value, int size)
{
    // The remainder takes the sign of the value, so -1 in a size of 8 gives -1 and is moved to 7.
    int wrapped = value % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

// Weight of a texel that carries its own modulation value (every texel except the odd ones of
// interpolated 2-bit blocks); sets punchThroughAlpha for a transparent punch-through texel.
int StoredWeight(const Layout& layout, const BlockWords& block, int x, int y, bool* transparent)
{
    int lx = x % layout.blockWidth, ly = y % kBlockHeight;
    bool modeBit = (block.color & 1) != 0;
    if (!layout.twoBit) {
        int value = int((block.modulation >> (2 * (ly * 4 + lx))) & 3);
        if (!modeBit)
            return kStandardWeights[value];
        if (value == kPunchThroughTransparentValue && transparent != nullptr)
            *transparent = true;
        return kPunchThroughWeights[value];
    }
    int position = ly * layout.blockWidth + lx;
    if (!modeBit)
        return ((block.modulation >> position) & 1) != 0 ? kWeightScale : 0;
    // Two texels share one 2-bit value. Of each pair only the one with x + y even owns it;
    // ModulationWeight averages the other from its neighbours.
    return kStandardWeights[(block.modulation >> (2 * (position / 2))) & 3];
}

// Weight next to a texel, wrapping at the image edges. It calls StoredWeight directly: the
// neighbours of an odd texel are even when both sizes are even, so they carry their own value and
// nothing recurses.
int NeighbourWeight(const Layout& layout, int x, int y)
{
    x = Wrap(x, layout.width);
    y = Wrap(y, layout.height);
    BlockWords block =
        ReadBlock(layout, (x / layout.blockWidth) % layout.gridWidth, (y / kBlockHeight) % layout.gridHeight);
    return StoredWeight(layout, block, x, y, nullptr);
}

int ModulationWeight(const Layout& layout, int x, int y, bool* transparent)
{
    BlockWords block =
        ReadBlock(layout, (x / layout.blockWidth) % layout.gridWidth, (y / kBlockHeight) % layout.gridHeight);
    bool interpolated = layout.twoBit && (block.color & 1) != 0 && ((x + y) & 1) != 0;
    if (!interpolated)
        return StoredWeight(layout, block, x, y, transparent);
    int sum = NeighbourWeight(layout, x, y - 1) + NeighbourWeight(layout, x, y + 1) +
              NeighbourWeight(layout, x - 1, y) + NeighbourWeight(layout, x + 1, y);
    // Rounded average: weights 3, 5, 8 and 8 sum to 24 and give 26 / 4 = 6.
    return (sum + 2) / 4;
}

// The colours of the four blocks around a texel, unpacked once per neighbourhood.
struct Neighbourhood {
    int bx = -1, by = -1;
    BlockColors p, q, r, s;
};

void Load(const Layout& layout, Neighbourhood& n, int bx, int by)
{
    // Texels along a row share their four blocks for up to a block's width, so most calls end
    // here. The initial -1 matches no block.
    if (n.bx == bx && n.by == by)
        return;
    int nextX = (bx + 1) % layout.gridWidth, nextY = (by + 1) % layout.gridHeight;
    n.p = UnpackColors(ReadBlock(layout, bx, by).color);
    n.q = UnpackColors(ReadBlock(layout, nextX, by).color);
    n.r = UnpackColors(ReadBlock(layout, bx, nextY).color);
    n.s = UnpackColors(ReadBlock(layout, nextX, nextY).color);
    n.bx = bx;
    n.by = by;
}

// Bilinear blend of four block colours, with u and v counted in texels from the centre of p.
// Weights are left undivided, so the sum is 16 times the colour at 4 bits per texel and 32 times
// at 2 bits. The shifts bring colour to 8 times and alpha to 16 times, and the top bits are added
// back to reach 255: a colour of 31 gives 496, then 248, then 248 + 7.
void Interpolate(const Layout& layout, const int* p, const int* q, const int* r, const int* s, int u, int v,
                 int out[4])
{
    const int bw = layout.blockWidth;
    for (int c = 0; c < 4; ++c) {
        int top = p[c] * bw + u * (q[c] - p[c]);
        int bottom = r[c] * bw + u * (s[c] - r[c]);
        int value = 4 * top + v * (bottom - top);
        if (c == kAlpha) {
            value >>= layout.twoBit ? 1 : 0;
            out[c] = value + (value >> 4);
        } else {
            value >>= layout.twoBit ? 2 : 1;
            out[c] = value + (value >> 5);
        }
    }
}
}

void DecodePVRTCImage(int format, int width, int height, const uint8_t* src, int dstWidth, uint8_t* dst)
{
    Layout layout;
    layout.twoBit = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2;
    layout.blockWidth = layout.twoBit ? 8 : 4;
    layout.gridWidth = std::max(width / layout.blockWidth, 2);
    layout.gridHeight = std::max(height / kBlockHeight, 2);
    // The smaller of the grid and what the source size holds, which keeps ReadBlock inside src.
    layout.blockCount = std::min(layout.gridWidth * layout.gridHeight,
                                 ComputeTextureSize(width, height, format) / kBlockBytes);
    layout.width = width;
    layout.height = height;
    layout.src = src;

    const int halfBlock = layout.blockWidth / 2, halfHeight = kBlockHeight / 2;
    Neighbourhood neighbourhood;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dst + size_t(y) * size_t(dstWidth) * 4;
        int by = (Wrap(y - halfHeight, height) / kBlockHeight) % layout.gridHeight;
        int v = (y + halfHeight) % kBlockHeight;
        for (int x = 0; x < width; ++x) {
            // Shifted by half a block, since colours sit at block centres. For a width of 8 at 4
            // bits per texel, x = 0 wraps to 6, which is block 1, with u = 2: halfway between the
            // last block and the first.
            int bx = (Wrap(x - halfBlock, width) / layout.blockWidth) % layout.gridWidth;
            int u = (x + halfBlock) % layout.blockWidth;
            Load(layout, neighbourhood, bx, by);
            int a[4], b[4];
            Interpolate(layout, neighbourhood.p.a, neighbourhood.q.a, neighbourhood.r.a, neighbourhood.s.a, u, v, a);
            Interpolate(layout, neighbourhood.p.b, neighbourhood.q.b, neighbourhood.r.b, neighbourhood.s.b, u, v, b);
            bool transparent = false;
            int w = ModulationWeight(layout, x, y, &transparent);
            uint8_t* out = row + size_t(x) * 4;
            // With w = 3, a = 255 and b = 0 this gives 255 * 5 / 8 = 159; w = 8 gives b exactly.
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t((a[c] * (kWeightScale - w) + b[c] * w) / kWeightScale);
            // Overrides the blended alpha; the colour keeps its even mix of A and B.
            if (transparent)
                out[kAlpha] = 0;
        }
    }
}
